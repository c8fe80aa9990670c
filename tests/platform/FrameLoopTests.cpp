// The loop body every front end shares: what it draws between frames never shows an object before its
// start step has run (a clone, an object switched on for the first time, a scene just loaded), it steps
// the game exactly as plain steps do, and the player sees each step's world as the step left it.

#include <gtest/gtest.h>

#include <cmath>

#include "FrameLoop.h"
#include "SceneDriver.h"
#include "SceneObject.h"

namespace lh::test {
namespace {

// Where the fixture's objects are placed, and where their start step moves them.
constexpr float PlacedX = 0, StartedX = 3;

// Moves its object from where it was placed to where it belongs, as a slide-in or a screen fit does.
class Hop : public Component {
public:
    void OnStart() override { Object().SetPosition(Vec3{StartedX, 0, 0}); }
};

// Clones a pebble every fourth frame, from its frame step.
class Dropper : public Component {
public:
    ObjectRef Pebble;
    void OnFrame() override {
        if (++frames % 4 == 0) GetWorld().Clone(*Pebble.Get(), Vec3{PlacedX, 0, 0}, Quat{});
    }

private:
    int frames = 0;
};

// Switches its first child on in its third frame step.
class Waker : public Component {
public:
    void OnFrame() override {
        if (++frames == 3) Object().Children().front()->SetActive(true);
    }

private:
    int frames = 0;
};

// Asks for the scene "Landing" in its third frame step.
class Leaver : public Component {
public:
    void OnFrame() override {
        if (++frames == 3) GetWorld().LoadScene("Landing");
    }

private:
    int frames = 0;
};

DriverOptions Fixture() {
    DriverOptions options;
    options.fixture = "frameloop";
    options.extraComponents = [](ComponentRegistry& r) {
        r.Add<Hop>("Hop");
        r.Add<Dropper>("Dropper").Field("Pebble", &Dropper::Pebble);
        r.Add<Waker>("Waker");
        r.Add<Leaver>("Leaver");
    };
    return options;
}

std::vector<float> DrawnXs(const World& world) {
    DrawList list;
    world.BuildDrawList(list);
    std::vector<float> xs;
    for (auto& item : list.items) xs.push_back(item.center.x);
    return xs;
}

struct NewObjectCase {
    const char* scene;
    size_t drawnAtEnd;  // objects drawn after the last frame, all where their start steps put them
};

std::ostream& operator<<(std::ostream& os, const NewObjectCase& c) {
    return os << c.scene;
}

class NewObjects : public testing::TestWithParam<NewObjectCase> {};

TEST_P(NewObjects, AreNeverDrawnWhereTheyStoodBeforeTheirStartStep) {
    SceneDriver driver(GetParam().scene, Fixture());
    FrameLoop loop(driver.world(), {});
    std::vector<float> xs;
    for (int frame = 1; frame <= 20; ++frame) {
        ASSERT_TRUE(loop.RunFrame(1));
        xs = DrawnXs(driver.world());
        for (float x : xs) ASSERT_NE(x, PlacedX) << "frame " << frame << " shows an object before its start step";
    }
    EXPECT_EQ(xs, std::vector<float>(GetParam().drawnAtEnd, StartedX));
}

INSTANTIATE_TEST_SUITE_P(FrameLoop, NewObjects,
                         testing::Values(NewObjectCase{"Dropping", 5}, NewObjectCase{"Waking", 1},
                                         NewObjectCase{"Leaving", 1}));

TEST(FrameLoop, StepsTheGameAsPlainStepsDoWhateverIsDrawnBetween) {
    // The same run twice: plain steps, and the loop with a picture after every frame. Every event and
    // its time must agree, as must the game's random draws.
    auto run = [](bool throughLoop) {
        SceneDriver driver("Dropping", Fixture());
        driver.world().AddFrameObserver([&driver] {
            for (SceneObject* o : driver.world().Objects())
                driver.world().Trace("at", o->Name() + " " + std::to_string(o->Position().x));
        });
        FrameLoop loop(driver.world(), {});
        for (int frame = 0; frame < 30; ++frame) {
            if (!throughLoop) {
                driver.Step();
                continue;
            }
            loop.RunFrame(frame % 3);  // several steps between pictures, or none: 30 steps in all
            DrawnXs(driver.world());
        }
        std::vector<std::string> lines;
        for (auto& l : driver.trace) lines.push_back(std::to_string(l.time) + " " + l.event + " " + l.details);
        lines.push_back(std::to_string(driver.world().Rng().Range(0, 1000000)));
        return lines;
    };
    std::vector<std::string> plain = run(false);
    ASSERT_GT(plain.size(), 30u);
    EXPECT_EQ(run(true), plain);
}

TEST(FrameLoop, AsksThePlayerOnceBeforeEachStepWithTheWorldAsTheLastStepLeftIt) {
    SceneDriver driver("Dropping", Fixture());
    std::vector<double> askedAt;
    FrameLoop::Settings settings;
    settings.seconds = 0.5;
    settings.player = [&] {
        askedAt.push_back(driver.world().Time());
        InputFrame frame;
        frame.buttonHeld = true;
        return frame;
    };
    FrameLoop loop(driver.world(), settings);
    int pictures = 0;
    while (loop.RunFrame(2, [] { return InputFrame{}; })) {
        ++pictures;
        EXPECT_TRUE(driver.world().Input().GetMouseButton(0)) << "the player's input, not the front end's";
    }
    EXPECT_EQ(pictures, 14);  // 30 steps, two a picture; the last pass ends the run
    EXPECT_TRUE(loop.TimeUp());
    EXPECT_NEAR(driver.world().Time(), 0.5, 1e-9) << "no start phase runs past the end";
    ASSERT_EQ(askedAt.size(), 30u) << "once before each step, never after the last";
    for (size_t i = 0; i < askedAt.size(); ++i) EXPECT_NEAR(askedAt[i], i * FrameLoop::Step, 1e-9) << i;
}

}  // namespace
}  // namespace lh::test
