#pragma once
// A real scene of the game, loaded from the build's assets with every game component, for benchmarks
// that step or draw it.

#include <memory>
#include <string>

#include "DiskAssets.h"
#include "GameComponents.h"
#include "World.h"

namespace lh::bench {

struct GameScene {
    explicit GameScene(const std::string& scene) : assets(LH_BUILD_ASSETS) {
        RegisterGameComponents(registry);
        WorldConfig config;
        config.assets = &assets;
        config.registry = &registry;
        world = std::make_unique<World>(config);
        world->LoadContent();
        world->LoadSceneNow(scene);
    }
    // One game step of 1/60 s with no input.
    void Step() { world->Step(1.0 / 60.0, InputFrame{}); }

    DiskAssets assets;
    ComponentRegistry registry;
    std::unique_ptr<World> world;
};

}  // namespace lh::bench
