#pragma once
// A level-select button: its click loads the scene its authored NameScene names. OPTIONS is the game's
// scene catalogue; each member is named after the scene it stands for.

#include <array>
#include <string_view>

#include "Component.h"

namespace lh {

class LoadingSceneBtn : public Component {
public:
    enum class OPTIONS {
        MainMenu,
        SellectScene,
        Level1Shadow,
        Level2Boat,
        Level3Shapes,
        Level4Animals,
        Level5Chest,
        Level6Chest,
        Level7Logics,
        Level8Puzzle,
        Level9,
        Level10,
        Level11,
        Level12,
    };
    // Every member's name, in the order of its value: the names scene files and scene loading use.
    static constexpr std::array<std::string_view, 14> SceneNames{
        "MainMenu",    "SellectScene", "Level1Shadow", "Level2Boat", "Level3Shapes", "Level4Animals", "Level5Chest",
        "Level6Chest", "Level7Logics", "Level8Puzzle", "Level9",     "Level10",      "Level11",       "Level12"};
    // The member's own name, which is the name of its scene.
    static constexpr std::string_view SceneName(OPTIONS scene) { return SceneNames[static_cast<size_t>(scene)]; }

    OPTIONS NameScene = OPTIONS::MainMenu;

    // Bound to the button's click in the scene file: loads the scene NameScene names.
    void LoadingScene();
};

static_assert(LoadingSceneBtn::SceneName(LoadingSceneBtn::OPTIONS::Level12) == "Level12",
              "every member of OPTIONS needs its name in SceneNames, in the same order");

}  // namespace lh
