#include "CatalogueCheck.h"

#include <algorithm>

#include "Registry.h"
#include "World.h"

namespace lh {

namespace {
// The component every level scene holds: its victory show, which returns to level select.
constexpr const char* LevelMark = "WinBobbles";
// The component of level select that makes a button for every catalogue level.
constexpr const char* LevelButtons = "LevelSelect";

std::string MissingScene(const std::string& field, const std::string& scene) {
    return "field " + field + ": expected a scene the game has, but scenes/" + scene + ".json is missing";
}
}  // namespace

std::optional<std::string> CatalogueEntryProblem(World& world) {
    const SceneCatalogue& catalogue = world.Catalogue();
    if (catalogue.boot.empty()) return "the scene catalogue, but catalogue.json is missing";
    if (!world.SceneExists(catalogue.boot)) return MissingScene("boot", catalogue.boot);
    if (!world.SceneExists(catalogue.levelSelect)) return MissingScene("levelSelect", catalogue.levelSelect);
    for (size_t i = 0; i < catalogue.levels.size(); ++i) {
        const SceneCatalogue::Level& level = catalogue.levels[i];
        std::string field = "levels[" + std::to_string(i) + "]";
        if (!world.SceneExists(level.scene)) return MissingScene(field + ".scene", level.scene);
        if (!world.Sprites().Find(level.button))
            return "field " + field + ".button: expected a sprite the game has, but sprites/" + level.button +
                   ".svg is missing or has no size";
    }
    for (size_t i = 0; i < catalogue.unlisted.size(); ++i)
        if (!world.SceneExists(catalogue.unlisted[i]))
            return MissingScene("unlisted[" + std::to_string(i) + "]", catalogue.unlisted[i]);
    return std::nullopt;
}

void CheckScenesAndCatalogue(World& world) {
    const SceneCatalogue& catalogue = world.Catalogue();
    // A folder of scenes without catalogue.json has no level select (a test's small game); a level in it
    // is refused below, as unreachable.
    bool hasCatalogue = !catalogue.boot.empty();
    if (auto problem = CatalogueEntryProblem(world); problem && hasCatalogue)
        throw ContentError("catalogue.json, " + *problem);
    // The catalogue's levels, on level select or kept off it.
    std::vector<std::string> levels = catalogue.unlisted;
    for (const SceneCatalogue::Level& level : catalogue.levels) levels.push_back(level.scene);
    std::vector<std::string> listed = catalogue.Names();
    listed.insert(listed.end(), catalogue.unlisted.begin(), catalogue.unlisted.end());
    for (const std::string& name : world.SceneNames()) {
        std::set<std::string> types = world.ValidateScene(name);
        if (hasCatalogue && name == catalogue.levelSelect && !types.count(LevelButtons))
            throw ContentError("scenes/" + name +
                               ".json: the level-select scene of catalogue.json without its LevelSelect: expected "
                               "the component that lays out the level buttons, or no level could be reached");
        bool isLevel = types.count(LevelMark) > 0;
        bool cataloguedLevel = std::find(levels.begin(), levels.end(), name) != levels.end();
        if (cataloguedLevel && !isLevel)
            throw ContentError("scenes/" + name +
                               ".json: a level of catalogue.json that is no level scene: expected its WinBobbles (the "
                               "victory show, with the objects every level carries from includes/LevelCommon.json)");
        // A level scene whose rules no component plays (its controller left out, or a scene emptied) would
        // show the child a picture that can never be won.
        bool played = std::any_of(types.begin(), types.end(), [&](const std::string& type) {
            const ComponentType* t = world.Registry().Find(type);
            return t && t->PlaysALevel();
        });
        if (isLevel && !played)
            throw ContentError("scenes/" + name +
                               ".json: a level scene (it holds WinBobbles) without a level controller: expected a "
                               "component that plays its rules, such as DragLevel for a level made of data");
        if (isLevel && std::find(listed.begin(), listed.end(), name) == listed.end())
            throw ContentError("scenes/" + name +
                               ".json: a level scene (it holds WinBobbles) without a button on level select: "
                               "expected an entry {\"scene\": \"" + name +
                               "\", \"button\": SPRITE} in the \"levels\" of catalogue.json (or the name in its "
                               "\"unlisted\", to keep the level off level select)");
    }
}

}  // namespace lh
