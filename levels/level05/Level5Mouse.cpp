/*
 * Turns a matched drop into a filled blank: the figure is hidden, its oyster moves on, and the
 * blank takes over the figure's picture and gives up its tag.
 */
#include "Level5Mouse.h"

#include "Level5Global.h"
#include "Level5SpawnOyster.h"
#include "SceneObject.h"
#include "SpriteRenderer.h"
#include "World.h"
#include "framework/SoundClickItem.h"
#include "framework/Spawning.h"
#include "framework/WinBobbles.h"

namespace lh {

namespace {
constexpr float BubblesDepth = 0.5f;
constexpr float BubblesTiltX = -90.0f, BubblesTiltY = -40.0f;
// A filled blank carries this tag, which no figure has, so no later drop can match it.
const char* const FilledTag = "Untagged";
}  // namespace

void Level5Mouse::Dropped(SceneObject& figure, SceneObject& blank) {
    if (auto* click = blank.Get<SoundClickItem>()) click->Play();
    SpawnEffect(GetWorld(), "Bubbles", blank.Position() + Vec3{0, 0, BubblesDepth},
                Quat::Euler(BubblesTiltX, BubblesTiltY, 0));
    figure.SetActive(false);
    // Offer clones each figure as a child of its oyster, so the parent leads back to the spawner.
    if (SceneObject* oyster = figure.Parent())
        if (auto* spawner = oyster->Get<Level5SpawnOyster>()) StartRoutine(spawner->ChangeStage());
    auto* blankPicture = blank.Get<SpriteRenderer>();
    auto* figurePicture = figure.Get<SpriteRenderer>();
    if (blankPicture && figurePicture) blankPicture->sprite = figurePicture->sprite;
    blank.SetTag(FilledTag);
    // The counter starts at the number of ColarFigures, so with 11 figures the eleventh drop
    // brings it to 0.
    WinBobbles::Victory -= 1;
}

}  // namespace lh
