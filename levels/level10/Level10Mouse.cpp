#include "Level10Mouse.h"

#include "Level10Global.h"
#include "SceneObject.h"
#include "SpriteRenderer.h"
#include "framework/ActiveTree.h"
#include "framework/SoundClickItem.h"

namespace lh {

// The place is searched first, then its active descendants. A place without a picture of the copy's
// name still takes the copy; nothing shows.
void Level10Mouse::Dropped(SceneObject& copy, SceneObject& place) {
    if (auto* click = place.Get<SoundClickItem>()) click->Play();
    if (SceneObject* picture = FindInActiveTree(place, copy.Name())) {
        if (auto* sprite = picture->Get<SpriteRenderer>()) sprite->visible = true;
        Level10Global::AllBusyPlace.Add(picture);
    }
    Level10Global::next -= 1;
    copy.SetActive(false);
}

}  // namespace lh
