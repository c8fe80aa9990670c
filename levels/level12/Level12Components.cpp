/*
 * Registers level 12's controller and its two components under their content names, and supplies
 * the check of the level's authored content. CheckLevel hands the same ContentCheck to the target
 * checks and the figure checks, then looks at the opening's object itself. Together the two name
 * checks demand a one-to-one pairing of targets and figures, because play matches a tap to the
 * called target by name alone.
 */
#include "Level12Components.h"

#include <string>

#include "Animator.h"
#include "Level12.h"
#include "Level12Item.h"
#include "Level12Mouse.h"
#include "SpriteRenderer.h"
#include "framework/LevelContent.h"
#include "framework/LevelRegistry.h"
#include "framework/SoundClickItem.h"

namespace lh {

namespace {
bool HasState(const Animator& animator, const std::string& name) {
    for (const AnimationState& s : animator.states)
        if (s.name == name) return true;
    return false;
}

// A count rather than a yes or no lets callers refuse both a missing name (0) and a duplicate (2
// or more); null entries are passed over.
int NamedIn(const List<ObjectRef>& list, const std::string& name) {
    int n = 0;
    for (const ObjectRef& o : list)
        if (o && o->Name() == name) ++n;
    return n;
}

void CheckTargets(const Level12& g, ContentCheck& check) {
    if (g.AllTarget.Count() != Level12::Targets)
        check.Fail("AllTarget", "exactly " + std::to_string(Level12::Targets) +
                                    " targets, one called for each of the counter's landings");
    check.RequireAllSet(g.AllTarget, "AllTarget");
    check.RequireComponentInAll<SpriteRenderer>(g.AllTarget, "AllTarget", "a Sprite");
    // Level12Mouse::MoveItem reads the size from this component with no null test, so a target has
    // to carry one.
    check.RequireComponentInAll<Level12Item>(g.AllTarget, "AllTarget", "Level12Item");
    check.RequireComponentInAll<Animator>(g.AllTarget, "AllTarget", "an Animator");
    // A figure flies in the plane z = 0 and lands only on the target's whole position.
    RequireAtDepthZero(check, g.AllTarget, "AllTarget");
    for (int i = 0; i < g.AllTarget.Count(); ++i) {
        const ObjectRef& target = g.AllTarget[i];
        if (!target) continue;
        std::string field = "AllTarget[" + std::to_string(i) + "]";
        // A missing Animator is left to the component check above; only one that lacks a state is
        // reported here.
        if (auto* animator = target->Get<Animator>();
            animator && !(HasState(*animator, "Scale") && HasState(*animator, "Empty")))
            check.Fail(field, "an Animator with the states \"Scale\" and \"Empty\"");
        // The target counts itself, so 1 means unique; if two share a name, both entries get 2 and
        // both are reported.
        if (NamedIn(g.AllTarget, target->Name()) != 1) check.Fail(field, "a target name used once in AllTarget");
        // With no such figure the call could not be answered; with two, either would pass the name
        // test in Tapped.
        if (NamedIn(g.AllItem, target->Name()) != 1)
            check.Fail(field, "a target with exactly one figure of its name \"" + target->Name() + "\" in AllItem");
    }
}

void CheckFigures(const Level12& g, ContentCheck& check) {
    check.RequireAllSet(g.AllItem, "AllItem");
    // An inactive figure takes no tap: a target called for it could never be answered.
    check.RequireActiveInAll(g.AllItem, "AllItem");
    check.RequireComponentInAll<Collider>(g.AllItem, "AllItem", "a collider");
    check.RequireComponentInAll<SpriteRenderer>(g.AllItem, "AllItem", "a Sprite");
    check.RequireComponentInAll<Level12Mouse>(g.AllItem, "AllItem", "Level12Mouse");
    check.RequireComponentInAll<SoundClickItem>(g.AllItem, "AllItem", "SoundClickItem");
    // The reverse direction: a figure whose name belongs to no target would fail the name test in
    // Tapped at every call.
    for (int i = 0; i < g.AllItem.Count(); ++i)
        if (const ObjectRef& figure = g.AllItem[i]; figure && NamedIn(g.AllTarget, figure->Name()) != 1)
            check.Fail("AllItem[" + std::to_string(i) + "]",
                       "a figure named after one target of AllTarget, not \"" + figure->Name() + "\"", figure.Get());
}

void CheckLevel(const Level12& g, ContentCheck& check) {
    CheckTargets(g, check);
    CheckFigures(g, check);
    if (!g.Target || !g.Target->Get<Animator>())
        check.Fail("Target", "\"#id\" of the object that carries the opening's Animator");
}
}  // namespace

void RegisterLevel12Components(ComponentRegistry& r) {
    r.SceneNeeds("Level12", "Level12");  // without it the level could never be won
    AddLevelController<Level12>(r, "Level12", Pointer::Taps, CheckLevel)
        .Fields(LH_MEMBERS(Level12, AllTarget, AllItem, Target));
    r.Add<Level12Item>("Level12Item");
    // Two on one figure would answer one tap twice.
    r.Add<Level12Mouse>("Level12Mouse").OnePerObject();
}

}  // namespace lh
