#pragma once
// The game's scenes in the order they are known by, read from assets/catalogue.json:
//
//   {"boot": "MainMenu", "levelSelect": "SellectScene",
//    "levels": [{"scene": "Level1Shadow", "button": "btn_level1"}, ...],
//    "unlisted": ["Level0Template"]}
//
// A scene's place is its value: 0 the boot scene, 1 level select, then the levels in the order their
// buttons show. "unlisted" names level scenes that are deliberately left off level select (the template
// level a new one copies).

#include <optional>
#include <string>
#include <vector>

namespace lh {

struct SceneCatalogue {
    struct Level {
        std::string scene;   // the scene the button loads
        std::string button;  // the sprite its button shows
    };
    std::string boot;
    std::string levelSelect;
    std::vector<Level> levels;
    std::vector<std::string> unlisted;

    // Every scene name in catalogue order: boot, level select, then the levels.
    std::vector<std::string> Names() const;
    // The scene at place `value`; empty when the catalogue has no such place.
    std::string SceneAt(int value) const;
    // The place of `scene`; nothing when the catalogue does not list it.
    std::optional<int> PlaceOf(const std::string& scene) const;
    // The place of the first level.
    static constexpr int FirstLevel = 2;
};

}  // namespace lh
