#include "Level5Global.h"

#include "Animator.h"
#include "SceneObject.h"
#include "SpriteRenderer.h"
#include "World.h"
#include "framework/ActiveTree.h"
#include "framework/InTurn.h"
#include "framework/ShufflePass.h"
#include "framework/Spawning.h"
#include "framework/WinBobbles.h"
#include "framework/WinHops.h"

namespace lh {

List<ObjectRef> Level5Global::NewColarFigures;
List<ObjectRef> Level5Global::ReadyFigures;
List<ObjectRef> Level5Global::ReadyEmptyFigures;
std::vector<SpriteId> Level5Global::NewStageOyster;
ObjectRef Level5Global::Delete;
int Level5Global::WaitHint = 0;

namespace {
constexpr double HideGap = 0.05;
constexpr double ChestAnimation = 1.5;
const char* const DeleteName = "Delete";

void HideSprite(SceneObject& o) {
    if (auto* picture = o.Get<SpriteRenderer>()) picture->visible = false;
}
}  // namespace

// The idle timer runs until the scene is left; once every figure is placed no figure is on offer and
// the finger stays parked.
Level5Global::Level5Global() : HintController({.level = Definition, .waitHint = WaitHint}) {}

void Level5Global::OnCreate() {
    ReadyEmptyFigures = List<ObjectRef>();
    ReadyFigures = List<ObjectRef>();
    WinBobbles::Victory = ColarFigures.Count();
    NewStageOyster = StageOyster;
    Delete = GetWorld().FindActive(DeleteName);
}

// The blanks keep their template's rotation and name and take the scale marker's own scale.
void Level5Global::OnStart() {
    Random& random = GetWorld().Rng();
    ShufflePass(ColarFigures, ShuffleBound, random);
    ShufflePass(EmptyFigures, ShuffleBound, random);
    for (int i = 0; i < EmptyFiguresPlaces.Count(); ++i) {
        SceneObject& blank = *EmptyFigures[i];
        SceneObject& clone = CloneNamed(blank, EmptyFiguresPlaces[i]->Position(), blank.Rotation(), Delete.Get());
        ReadyEmptyFigures.Add(&clone);
        clone.SetLocalScale(_scale->LocalScale());
    }
    NewColarFigures = ColarFigures;
    StartIdleTimer();
}

void Level5Global::OnFrame() {
    if (FirstSeenWon(Test)) StartRoutine(DestroyAll());
}

// The figures on the chest vanish one by one, the chest plays its animation, and the open chest takes
// its place. An object under "Delete" that draws nothing has nothing to hide, and only takes its turn.
Routine Level5Global::DestroyAll() {
    List<ObjectRef> figures;
    if (SceneObject* container = Delete.Get()) figures = ActiveTree(*container);
    if (!figures.Empty()) figures.RemoveAt(0);  // the container itself
    co_await EachInTurn(figures, HideGap, HideSprite);
    if (SceneObject* chest = Chest.Get())
        if (auto* animation = chest->Get<Animator>()) animation->enabled = true;
    co_await Wait(ChestAnimation);
    if (SceneObject* chest = Chest.Get()) chest->SetActive(false);
    if (SceneObject* open = OpenChest.Get()) open->SetActive(true);
}

// Leads the first figure on offer to the first blank of its tag that is still unfilled.
Routine Level5Global::Hint() {
    SceneObject* figure = FirstActive(ReadyFigures);
    SceneObject* blank = figure ? Definition.TargetOf(*figure, ReadyEmptyFigures) : nullptr;
    PlaceFinger(figure ? figure->Position() : ParkPosition());
    if (!blank) {
        ParkFinger();
        co_return;
    }
    Vec3 end{blank->Position().x, blank->Position().y, 0};
    co_await TravelFinger(end);
}

}  // namespace lh
