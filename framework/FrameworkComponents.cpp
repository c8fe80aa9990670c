#include "FrameworkComponents.h"

#include "BubbleColour.h"
#include "BurstingBubble.h"
#include "Collider.h"
#include "Direction.h"
#include "DragLevel.h"
#include "DragLevelMouse.h"
#include "DragLevelSpawn.h"
#include "FingerLook.h"
#include "LevelRegistry.h"
#include "MoveItem.h"
#include "SoundClickItem.h"
#include "WinBobbles.h"
#include "WinUp.h"
#include "World.h"

namespace lh {

namespace {
constexpr size_t BurstPictures = 3;
// Where a drag level's finger may rest: above the screen (below it is where the tap levels' rests).
constexpr float ParkAboveAtLeast = 10.0f;
}

void RegisterFrameworkComponents(ComponentRegistry& r) {
    r.Add<Direction>("Direction")
        .OnePerScene()
        .Fields(LH_MEMBERS(Direction, direction, Sound, BGBlack))
        .Check([](const Direction& d, ContentCheck& check) {
            if (!d.Sound) check.Fail("Sound", "the scene's click sound");
            if (!d.BGBlack) check.Fail("BGBlack", "\"#id\" of the dark background of the victory show");
        });
    r.Add<MoveItem>("MoveItem").OnePerObject().Fields(LH_MEMBERS(MoveItem, State));
    r.Add<SoundClickItem>("SoundClickItem");
    r.Add<WinBobbles>("WinBobbles").OnePerScene().Check([](const WinBobbles&, ContentCheck& check) {
        SceneObject* bubble = check.world.Template("Bubble");
        if (!bubble || !bubble->Get<BurstingBubble>() || !bubble->Get<CircleCollider>())
            check.Fail("", "a template \"Bubble\" that carries BurstingBubble and a CircleCollider");
    });
    r.Add<BurstingBubble>("BurstingBubble")
        .Fields(LH_MEMBERS(BurstingBubble, SpriteBubble))
        .Check([](const BurstingBubble& b, ContentCheck& check) {
            if (b.SpriteBubble.size() < BurstPictures) check.Fail("SpriteBubble", "three burst pictures");
        });
    r.Add<BubbleColour>("BubbleColour")
        .OnePerObject()
        .Fields(LH_MEMBERS(BubbleColour, Pictures))
        .Check([](const BubbleColour& b, ContentCheck& check) {
            if (b.Pictures.empty()) check.Fail("Pictures", "at least one bubble picture");
        });
    r.Add<FingerLook>("FingerLook")
        .OnePerObject()
        .Fields(LH_MEMBERS(FingerLook, Picture, Ring, order))
        .Check([](const FingerLook& f, ContentCheck& check) {
            if (!f.Picture) check.Fail("Picture", "the finger's picture");
        });
    r.Add<WinUp>("WinUp");
    RegisterDragLevel(r);
}

// The data-only drag level: its facts, lists, spawner and pointer controller, all authored in the scene.
void RegisterDragLevel(ComponentRegistry& r) {
    AddLevelController<DragLevel>(
        r, "DragLevel", {"AllItem", &DragLevel::AllItem}, {"AllEmpty", &DragLevel::AllEmpty},
        [](const DragLevel& level, ContentCheck& check) {
            // A layer name project.json does not have is refused with the lists, naming it.
            // The finger rests out of sight above the screen, as in every drag level.
            if (level.park.y < ParkAboveAtLeast) check.Fail("park", "a resting place above the screen, at y 10 or more");
            RequireOnSameObject<DragLevelSpawn>(check, level, "DragLevelSpawn");
            RequireAtLeast(check, level.AllItem, "AllItem", 1, "items (the level is won by putting them away)");
        })
        .Enum("match", &DragLevel::match, {"Name", "Tag"})
        .Fields(LH_MEMBERS(DragLevel, itemLayer, targetLayer, park, pressStopsItem))
        .Enum("home", &DragLevel::home, {"StartPosition", "CurrentPosition"});
    AddSlotSpawner<DragLevelSpawn>(r, "DragLevelSpawn", [](const DragLevelSpawn& s, ContentCheck& check) {
        // Items slide in at depth 0 and only come to rest where their marker lies at depth 0.
        RequireAtDepthZero(check, s.SpawnPositionVector, "SpawnPositionVector");
        RequireSet(check, s._scale, "_scale", "the object whose scale the items take");
        RequireOnSameObject<DragLevel>(check, s, "DragLevel");
    }).Fields(LH_MEMBERS(DragLevelSpawn, _scale));
    r.Add<DragLevelMouse>("DragLevelMouse").Check([](const DragLevelMouse& m, ContentCheck& check) {
        RequireOnSameObject<DragLevel>(check, m, "DragLevel");
    });
}

}  // namespace lh
