#include "Level10Mouse.h"

#include "Level10Global.h"
#include "SceneObject.h"
#include "SpriteRenderer.h"
#include "framework/SoundClickItem.h"

namespace lh {

namespace {
constexpr int Copies = 1 << 13;
constexpr int Places = 1 << 9;

// The place itself first, then its active descendants in hierarchy order.
SceneObject* FindActiveInTree(SceneObject& root, const std::string& name) {
    if (!root.ActiveInScene()) return nullptr;
    if (root.Name() == name) return &root;
    for (SceneObject* child : root.Children())
        if (SceneObject* found = FindActiveInTree(*child, name)) return found;
    return nullptr;
}
}  // namespace

Level10Mouse::Level10Mouse()
    : DragController({Copies, Places, Home::CurrentPosition, true, MatchBy::Tag, &Level10Global::WaitHint}) {}

// A place without a picture of the copy's name still takes the copy; nothing shows.
void Level10Mouse::Dropped(SceneObject& copy, SceneObject& place) {
    if (auto* click = place.Get<SoundClickItem>()) click->Play();
    if (SceneObject* picture = FindActiveInTree(place, copy.Name())) {
        if (auto* sprite = picture->Get<SpriteRenderer>()) sprite->visible = true;
        Level10Global::AllBusyPlace.Add(picture);
    }
    Level10Global::next -= 1;
    copy.SetActive(false);
}

}  // namespace lh
