// Pieces that many scenes share: a file of objects pulled into a scene by one include entry, with
// per-scene overrides, and templates kept in subfolders under one namespace of names.

#include <gtest/gtest.h>

#include "EngineRig.h"

namespace lh::test {
namespace {

// Each object as "Name<-Parent", in scene order.
std::vector<std::string> Tree(World& w) {
    std::vector<std::string> out;
    for (SceneObject* o : w.Objects()) out.push_back(o->Name() + (o->Parent() ? "<-" + o->Parent()->Name() : ""));
    return out;
}

TEST(SceneInclude, IncludedObjectsStandWhereTheEntryStandsAsIfWrittenThere) {
    // Both rigs read the same content, and the scenes differ in that one lists its objects itself
    // and the other gets some through an include entry.
    EngineRig flat{"includes"}, included{"includes"};
    flat.world().LoadSceneNow("Flat");
    included.world().LoadSceneNow("Included");
    flat.Step(3);
    included.Step(3);

    // The tree is spelled out before the two are compared, as two scenes that went wrong in the
    // same way would still be equal. Lamp, Curtain and Rope stand between Table and Chair, not at
    // the end of the list.
    EXPECT_EQ(Tree(included.world()), (std::vector<std::string>{"Table", "Lamp", "Curtain", "Rope<-Curtain", "Chair"}));
    EXPECT_EQ(Tree(included.world()), Tree(flat.world()));
    // The same steps in the same order, and the same picture: equal sprites are drawn in scene order.
    EXPECT_EQ(included.Calls(), flat.Calls());
    DrawList a, b;
    flat.world().BuildDrawList(a);
    included.world().BuildDrawList(b);
    EXPECT_EQ(b, a);
    // Guards the comparison above against two empty pictures.
    EXPECT_EQ(b.items.size(), 5u);
}

TEST(SceneInclude, ReferencesGoBothWaysBetweenTheSceneAndTheIncludedObjects) {
    EngineRig rig{"includes"};
    World& w = rig.world();
    w.LoadSceneNow("Included");
    Holder* table = Named(w, "Table")->Get<Holder>();
    Holder* lamp = Named(w, "Lamp")->Get<Holder>();
    // Table and Lamp point at each other. Table comes first in the scene, so one of the two
    // references names an object further down the list.
    EXPECT_EQ(table->Part.Get(), Named(w, "Lamp"));
    // A reference to a component, reached through a child object and not a top-level one.
    EXPECT_EQ(table->PartProbe.Get(), Named(w, "Rope")->Get<Probe>());
    EXPECT_EQ(lamp->Part.Get(), Named(w, "Table"));
    // Templates from subfolders are found by their names alone.
    EXPECT_EQ(lamp->Elsewhere.Get(), w.Template("Rose"));
    EXPECT_EQ(table->Elsewhere.Get(), w.Template("Tulip"));
    ASSERT_NE(w.Template("Seed"), nullptr);
    // The template carries its own field values, so more than its name was read.
    EXPECT_EQ(w.Template("Tulip")->Get<Probe>()->count, 4);
}

TEST(SceneInclude, AnOverrideSetsThisScenesValuesAndLeavesTheRestAndTheNextSceneAlone) {
    EngineRig rig{"includes"};
    World& w = rig.world();
    w.LoadSceneNow("Overridden");
    SceneObject* lantern = Named(w, "Lantern");
    // Asserted because the lines below go through the pointer.
    ASSERT_NE(lantern, nullptr);
    // The override changed the name, so the old one must find nothing.
    EXPECT_EQ(Named(w, "Lamp"), nullptr);
    // Position (3, 2, 0) and count 9 are this scene's values. The scene loaded further down has
    // (1, 0, 0) and 0 for the same object.
    EXPECT_EQ(lantern->Position(), (Vec3{3, 2, 0}));
    EXPECT_EQ(lantern->Get<Probe>()->count, 9);
    EXPECT_EQ(lantern->Get<SpriteRenderer>()->sortingOrder, 1);
    // Setting some fields of an object must leave its references as the included file wrote them.
    EXPECT_EQ(lantern->Get<Holder>()->Part.Get(), Named(w, "Table"));
    EXPECT_FALSE(Named(w, "Curtain")->ActiveSelf());
    SceneObject* rope = Named(w, "Rope");
    // Only the order differs from the included file's 1. The sprite beside it in the same
    // component must survive the override.
    EXPECT_EQ(rope->Get<SpriteRenderer>()->sortingOrder, 7);
    EXPECT_EQ(rope->Get<SpriteRenderer>()->sprite, w.Sprites().Find("wide"));
    EXPECT_EQ(rope->Get<Probe>()->count, 2);
    EXPECT_EQ(rope->LocalPosition(), (Vec3{0, -1, 0}));

    // Loaded into the same world, so an override written into shared include data would show up
    // here as a Lantern or an order of 7. The objects are looked up again because the earlier
    // pointers belong to the scene being replaced.
    w.LoadSceneNow("Included");
    SceneObject* lamp = Named(w, "Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->Position(), (Vec3{1, 0, 0}));
    EXPECT_EQ(lamp->Get<Probe>()->count, 0);
    EXPECT_TRUE(Named(w, "Curtain")->ActiveSelf());
    EXPECT_EQ(Named(w, "Rope")->Get<SpriteRenderer>()->sortingOrder, 1);
}

// ---- mistakes, each stopping the load with one message that starts with the file to blame

const char* Pair = R"({"objects": [
  {"id": "lamp", "name": "Lamp", "components": [{"type": "Probe"}, {"type": "Sprite", "sprite": "dot"}]},
  {"id": "curtain", "name": "Curtain", "children": [{"id": "rope", "name": "Rope", "components": [{"type": "Probe"}]}]}
]})";

