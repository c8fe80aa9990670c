#pragma once
// Content checks that the levels share: what every draggable item and every drop target must carry.

#include <string>

#include "List.h"
#include "Ref.h"
#include "Registry.h"

namespace lh {

// Every entry set, carrying MoveItem, a Sprite and a collider, on the pick layer.
void RequireDraggables(ContentCheck& check, const List<ObjectRef>& items, const std::string& field, int layer);
// Every entry set, carrying SoundClickItem and a collider, on the target layer; and a Sprite where the
// level shows the dropped item's picture on the target.
void RequireTargets(ContentCheck& check, const List<ObjectRef>& targets, const std::string& field, int layer,
                    bool showsPicture);
void RequireFinger(ContentCheck& check, const ObjectRef& finger);

}  // namespace lh
