// Level 4: animals from a shuffled queue wait at three places and are dragged into the zone of their
// kind, where each glides into the slot of its name.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Autoplay.h"
#include "Collider.h"
#include "Random.h"
#include "LevelDriver.h"
#include "SceneDriver.h"
#include "TouchTargets.h"
#include "SpriteRenderer.h"
#include "framework/MoveItem.h"
#include "framework/WinBobbles.h"
#include "levels/level04/Level4Global.h"
#include "levels/level04/Level4Spawn.h"

namespace lh::test {
namespace {

// The tests let the first Step bring three of nine shuffled animals to the waiting places, then
// drag them and read the queue, the counter and the slot pictures. A zone accepts an animal by its
// kind, and the slot inside the zone is found by the animal's name. A right drop clicks and
// refills the place at once, but WinBobbles::Victory falls when the glide ends, so tests wait for
// the animal to switch off before they expect a lower count. These names repeat the scene's queue
// order, from which the shuffle test works out the result for a seed.
const std::vector<std::string> Authored{"Cow", "Pig", "Sheep", "Duck", "Frog", "Fish", "Cat", "Chick", "Dog"};

DriverOptions Fixture() {
    return {.fixture = "level04"};
}

// The targets here are whole zones, not the slots inside them, so TargetOf gives a zone and SlotOf
// has to look among its children.
const LevelShape Shape = ShapeOf<Level4Global, Level4Spawn>("Level4Animals", "Level4", &Level4Global::AllZone,
                                                            &Level4Spawn::SpawnPosition);

struct Level4 : LevelDriver {
    explicit Level4(DriverOptions o = {}, const std::string& scene = "") : LevelDriver(Shape, std::move(o), scene) {}
    Level4Global& Global() { return *d.Find("Level4")->Get<Level4Global>(); }
    // What LevelDriver calls a slot is a waiting place in this level. The second name keeps it
    // apart from the slots inside the zones.
    SceneObject* Place(int i) { return Slot(i); }
    // Null if the zone has no child of that name. The zone itself is not checked, so the animal
    // must have one.
    SceneObject* SlotOf(SceneObject& animal) {
        for (SceneObject* child : TargetOf(animal)->Children())
            if (child->Name() == animal.Name()) return child;
        return nullptr;
    }
};

// Looks at the renderer and not at the active flag, because a slot that waits for its animal
// differs by its hidden picture.
bool Shown(SceneObject* o) { return o->Get<SpriteRenderer>()->visible; }

TEST(Level4Test, TheQueueIsShuffledWithAFixedBoundOfNine) {
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        Level4 l({.seed = seed});
        std::vector<std::string> expected = Authored;
        // A second generator with the same seed replays the level's shuffle. This works only while
        // the level makes the same nine draws in the same order, with nothing drawn before them.
        Random draws(seed);
        // The draws run from 0 to 8, so unlike in levels 1 and 2 the last entry can be drawn as
        // well.
        for (int i = 0; i < 9; ++i) std::swap(expected[i], expected[draws.Range(0, 9)]);
        l.d.Step();
        // Three animals went on screen and left the queue, which is the authored list itself.
        EXPECT_TRUE(Level4Global::AllAimalsStatic.SameListAs(l.Global().AllAnimals));
        ASSERT_EQ(Level4Global::AllAimalsStatic.Count(), 6);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(l.Place(i)->Name(), expected[i]) << "seed " << seed;
        // The first three names are on screen, so queue entry 0 must be name 3 of the expected
        // order, and entry 5 name 8.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(Level4Global::AllAimalsStatic[i]->Name(), expected[i + 3]);
        EXPECT_EQ(WinBobbles::Victory, 9);
    }
}

// Each drop clicks at once and refills its place while the queue lasts; the counter falls only when the
// animal has reached its slot, which then shows its picture (water slots bubble, the dog's kennel shows).
TEST(Level4Test, EveryAnimalGlidesIntoItsSlotAndTheSlotsHopInTurnAtTheEnd) {
    Level4 l;
    l.d.Step();
    std::vector<SceneObject*> slots;
    for (int drop = 0; drop < 9; ++drop) {
        SCOPED_TRACE("drop " + std::to_string(drop));
        // The drops go round the places, so place 0 is played at drops 0, 3 and 6, and each place
        // gives up three animals.
        int place = drop % 3;
        SceneObject* animal = l.Place(place);
        ASSERT_TRUE(animal->ActiveSelf());
        SceneObject* slot = l.SlotOf(*animal);
        ASSERT_FALSE(Shown(slot));
        // Six animals wait in the queue, so drops 0 to 5 bring a new one and the last three find
        // it empty.
        bool refills = drop < 6;
        std::string next = refills ? Level4Global::AllAimalsStatic[0]->Name() : "";
        int clicks = l.Clicks();
        l.PutAway(place);
        EXPECT_EQ(l.Clicks(), clicks + 1);
        EXPECT_FALSE(animal->Get<Collider>()->enabled) << "a gliding animal cannot be picked up";
        EXPECT_EQ(WinBobbles::Victory, 9 - drop) << "not yet: it is still on its way";
        if (refills) {
            ASSERT_NE(l.Place(place), animal);
            EXPECT_EQ(l.Place(place)->Name(), next);
        } else {
            // Without a refill the place keeps pointing at the animal that is gliding away.
            EXPECT_EQ(l.Place(place), animal);
        }
        // The animal switches itself off on reaching its slot, which makes that the sign that the
        // glide is over.
        ASSERT_TRUE(l.d.RunUntil([&] { return !animal->ActiveSelf(); }, 3));
        // At drop 0 the counter reads 9 during the glide and 8 here; at drop 8 it goes from 1 to
        // 0.
        EXPECT_EQ(WinBobbles::Victory, 8 - drop);
        EXPECT_TRUE(PositionsEqual(animal->Position(), slot->Position()));
        EXPECT_TRUE(Shown(slot));
        bool bubbled = false;
        // Bubbles appear at the slot but half a unit deeper. The whole list is searched, since
        // bubbles from an earlier slot may still be around.
        for (SceneObject* b : l.d.All("Bubbles")) bubbled |= PositionsEqual(b->Position(), slot->Position() + Vec3{0, 0, 0.5f});
        // Comparing for equality also catches bubbles at a slot that is not in water.
        EXPECT_EQ(bubbled, slot->Tag() == "Water") << slot->Name();
        if (slot->Name() == "Dog") {
            EXPECT_TRUE(Shown(l.d.All("Kennel").front()));
        }
        slots.push_back(slot);
    }
    EXPECT_EQ(l.Clicks(), 9);
    EXPECT_EQ(l.d.All("Kennel").size(), 1u);
    ASSERT_EQ(Level4Global::AllCollected.Count(), 9);
    // Each glide was awaited before the next drop, so the collected slots must be in the order of
    // the drops.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Level4Global::AllCollected[i].Get(), slots[i]);
    // From the frame that finds the counter at 0, the slots leave their rest one after another.
    std::vector<Vec3> rest;
    // The resting positions are taken before the next frame, in which the first slot may already
    // rise.
    for (SceneObject* s : slots) rest.push_back(s->Position());
    // A value of -1 marks a slot that has not risen yet, so just its first rise is recorded.
    std::vector<double> rose(9, -1);
    for (int frame = 0; frame < 60; ++frame) {
        l.d.Step();
        for (int i = 0; i < 9; ++i)
            if (rose[i] < 0 && slots[i]->Position().y > rest[i].y) rose[i] = l.d.world().Time();
    }
    // At 60 frames a second 0.05 s is three frames, and one frame either way is allowed. The ninth
    // slot starts about 0.4 s after the first, well within the 60 frames watched.
    for (int i = 1; i < 9; ++i) EXPECT_NEAR(rose[i] - rose[i - 1], 0.05, SceneDriver::Frame + 1e-6) << i;
    EXPECT_EQ(l.d.Events("show"), std::vector<std::string>{"Level4Animals"});
    l.d.RunSeconds(2);
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(PositionsEqual(slots[i]->Position(), rest[i])) << "back after the hop";
}

using MissCase = MissedDrop<Level4>;

TEST(Level4Test, AMissedDropSendsTheAnimalHomeAtOnceSilently) {
    // The flag says whether the slide to the place is awaited before the pick, and the function
    // gives the drop point once the animal is known.
    const MissCase cases[] = {
        {"into a zone of another kind", true,
         [](Level4& l, SceneObject& a) { return l.TargetNotOf(a)->Position(); }},
        {"on the meadow between the zones and the places", true, [](Level4&, SceneObject&) { return Vec3{0, -1.8f, 0}; }},
        {"picked while sliding in and dropped on the meadow", false,
         [](Level4&, SceneObject&) { return Vec3{0, -1.8f, 0}; }},
    };
    for (const MissCase& c : cases) {
        SCOPED_TRACE(c.name);
        Level4 l;
        l.d.Step();
        SceneObject* animal = l.Place(1);
        Vec3 home = animal->Get<MoveItem>()->StartPosition;
        if (c.waitForSlide) {
            ASSERT_TRUE(l.WaitUntilHome(*animal));
        }
        // Guards the set-up: in the last case the animal must still be on its way, or the case
        // would merely repeat the one before it.
        ASSERT_EQ(PositionsEqual(animal->Position(), home), c.waitForSlide);
        l.d.Drag(animal->Position(), c.dropAt(l, *animal));
        EXPECT_TRUE(PositionsEqual(animal->Position(), home));
        // Unlike after a good drop, the animal can be picked up again.
        EXPECT_TRUE(animal->Get<Collider>()->enabled);
        EXPECT_EQ(l.Place(1), animal);
        EXPECT_EQ(WinBobbles::Victory, 9);
        EXPECT_EQ(l.Clicks(), 0);
        EXPECT_EQ(Level4Global::AllAimalsStatic.Count(), 6);
    }
}

// Only the first zone of a kind needs the slots (the hint leads there); a drop on another one keeps the
// animal where it was dropped.
TEST(Level4Test, AZoneOfTheRightKindWithoutTheAnimalsSlotKeepsItWhereItWasDropped) {
    // The first seed that puts a farm animal among the first three.
    for (uint64_t seed = 1;; ++seed) {
        // The loop has no end condition of its own, so this check stops it after twenty seeds.
        ASSERT_LE(seed, 20u) << "no seed puts a farm animal on screen first";
        DriverOptions o = Fixture();
        o.seed = seed;
        Level4 l(o, "Level4SecondPen");
        l.d.Step();
        int place = -1;
        // With several farm animals on screen the last one found is used; any of them would do.
        for (int i = 0; i < 3; ++i)
            if (l.Place(i)->Tag() == "Farm") place = i;
        if (place < 0) continue;
        SceneObject* animal = l.Place(place);
        ASSERT_TRUE(l.WaitUntilHome(*animal));
        Vec3 pen = l.d.Find("SecondPen")->Position();
        // The kind fits, so the animal is not sent home, but this pen has no slot it could glide
        // to.
        l.d.Drag(animal->Position(), pen);
        // Half a second gives a late glide, click or count time to show up.
        l.d.RunSeconds(0.5);
        EXPECT_TRUE(PositionsEqual(animal->Position(), pen));
        EXPECT_EQ(l.Place(place), animal);
        EXPECT_EQ(WinBobbles::Victory, 9);
        EXPECT_EQ(l.Clicks(), 0);
        // It can still be picked up and put where it belongs.
        l.d.Drag(animal->Position(), l.TargetOf(*animal)->Position());
        EXPECT_EQ(l.Clicks(), 1);
        EXPECT_TRUE(l.d.RunUntil([&] { return !animal->ActiveSelf(); }, 3));
        EXPECT_EQ(WinBobbles::Victory, 8);
        // One suitable seed is enough.
        return;
    }
}

// The arrange step runs once the places are filled and before the hint is due, so it decides which
// animals the finger can choose from.
struct HintCase {
    const char* name;
    int expectedPlace;
    std::function<void(Level4&)> arrange;
};

TEST(Level4Test, TheHintLeadsTheFirstActiveAnimalInPlaceOrderToTheMiddleOfItsZone) {
    const HintCase cases[] = {
        {"every animal waiting", 0, [](Level4&) {}},
        {"the first place's animal switched off", 1, [](Level4& l) { l.Place(0)->SetActive(false); }},
        {"the first two switched off", 2,
         [](Level4& l) {
             l.Place(0)->SetActive(false);
             l.Place(1)->SetActive(false);
         }},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.name);
        Level4Global::WaitHint = 0;  // as in a fresh process, whatever ran before
        Level4 l;
        l.d.Step();
        c.arrange(l);
        ASSERT_TRUE(l.d.RunUntil([&] { return !l.FingerParked(); }, 10));
        // Switching animals off must not restart the wait: the hint still comes four seconds after
        // the first frame.
        EXPECT_NEAR(l.d.world().Time(), 4.0 + SceneDriver::Frame, 0.5 / 60);
        SceneObject* animal = l.Place(c.expectedPlace);
        Vec3 end = l.TargetOf(*animal)->Position();
        Vec3 start{animal->Position().x, animal->Position().y, -1};
        // When first seen the finger has already made one step of 0.1 from the animal, at depth
        // -1.
        EXPECT_NEAR((l.FingerAt() - start).Length(), 0.1f, 1e-4f);
        EXPECT_TRUE(PositionsEqual(l.LastBeforePark(), end));
    }
}

