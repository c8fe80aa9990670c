#pragma once
// What the scene catalogue (assets/catalogue.json) and the scene files must agree on, checked in this
// one place: every entry names a scene the game has and every level's button a sprite it has, and every
// level scene (one that holds the victory show, WinBobbles) has a button on level select, or is listed
// as "unlisted" on purpose. Without these a level could be unreachable with every scene well formed.

#include <optional>
#include <string>

namespace lh {

class World;

// The first entry of the catalogue that names a missing scene or sprite, as "field levels[3].scene:
// expected ..."; nothing when every entry is right. An empty catalogue (no catalogue.json) is a problem.
std::optional<std::string> CatalogueEntryProblem(World& world);

// Checks every scene file completely, then the catalogue against them; throws ContentError with one
// message naming the file to mend. The game calls it once before its first scene starts. Without
// catalogue.json only the scenes are checked, and none of them may be a level.
void CheckScenesAndCatalogue(World& world);

}  // namespace lh
