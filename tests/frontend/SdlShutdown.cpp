// Shuts SDL down after the last test of the program, so SDL's own per-thread state is freed and the
// sanitizer build's leak check reports only what the front end itself leaves behind.

#include <SDL.h>
#include <gtest/gtest.h>

namespace lh::test {

namespace {

class SdlShutdown : public testing::Environment {
public:
    void TearDown() override { SDL_Quit(); }
};

[[maybe_unused]] testing::Environment* const registered = testing::AddGlobalTestEnvironment(new SdlShutdown);

}  // namespace

}  // namespace lh::test
