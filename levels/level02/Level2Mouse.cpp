#include "Level2Mouse.h"

#include "Animator.h"
#include "Level2Global.h"
#include "SceneObject.h"
#include "SpriteRenderer.h"
#include "framework/SoundClickItem.h"
#include "framework/WinBobbles.h"

namespace lh {

// Pieces sit larger in their slots; held, a piece shows the size it will have in its place.
void Level2Mouse::Picked(SceneObject& piece) {
    _bigScale = piece.LocalScale();
    piece.SetLocalScale(HeldScale(piece.Name()));
}

// The flag keeps its place's picture and waves; a window's place takes the window's picture.
void Level2Mouse::Dropped(SceneObject& piece, SceneObject& place) {
    if (place.Name() == Level2Global::Flag) {
        if (auto* wave = place.Get<Animator>()) wave->enabled = true;
    } else {
        auto* placePicture = place.Get<SpriteRenderer>();
        auto* piecePicture = piece.Get<SpriteRenderer>();
        if (placePicture && piecePicture) placePicture->sprite = piecePicture->sprite;
    }
    if (auto* click = place.Get<SoundClickItem>()) click->Play();
    piece.SetActive(false);
    WinBobbles::Victory -= 1;
}

void Level2Mouse::Missed(SceneObject& piece) {
    piece.SetLocalScale(_bigScale);
}

Vec3 Level2Mouse::HeldScale(const std::string& piece) const {
    if (piece == Level2Global::Window3) return _normalScaleWindows3->WorldScale();
    if (piece == Level2Global::Window1) return _normalScaleWindows1->WorldScale();
    return _normalScale->WorldScale();
}

}  // namespace lh
