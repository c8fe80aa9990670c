#pragma once
// Helpers of the shell tests: taps on user-interface buttons, the music's audio source as the sound
// output saw it, and a world for the configurations the scene driver does not offer.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GameComponents.h"
#include "SceneDriver.h"
#include "UiImage.h"

namespace lh::test {

// The folder of the shell's fixture scenes, laid over the real assets.
inline DriverOptions ShellFixtures() {
    DriverOptions options;
    options.fixture = "shell";
    return options;
}

// Presses on the centre of the button's image, releases a frame later, and steps that frame too, so a
// scene load the click asked for has happened.
inline void TapButton(SceneDriver& driver, const SceneObject& button) {
    const UiImage* image = button.Get<UiImage>();
    ASSERT_NE(image, nullptr) << button.Name() << " has no image to tap";
    driver.pointer.Press(driver.camera().CanvasToScreen(image->Center()));
    driver.Step();
    driver.pointer.Release();
    driver.Step();
}

// The sound-output ids of every source that has played the music as its own clip.
inline std::set<uint64_t> MusicSources(SceneDriver& driver) {
    std::set<uint64_t> sources;
    for (auto& play : driver.audio.plays)
        if (play.own && driver.world().Sounds().Name(play.clip) == "music") sources.insert(play.source);
    return sources;
}

// Hides some scene files of another asset source, as if the game did not have those scenes.
class WithoutScenes : public AssetSource {
public:
    WithoutScenes(const AssetSource& source, std::set<std::string> hiddenScenes)
        : source(source), hidden(std::move(hiddenScenes)) {}
    std::optional<std::string> Read(const std::string& path) const override {
        return Hidden(path) ? std::nullopt : source.Read(path);
    }
    bool Exists(const std::string& path) const override { return !Hidden(path) && source.Exists(path); }
    std::vector<std::string> List(const std::string& folder, const std::string& extension) const override {
        return Shown(folder, source.List(folder, extension));
    }
    std::vector<std::string> ListTree(const std::string& folder, const std::string& extension) const override {
        return Shown(folder, source.ListTree(folder, extension));
    }
    std::string Describe(const std::string& path) const override { return source.Describe(path); }

private:
    std::vector<std::string> Shown(const std::string& folder, std::vector<std::string> names) const {
        if (folder == "scenes") std::erase_if(names, [&](const std::string& n) { return hidden.count(n) > 0; });
        return names;
    }
    bool Hidden(const std::string& path) const {
        for (auto& name : hidden)
            if (path == "scenes/" + name + ".json") return true;
        return false;
    }
    const AssetSource& source;
    std::set<std::string> hidden;
};

// A world of the game's components over the shell fixtures, with its own system language and without
// the scenes named in `hiddenScenes`; its debug log is kept in `log`.
class ShellWorld {
public:
    explicit ShellWorld(std::string systemLanguage = "English", std::set<std::string> hiddenScenes = {})
        : layered("shell"), assets(layered, std::move(hiddenScenes)) {
        RegisterGameComponents(registry);
        WorldConfig config;
        config.assets = &assets;
        config.registry = &registry;
        config.systemLanguage = std::move(systemLanguage);
        world = std::make_unique<World>(config);
        world->SetTraceSink([this](double, std::string_view event, std::string_view details) {
            if (event == "log") log.emplace_back(details);
        });
        world->LoadContent();
    }
    void RunSeconds(double seconds) {
        for (double t = 0; t < seconds; t += SceneDriver::Frame) world->Step(SceneDriver::Frame, {});
    }

    LayeredAssets layered;
    WithoutScenes assets;
    ComponentRegistry registry;
    std::unique_ptr<World> world;
    std::vector<std::string> log;
};

}  // namespace lh::test
