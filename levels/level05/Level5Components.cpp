#include "Level5Components.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Animator.h"
#include "Level5Global.h"
#include "Level5Mouse.h"
#include "Level5SpawnOyster.h"
#include "SpriteRenderer.h"
#include "World.h"
#include "framework/LevelContent.h"
#include "framework/LevelRegistry.h"

namespace lh {

namespace {
using Kinds = std::map<std::string, int>;  // entries by tag

Kinds CountByTag(const List<ObjectRef>& list) {
    Kinds count;
    for (const ObjectRef& o : list)
        if (o) count[o->Tag()] += 1;
    return count;
}

bool SameCounts(const Kinds& a, const Kinds& b) {
    auto covered = [](const Kinds& x, const Kinds& y) {
        for (const auto& [tag, n] : x)
            if (auto it = y.find(tag); n != (it == y.end() ? 0 : it->second)) return false;
        return true;
    };
    return covered(a, b) && covered(b, a);
}

// The entries of a list that name one object (a template, as a rule): all of them bear its tag.
struct Source {
    const SceneObject* object;
    int first;  // the index of its first entry
    int count;
};

std::vector<Source> SourcesOf(const List<ObjectRef>& list) {
    std::vector<Source> sources;
    for (int i = 0; i < list.Count(); ++i) {
        const SceneObject* o = list[i].Get();
        if (!o) continue;
        auto same = std::find_if(sources.begin(), sources.end(), [o](const Source& s) { return s.object == o; });
        if (same == sources.end())
            sources.push_back({o, i, 1});
        else
            same->count += 1;
    }
    return sources;
}

// The kind that every entry of `source` would have to bear for the counts of `mine` to match `other`;
// empty when no kind would do.
std::string KindThatMatches(const Source& source, Kinds mine, const Kinds& other) {
    const std::string& tag = source.object->Tag();
    mine[tag] -= source.count;
    for (const auto& [kind, n] : other) {
        if (kind == tag) continue;
        Kinds moved = mine;
        moved[kind] += source.count;
        if (SameCounts(moved, other)) return kind;
    }
    return {};
}

// When the counts differ only because one object's entries bear the wrong tag, that object's tag is what
// is wrong, and it lies in the object's own file (a template's, as a rule), not in the scene's list.
// Figures are tried first: a figure's tag says which blank it needs. Where several objects, figures or
// blanks, could each be the one, the message names them all: the counts alone cannot tell which it is.
bool FailOnWrongTag(const Level5Global& g, ContentCheck& check, const Kinds& figures, const Kinds& empties) {
    struct Side {
        const List<ObjectRef>& list;
        const char* field;
        const char* entries;
        const Kinds& mine;
        const Kinds& other;
        const char* others;
    };
    const Side sides[] = {{g.ColarFigures, "ColarFigures", "figures", figures, empties, "blanks"},
                          {g.EmptyFigures, "EmptyFigures", "blanks", empties, figures, "figures"}};
    struct Wrong {
        const Side* side;
        Source source;
        std::string kind;
    };
    std::vector<Wrong> wrong;
    for (const Side& side : sides)
        for (const Source& source : SourcesOf(side.list))
            if (std::string kind = KindThatMatches(source, side.mine, side.other); !kind.empty())
                wrong.push_back({&side, source, kind});
    if (wrong.empty()) return false;
    const auto& [side, source, kind] = wrong.front();
    const std::string& tag = source.object->Tag();
    auto count = [](const Kinds& k, const std::string& of) {
        auto it = k.find(of);
        return std::to_string(it == k.end() ? 0 : it->second);
    };
    std::string expected = "\"tag\": \"" + kind + "\" on \"" + source.object->Name() + "\", not \"" + tag +
                           "\", which gives " + count(side->mine, tag) + " " + side->entries + " for the " +
                           count(side->other, tag) + " " + side->others + " tagged \"" + tag + "\" and " +
                           count(side->mine, kind) + " for the " + count(side->other, kind) + " tagged \"" + kind +
                           "\"";
    for (size_t i = 1; i < wrong.size(); ++i)
        expected += "; or \"tag\": \"" + wrong[i].kind + "\" on \"" + wrong[i].source.object->Name() + "\"";
    check.Fail(std::string(side->field) + "[" + std::to_string(source.first) + "]", expected, source.object);
    return true;
}

// Every blank goes on the chest, and each tag has exactly as many blanks as figures: otherwise, for some
// shuffles, a figure would find no blank of its kind and the level could never end.
void CheckBlanksMatchFigures(const Level5Global& g, ContentCheck& check) {
    int blanks = g.EmptyFigures.Count();
    check.RequireAllSet(g.EmptyFiguresPlaces, "EmptyFiguresPlaces");
    if (g.EmptyFiguresPlaces.Count() != blanks)
        check.Fail("EmptyFiguresPlaces", "a marker for each of the " + std::to_string(blanks) +
                                             " EmptyFigures, so that every blank goes on the chest, not " +
                                             std::to_string(g.EmptyFiguresPlaces.Count()));
    Kinds figures = CountByTag(g.ColarFigures), empties = CountByTag(g.EmptyFigures);
    if (SameCounts(figures, empties) || FailOnWrongTag(g, check, figures, empties)) return;
    for (const auto& [tag, n] : figures)
        if (empties[tag] != n)
            check.Fail("EmptyFigures", std::to_string(n) + " blanks tagged \"" + tag +
                                           "\", one for each figure of ColarFigures with that tag, not " +
                                           std::to_string(empties[tag]));
    for (const auto& [tag, n] : empties)
        if (!figures.count(tag))
            check.Fail("EmptyFigures", "only blanks whose tag some figure of ColarFigures has, not " +
                                           std::to_string(n) + " tagged \"" + tag + "\"");
}

bool ActiveInFile(const SceneObject* o) {
    for (; o; o = o->Parent())
        if (!o->ActiveSelf()) return false;
    return true;
}

// Every oyster takes a figure when it first opens, without asking whether one is left.
void CheckSceneObjects(const Level5Global& g, ContentCheck& check) {
    bool container = false;
    int oysters = 0;
    for (const SceneObject* o : check.SceneObjects()) {
        container |= o->Name() == "Delete" && ActiveInFile(o);
        oysters += o->Get<Level5SpawnOyster>() != nullptr;
    }
    if (!container) check.Fail("", "an active scene object named \"Delete\" to hold the blanks");
    RequireAtLeast(check, g.ColarFigures, "ColarFigures", oysters,
                   "figures, one for the first opening of each of the " + std::to_string(oysters) + " oysters");
}

void CheckGlobal(const Level5Global& g, ContentCheck& check) {
    const std::string why =
        " (the shuffle swaps with entries up to index " + std::to_string(Level5Global::ShuffleBound - 1) + ")";
    RequireAtLeast(check, g.ColarFigures, "ColarFigures", Level5Global::ShuffleBound, "figures" + why);
    RequireAtLeast(check, g.EmptyFigures, "EmptyFigures", Level5Global::ShuffleBound, "blanks" + why);
    CheckBlanksMatchFigures(g, check);
    if (g.StageOyster.size() < Level5Global::Stages)
        check.Fail("StageOyster", "three oyster pictures: closed, half open, open");
    CheckSceneObjects(g, check);
    RequireSet(check, g.Chest, "Chest", "the closed chest");
    if (const SceneObject* chest = g.Chest.Get()) {
        const auto* animation = chest->Get<Animator>();
        if (!animation || animation->enabled)
            check.Fail("Chest", "a chest whose animation player is switched off until the figures are all in");
    }
    RequireSet(check, g.OpenChest, "OpenChest", "the open chest, shown at the end");
    RequireSet(check, g._scale, "_scale", "the object whose scale the blanks take");
    if (!check.world.Template("Bubbles")) check.Fail("", "a template \"Bubbles\" for the filled blanks");
}
}  // namespace

void RegisterLevel5Components(ComponentRegistry& r) {
    // The blanks' kinds are checked against the figures by count (CheckBlanksMatchFigures), which also
    // finds the template whose tag is at fault; the kit's plainer key check would blame the other side.
    r.SceneNeeds("Level5Chest", "Level5Global");  // without it the level could never be won
    AddLevelController<Level5Global>(
        r, "Level5Global", {"ColarFigures", &Level5Global::ColarFigures, {.moveItem = false}},
        {"EmptyFigures", &Level5Global::EmptyFigures, {.picture = true, .authoredKeys = false}}, CheckGlobal)
        .Fields(LH_MEMBERS(Level5Global, EmptyFiguresPlaces, StageOyster, Chest, OpenChest, _scale));
    // Two on one oyster would both hand out its figures.
    r.Add<Level5SpawnOyster>("Level5SpawnOyster").OnePerObject().Check([](const Level5SpawnOyster& o, ContentCheck& check) {
        if (!o.Object().Get<SpriteRenderer>()) check.Fail("", "a Sprite on the oyster, which shows its stage");
    });
    r.Add<Level5Mouse>("Level5Mouse");
}

}  // namespace lh
