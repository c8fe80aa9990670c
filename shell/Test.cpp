/*
 * Passes the world's language string straight to its log at start.
 */
#include "Test.h"

#include "World.h"

namespace lh {

void Test::OnStart() {
    GetWorld().Log(GetWorld().SystemLanguage());
}

}  // namespace lh
