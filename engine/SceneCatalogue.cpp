/*
 * Maps scene names to integer places and back; SceneAt works by arithmetic and PlaceOf by
 * searching Names, so the order built there and FirstLevel must agree.
 */
#include "SceneCatalogue.h"

namespace lh {

std::vector<std::string> SceneCatalogue::Names() const {
    std::vector<std::string> names{boot, levelSelect};
    for (const Level& level : levels) names.push_back(level.scene);
    return names;
}

std::string SceneCatalogue::SceneAt(int value) const {
    if (value == 0) return boot;
    if (value == 1) return levelSelect;
    // With three levels, values 2 to 4 give levels[0] to levels[2]; 5 or a negative value falls
    // through.
    if (value >= FirstLevel && static_cast<size_t>(value - FirstLevel) < levels.size())
        return levels[static_cast<size_t>(value - FirstLevel)].scene;
    return {};
}

std::optional<int> SceneCatalogue::PlaceOf(const std::string& scene) const {
    std::vector<std::string> names = Names();
    for (size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty() && names[i] == scene) return static_cast<int>(i);
    return std::nullopt;
}

}  // namespace lh