struct IncludeCase {
    const char* name;
    std::string objects;                           // the scene's objects list, inside [ ]
    std::map<std::string, std::string> moreFiles;  // beside includes/Pair.json
    std::string blamed;                            // how the message starts
    std::vector<std::string> fragments;            // and what else it says
};

std::ostream& operator<<(std::ostream& os, const IncludeCase& c) {
    return os << c.name;
}

class BadInclude : public testing::TestWithParam<IncludeCase> {};

// A component whose content check reports the component as a whole (no field) when it sits on the
// wrong side.
class Lever : public Component {
public:
    // Free of any rule, so a scene can override it without causing or curing the fault in side.
    int value = 0;
    int side = 0;
};

// Passing no field name to Fail makes the message blame the component as a whole, "field Lever"
// and not "field Lever.side". A side of -1 fails and 0 passes.
void RegisterLever(ComponentRegistry& r) {
    r.Add<Lever>("Lever")
        .Field("value", &Lever::value)
        .Field("side", &Lever::side)
        .Check([](const Lever& l, ContentCheck& check) {
            if (l.side < 0) check.Fail("", "a lever on side 0 or above");
        });
}

TEST_P(BadInclude, StopsTheLoadWithOneMessageNamingTheRightFile) {
    const IncludeCase& c = GetParam();
    MemoryAssets files{{"sprites/dot.svg", Svg(100, 100)},
                       {"includes/Pair.json", Pair},
                       {"scenes/Good.json", R"({"objects": [{"id": "keeper", "name": "Keeper"}]})"},
                       {"scenes/S.json", "{\"objects\": [" + c.objects + "]}"}};
    // Assigned by path, so a case may add a file or replace one of those above.
    for (auto& [path, text] : c.moreFiles) files.files[path] = text;
    EngineRig rig{std::move(files), {.extraComponents = RegisterLever}};
    World& w = rig.world();
    // Gives the world a scene to lose: the last check needs Keeper to be there before the bad
    // load.
    w.LoadSceneNow("Good");
    std::string message;
    try {
        w.LoadSceneNow("S");
        // If nothing is thrown, the message stays empty and the checks below fail as well.
        ADD_FAILURE() << "the scene loaded";
    } catch (const ContentError& e) {
        message = e.what();
    }
    // Only the start is compared, since the blamed file must come first. The whole message is
    // printed when it does not.
    EXPECT_EQ(message.substr(0, c.blamed.size()), c.blamed) << message;
    for (auto& f : c.fragments) EXPECT_NE(message.find(f), std::string::npos) << "no " << f << " in: " << message;
    // A line break would mean that several faults were reported together.
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    // A failed load must leave the current scene as it was, with nothing from the bad one added.
    EXPECT_EQ(Tree(w), std::vector<std::string>{"Keeper"});
}

