#include "LevelContent.h"

#include "Collider.h"
#include "MoveItem.h"
#include "SoundClickItem.h"
#include "SpriteRenderer.h"
#include "World.h"

namespace lh {

namespace {
// Names one list entry in a report: field "Slots" and index 2 give "Slots[2]".
std::string Entry(const std::string& field, int i) {
    return field + "[" + std::to_string(i) + "]";
}

// The layer's number, or a failure naming the project file when it names no such layer.
int RequireLayer(ContentCheck& check, std::string_view layer, int number, const std::string& field) {
    // A layer number is negative when the project has no such name. The number is returned even
    // then, so the caller goes on to its layer check after the failure is reported.
    if (number < 0) check.Fail(field, "a layer named \"" + std::string(layer) + "\" in project.json");
    return number;
}

// Every set entry on the layer project.json names `layer`. The message names both the layer and the
// project file, since either the object or the project's names may be what is wrong.
void RequireOnLayer(ContentCheck& check, const List<ObjectRef>& list, const std::string& field,
                    std::string_view layer, int number) {
    for (int i = 0; i < list.Count(); ++i)
        if (const SceneObject* o = list[i].Get(); o && o->Layer() != number)
            check.Fail(Entry(field, i),
                       "an object on layer " + std::to_string(number) + ", the layer project.json names \"" +
                           std::string(layer) + "\" (it is on layer " + std::to_string(o->Layer()) +
                           "; if that is the right one, mend the names in project.json)",
                       o);
}

bool SomeTargetMatches(const LevelDefinition& level, const SceneObject& item, const List<ObjectRef>& targets) {
    return level.TargetOf(item, targets) != nullptr;
}
}  // namespace

void RequireDraggables(ContentCheck& check, const LevelDefinition& level, const List<ObjectRef>& items,
                       const std::string& field, ItemNeeds needs) {
    check.RequireAllSet(items, field);
    check.RequireActiveInAll(items, field);
    if (needs.moveItem) check.RequireComponentInAll<MoveItem>(items, field, "MoveItem");
    check.RequireComponentInAll<SpriteRenderer>(items, field, "a Sprite");
    check.RequireComponentInAll<Collider>(items, field, "a collider");
    int layer = RequireLayer(check, level.itemLayer, level.ItemLayer(check.world), field);
    RequireOnLayer(check, items, field, level.itemLayer, layer);
}

void RequireTargets(ContentCheck& check, const LevelDefinition& level, const List<ObjectRef>& targets,
                    const std::string& field, TargetNeeds needs) {
    check.RequireAllSet(targets, field);
    // An inactive target is left out of every drop query: its items could never be put away.
    check.RequireActiveInAll(targets, field);
    if (needs.click) check.RequireComponentInAll<SoundClickItem>(targets, field, "SoundClickItem");
    check.RequireComponentInAll<Collider>(targets, field, "a collider");
    if (needs.picture) check.RequireComponentInAll<SpriteRenderer>(targets, field, "a Sprite");
    int layer = RequireLayer(check, level.targetLayer, level.TargetLayer(check.world), field);
    RequireOnLayer(check, targets, field, level.targetLayer, layer);
}

// A drop matches by the level's key, so an item whose key no target carries could never be put away.
void RequireKeysCovered(ContentCheck& check, const LevelDefinition& level, const List<ObjectRef>& items,
                        const std::string& itemsField, const List<ObjectRef>& targets,
                        const std::string& targetsField) {
    bool byName = level.match == LevelDefinition::MatchBy::Name;
    for (int i = 0; i < items.Count(); ++i) {
        const SceneObject* item = items[i].Get();
        // Unset entries are passed over, since they have no key to compare; RequireAllSet is what
        // reports them. Several items may share one target, because a match does not use the
        // target up.
        if (!item || SomeTargetMatches(level, *item, targets)) continue;
        check.Fail(Entry(itemsField, i), std::string(byName ? "a name \"" : "a tag \"") +
                                             (byName ? item->Name() : item->Tag()) + "\" that some entry of " +
                                             targetsField + " carries",
                   item);
    }
}

void RequireAtLeast(ContentCheck& check, const List<ObjectRef>& list, const std::string& field, int least,
                    const std::string& what) {
    // The bound is inclusive: with `least` at 3, three entries pass and two fail.
    if (list.Count() < least) check.Fail(field, "at least " + std::to_string(least) + " " + what);
}

void RequireMarkerPerSlot(ContentCheck& check, const List<ObjectRef>& markers, const std::string& field, int slots,
                          const std::string& slotsField) {
    check.RequireAllSet(markers, field);
    // Only a shortage fails. For five slots, four markers are reported, while six pass and the
    // extra one is ignored.
    if (markers.Count() < slots)
        check.Fail(field, "a slot marker for each of the " + std::to_string(slots) + " " + slotsField + " entries");
}

void RequireAtDepthZero(ContentCheck& check, const List<ObjectRef>& markers, const std::string& field) {
    // The comparison is exact, so a depth of 0.001 is reported too. Unset entries are skipped
    // here.
    for (int i = 0; i < markers.Count(); ++i)
        if (const SceneObject* m = markers[i].Get(); m && m->Position().z != 0)
            check.Fail(Entry(field, i), "a marker at depth 0, where the items come to rest", m);
}

void RequireSet(ContentCheck& check, const ObjectRef& ref, const std::string& field, const std::string& what) {
    if (!ref) check.Fail(field, "\"#id\" of " + what);
}

void RequireFinger(ContentCheck& check, const ObjectRef& finger) {
    if (!finger) return RequireSet(check, finger, "Finger", "the hint finger");
    if (finger->Name() != "Finger")
        return check.Fail("Finger", "the hint finger, an object named \"Finger\"", finger.Get());
    if (!ContentCheck::ActiveAsAuthored(finger.Get()))
        return check.Fail("Finger", "a hint finger authored active (with its parents): an inactive one never shows",
                          finger.Get());
    // The finger is found by its name, so one other object of that name would take its part.
    if (check.CountNamed("Finger") > 1)
        for (const SceneObject* o : check.SceneObjects())
            if (o != finger.Get() && o->Name() == "Finger")
                return check.Fail("Finger", "the scene's only object named \"Finger\", but another one is there", o);
}

}  // namespace lh