TEST(Level4Test, WithNoActiveAnimalTheFingerStaysParked) {
    Level4 l;
    l.d.Step();
    for (int i = 0; i < 3; ++i) l.Place(i)->SetActive(false);
    // Six seconds is well past the four after which a hint would otherwise appear. The places are
    // still occupied, so it is the inactive animals that hold the finger back.
    l.ExpectFingerStaysParked(6 * 60);
}

TEST(Level4Test, TheAnimalsAndTheZonesAreBigEnoughAndApart) {
    Level4 l;
    l.d.Step();
    std::vector<SceneObject*> presses, drops;
    for (int i = 0; i < 3; ++i) {
        // An animal that is still sliding in would be measured in the wrong spot.
        ASSERT_TRUE(l.WaitUntilHome(*l.Place(i)));
        presses.push_back(l.Place(i));
    }
    for (const ObjectRef& zone : l.Global().AllZone) drops.push_back(zone.Get());
    // Presses and drops are checked as two groups, so an animal is not measured against a zone.
    ExpectTouchable(presses);
    ExpectTouchable(drops);
}

TEST(Level4Test, BadContentIsRejectedAtLoadNamingTheField) {
    // Each row holds a scene, the field its error must name and a part of the expected wording. An
    // index such as AllAnimals[8] points at the entry that breaks the rule, here the second animal
    // called Cat.
    ExpectContentErrors(
        {
            {"Level4EightAnimals", "Level4Global.AllAnimals", "at least 9 animals"},
            {"Level4TwinNames", "Level4Global.AllAnimals[8]", "name \"Cat\" no other entry has"},
            {"Level4NoZoneOfKind", "Level4Global.AllAnimals[3]", "\"Pond\""},
            {"Level4NoSlotForFish", "Level4Global.AllZone[1]", "slot named \"Fish\""},
            {"Level4SheepSlotOff", "Level4Global.AllZone[0]", "slot named \"Sheep\""},
            {"Level4SlotWithoutWinUp", "Level4Global.AllZone[0]", "\"Pig\" that carries WinUp"},
            {"Level4SlotWithoutClick", "Level4Global.AllZone[2]", "\"Chick\" that carries SoundClickItem"},
            {"Level4ZoneOffLayer", "Level4Global.AllZone[2]", "layer 10"},
            {"Level4TwoMarkers", "Level4Spawn.SpawnPositionVector", "a slot marker for each of the 3"},
            {"Level4TwoEntries", "Level4Spawn.SpawnPosition", "at least 3 entries"},
            {"Level4SpawnApart", "Level4Global", "Level4Spawn on the same object"},
        },
        Fixture());
}

// The autoplay player follows only the hint finger; it must win whatever the shuffle, one click a move.
LH_TEST_SEEDS(Level4Autoplay, WinsWithNineClicksAndReturnsToLevelSelect, AutoplaySeeds()) {
    // One click for each of the nine animals. Missed drops are silent, so this number alone would
    // not reveal them.
    ExpectAutoplayWinsWithClicks("Level4Animals", GetParam(), 9);
}

}  // namespace
}  // namespace lh::test