// Faults in the included file's own text start with its path, and the including scene follows in
// brackets. Both prefixes are std::string so that the table can join literals to them with +.
const std::string FromPair = "includes/Pair.json (included by scenes/S.json): ";
// Used when the scene's override wrote the bad value, so the scene is blamed although the object
// comes from the included file.
const std::string InOverride = "scenes/S.json, override of include \"Pair\": ";

// Three sources are told apart. A bad entry, or an override that names something absent, is the
// scene's fault and the message names the entry's field, as in override.lamb. A bad value inside a
// valid override is also the scene's, but names the object it was meant for. Anything wrong in the
// included text is the included file's, and so is an id used on both sides. The list offered for
// "lamb" is (curtain, lamp, rope), so nested children can be overridden by id too.
INSTANTIATE_TEST_SUITE_P(
    Content, BadInclude,
    testing::Values(
        IncludeCase{"MissingFile",
                    R"({"include": "Ghost"})",
                    {},
                    "scenes/S.json: include \"Ghost\", field include",
                    {"includes/Ghost.json is missing"}},
        IncludeCase{"NotAName",
                    R"({"include": 3})",
                    {},
                    "scenes/S.json: include, field include",
                    {"the name of a file in includes/", "got 3"}},
        IncludeCase{"UnknownKeyInEntry",
                    R"({"include": "Pair", "overide": {}})",
                    {},
                    "scenes/S.json: include, field overide",
                    {"only \"include\" and \"override\""}},
        IncludeCase{"OverrideOfNoIncludedObject",
                    R"({"include": "Pair", "override": {"lamb": {"active": false}}})",
                    {},
                    "scenes/S.json: include \"Pair\", field override.lamb",
                    {"(curtain, lamp, rope)"}},
        IncludeCase{"OverrideWithAWrongValue",
                    R"({"include": "Pair", "override": {"lamp": {"position": "left"}}})",
                    {},
                    InOverride + "object \"Lamp\" (#lamp), field position",
                    {"a point", "\"left\""}},
        IncludeCase{"OverrideWithAWrongField",
                    R"({"include": "Pair", "override": {"rope": {"Probe": {"count": "many"}}}})",
                    {},
                    InOverride + "object \"Rope\" (#rope), field Probe.count",
                    {"an integer"}},
        IncludeCase{"OverrideOfAnUnknownField",
                    R"({"include": "Pair", "override": {"rope": {"Probe": {"cuont": 1}}}})",
                    {},
                    InOverride + "object \"Rope\" (#rope), field Probe.cuont",
                    {"one of the fields of Probe"}},
        IncludeCase{"OverrideOfAComponentNotCarried",
                    R"({"include": "Pair", "override": {"curtain": {"Sprite": {"order": 2}}}})",
                    {},
                    "scenes/S.json: include \"Pair\", field override.curtain.Sprite",
                    {"a component type that object \"curtain\" carries"}},
        IncludeCase{"OverrideOfTheStructure",
                    R"({"include": "Pair", "override": {"curtain": {"children": []}}})",
                    {},
                    "scenes/S.json: include \"Pair\", field override.curtain.children",
                    {"one of active, layer, name, position, rotation, scale, tag, or a component type"}},
        IncludeCase{"IdOnBothSides",
                    R"({"id": "rope", "name": "Knot"}, {"include": "Pair"})",
                    {},
                    FromPair + "object \"Rope\" (#rope), field id",
                    {"also used in scenes/S.json"}},
        IncludeCase{
            "MissingReferenceInTheIncludedFile",
            R"({"include": "Hand"})",
            {{"includes/Hand.json",
              R"({"objects": [{"id": "hand", "name": "Hand", "components": [{"type": "Holder", "Part": "#nobody"}]}]})"}},
            "includes/Hand.json (included by scenes/S.json): object \"Hand\" (#hand), field Holder.Part",
            {"no object has id \"nobody\""}},
        IncludeCase{
            "MissingSpriteInTheIncludedFile",
            R"({"include": "Bell"})",
            {{"includes/Bell.json",
              R"({"objects": [{"id": "bell", "name": "Bell", "components": [{"type": "Sprite", "sprite": "ghost"}]}]})"}},
            "includes/Bell.json (included by scenes/S.json): object \"Bell\" (#bell), field Sprite.sprite",
            {"sprites/ghost.svg"}},
        // A fault of a component as a whole is the included file's, even when the scene sets some of its fields.
        IncludeCase{
            "ComponentAsAWholeWhileTheSceneSetsAField",
            R"({"include": "One", "override": {"lever": {"Lever": {"value": 2}}}})",
            {{"includes/One.json",
              R"({"objects": [{"id": "lever", "name": "Lever", "components": [{"type": "Lever", "side": -1}]}]})"}},
            "includes/One.json (included by scenes/S.json): object \"Lever\" (#lever), field Lever",
            {"a lever on side 0 or above"}},
        IncludeCase{"IncludeInsideAnIncludedFile",
                    R"({"include": "Nest"})",
                    {{"includes/Nest.json", R"({"objects": [{"include": "Pair"}]})"}},
                    "includes/Nest.json (included by scenes/S.json), field include",
                    {"includes nothing further"}},
        IncludeCase{"NotAListOfObjects",
                    R"({"include": "Loose"})",
                    {{"includes/Loose.json", "[1, 2]"}},
                    "includes/Loose.json (included by scenes/S.json)",
                    {"a list of objects"}},
        IncludeCase{"AnEntryThatIsNoObject",
                    R"({"include": "Odd"})",
                    {{"includes/Odd.json", R"({"objects": [{"id": "even", "name": "Even"}, "text"]})"}},
                    "includes/Odd.json (included by scenes/S.json): expected an object description",
                    {"got \"text\""}},
        IncludeCase{"IncludeAmongChildren",
                    R"({"id": "box", "name": "Box", "children": [{"include": "Pair"}]})",
                    {},
                    "scenes/S.json, field children",
                    {"belongs in the scene's \"objects\" list"}}));

// ---- templates in subfolders share one namespace of names

struct TemplateCase {
    const char* name;
    // The whole content of the rig, with no scene among it, since templates are read without one.
    std::map<std::string, std::string> files;
    std::vector<std::string> fragments;
};

std::ostream& operator<<(std::ostream& os, const TemplateCase& c) {
    return os << c.name;
}

class BadTemplates : public testing::TestWithParam<TemplateCase> {};

TEST_P(BadTemplates, StopWhenTheContentIsRead) {
    MemoryAssets files;
    for (auto& [path, text] : GetParam().files) files.files[path] = text;
    std::string message;
    try {
        // Constructing the rig is what reads the templates, so it has to stand inside the try
        // block. No scene is loaded and no frame is run.
        EngineRig rig{std::move(files)};
        ADD_FAILURE() << "the templates loaded";
    } catch (const ContentError& e) {
        message = e.what();
    }
    // The order of the fragments does not matter. Without an exception the message is empty and
    // each of them is reported as absent.
    for (auto& f : GetParam().fragments)
        EXPECT_NE(message.find(f), std::string::npos) << "no " << f << " in: " << message;
}

// One text serves for the files that should be called Cat and for the one that is not.
const char* Cat = R"({"id": "cat", "name": "Cat"})";

// A template is known by its file name without folder or extension, and the object inside must
// carry that same name. Cat.json in two folders therefore clashes: the message blames the level04
// file and names the other as the first holder of the name. Cow.json holding "Cat" fails on the
// name alone. The include case sits among children, which shows that the ban reaches below the
// template's top object.
INSTANTIATE_TEST_SUITE_P(
    Content, BadTemplates,
    testing::Values(
        TemplateCase{"OneNameInTwoFolders",
                     {{"templates/Cat.json", Cat}, {"templates/level04/Cat.json", Cat}},
                     {"templates/level04/Cat.json", "is also templates/Cat.json", "a template name used once"}},
        TemplateCase{"OneNameInTwoSubfolders",
                     {{"templates/level03/Cat.json", Cat}, {"templates/level04/Cat.json", Cat}},
                     {"templates/level04/Cat.json", "is also templates/level03/Cat.json"}},
        TemplateCase{"NameUnlikeTheFileInASubfolder",
                     {{"templates/level04/Cow.json", Cat}},
                     {"templates/level04/Cow.json", "object \"Cat\"", "match its file name \"Cow\""}},
        TemplateCase{"IncludeInATemplate",
                     {{"templates/Box.json", R"({"id": "box", "name": "Box", "children": [{"include": "Pair"}]})"}},
                     {"templates/Box.json", "no include in a template"}}));

}  // namespace
}  // namespace lh::test
