#include "WinBobbles.h"

#include "Direction.h"
#include "SceneObject.h"
#include "World.h"
#include "WonLevels.h"

namespace lh {

int WinBobbles::Victory = 0;
int WinBobbles::Count = 30;

namespace {
constexpr int BubblesToReturn = 30;
constexpr double ReturnDelay = 2.0;
constexpr double ShowDelay = 1.0;
constexpr int Bubbles = 31;
constexpr float FirstBubbleY = -7.0f;
constexpr float BubbleSpacingY = 0.3f;
constexpr float BubbleMaxX = 6.0f;
constexpr float BubbleMinScale = 0.3f, BubbleMaxScale = 0.6f;
constexpr float MaxPause = 0.5f;
// Each bubble is gone 10 s after it rose and the return follows 2 s after the thirtieth, so the return
// comes at most 12 s after the last bubble. Long after that, something keeps the show from ending (a
// bubble that cannot go, content no check at load can see): the child is taken back to level select
// rather than left in front of a dark screen.
constexpr double ReturnGuard = 30.0;
}  // namespace

void WinBobbles::OnFrame() {
    if (Victory == 0 && Stop == 0) {
        Stop = 1;
        StartRoutine(Win(*this));
    }
    // Two bubbles removed in one frame can take the count past 0; the return must still come, or the
    // child would be stuck in the show.
    if (Count <= 0) {
        Count = BubblesToReturn;
        Invoke(&WinBobbles::LoadScene, ReturnDelay);
    }
}

Routine WinBobbles::Win(Component& host) {
    World& world = host.GetWorld();
    world.Trace("show", world.SceneName());
    WonLevels::Mark(world.SceneName());
    co_await Wait(ShowDelay);
    if (SceneObject* background = Direction::BGBlackStatic.Get()) background->SetActive(true);
    float y = FirstBubbleY;
    SceneObject* bubble = world.Template("Bubble");
    // Later bubbles start lower, so they rise into view one after another.
    for (int i = 0; i < Bubbles; ++i) {
        float x = world.Rng().Range(-BubbleMaxX, BubbleMaxX);
        SceneObject* clone = world.Clone(*bubble, {x, y, 0}, Quat{});
        y -= BubbleSpacingY;
        float s = world.Rng().Range(BubbleMinScale, BubbleMaxScale);
        clone->SetLocalScale({s, s, 1});
        co_await Wait(world.Rng().Range(0.0f, MaxPause));
    }
    // A return to level select ends this routine with its scene; reaching the end means it never came.
    co_await Wait(ReturnGuard);
    world.Log("the victory show did not go back to level select; going back now");
    Count = BubblesToReturn;
    world.LoadScene(world.Catalogue().levelSelect);
}

void WinBobbles::LoadScene() {
    GetWorld().LoadScene(GetWorld().Catalogue().levelSelect);
}

}  // namespace lh
