// build/littlehands: reads the command line, picks the front end and runs the game.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "AssetWatcher.h"
#include "Autoplay.h"
#include "DiskAssets.h"
#include "FrameLoop.h"
#include "GameComponents.h"
#include "GameEvents.h"
#include "HeadlessLoop.h"
#include "Monkey.h"
#include "Options.h"
#include "SettingsKeeper.h"
#include "SystemLanguage.h"
#include "Toddler.h"
#include "World.h"
#include "framework/WonLevels.h"
#include "shell/BackKey.h"
#include "shell/CatalogueCheck.h"
#include "shell/Music.h"
#ifdef LH_WITH_SDL
#include "SdlFrontEnd.h"
#endif

using namespace lh;

namespace {

// What a run of the game holds. Natively it lives as long as main(); in a web page the page's frames go
// on with the game after main() has returned, and the run is kept for as long as the page.
struct Game {
    explicit Game(const Options& o, const char* argv0)
        : options(o),
          assets(FindAssets(o.assets, argv0), BuiltSoundsFor(FindAssets(o.assets, argv0), argv0)) {}
    Options options;
    DiskAssets assets;
    ComponentRegistry registry;
    std::unique_ptr<AudioOut> audio;
    std::unique_ptr<SettingsKeeper> settings;  // watches the world: made before it, gone after it
    std::unique_ptr<World> world;
    std::unique_ptr<Autoplay> player;
    std::unique_ptr<Monkey> monkey;
    std::unique_ptr<Toddler> toddler;
    std::unique_ptr<FrameLoop> loop;
};

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "littlehands: %s\n", message.c_str());
    return code;
}

const char* Environment(const char* name) { return std::getenv(name); }

// A parent's settings belong to the game as it is played in a window: headless runs (tests, demos)
// leave them alone, --mute and --silent decide for their own run and keep nothing, and a run that a
// program plays (--autoplay, --monkey) reads them but never writes.
std::unique_ptr<SettingsKeeper> KeepSettings(const Options& options) {
    if (options.headless || options.mute || options.silent) return nullptr;
    auto log = [](const std::string& line) { std::fprintf(stderr, "littlehands: %s\n", line.c_str()); };
    std::filesystem::path folder = SettingsFolder(Environment);
    if (folder.empty()) {
        log("settings: neither HOME nor XDG_CONFIG_HOME names a folder, nothing is kept");
        return nullptr;
    }
    return std::make_unique<SettingsKeeper>(SettingsFile(folder, log), !options.autoplay && !options.monkey);
}

// The command line as given, to run the same game again.
std::string CommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 0; i < argc; ++i) line += (i ? " " : "") + std::string(argv[i]);
    return line;
}

#ifdef LH_WITH_SDL
// --watch: when a file below `root` changed, all content is checked in a world of its own; if it is
// right, `world` takes it and restarts its scene, and if not, the message is printed and the scene runs
// on as it was.
std::function<std::optional<std::string>()> ContentWatch(const std::filesystem::path& root, World& world,
                                                         WorldConfig config) {
    config.audio = nullptr;  // the trial world is silent
    auto watcher = std::make_shared<AssetWatcher>(root);
    return [watcher, &world, config]() -> std::optional<std::string> {
        if (!watcher->Changed()) return std::nullopt;
        const std::string scene = world.SceneName();
        try {
            {
                World trial(config);
                trial.LoadContent();
                CheckScenesAndCatalogue(trial);
                if (!trial.SceneExists(scene)) throw ContentError("scenes/" + scene + ".json: the scene shown is gone");
            }
            world.ReloadContent();
            world.LoadSceneNow(scene);
        } catch (const ContentError& e) {
            Fail(0, e.what());
            return std::string(e.what());
        }
        std::fprintf(stderr, "littlehands: reloaded, %s restarted\n", scene.c_str());
        return std::string();
    };
}
#endif

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = ParseOptions(argc, argv, error);
    if (!parsed) return Fail(2, error);
    if (parsed->watch && parsed->headless) return Fail(2, "--watch restarts the scene in the window; it does not go with --headless");
    if (parsed->help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }

#ifdef LH_WITH_SDL
    // The picture library loads on another core while the content is read.
    if (!parsed->headless || !parsed->screenshot.empty()) PrepareFrontEnd();
#endif
    auto game = std::make_unique<Game>(*parsed, argv[0]);
    const Options& options = game->options;
    DiskAssets& assets = game->assets;
    if (!assets.Exists("project.json")) {
        if (!options.assets.empty())
            return Fail(1, (assets.Root() / "project.json").string() + " is missing: no game assets there");
        std::string looked;
        for (auto& folder : AssetFolders(BinaryFolder(argv[0]), Environment)) looked += "\n  " + folder.string();
        return Fail(1, "no game assets (a folder with project.json) in any of:" + looked +
                           "\n(build or install the game, or give --assets DIR)");
    }

    RegisterGameComponents(game->registry);

#ifdef LH_WITH_SDL
    SdlAudio* sdlAudio = nullptr;
    if (!options.headless && !options.silent) {
        // The window opens the device once its first frame shows, on another core.
        auto a = std::make_unique<SdlAudio>(assets, SdlAudio::Open::OnWorker);
        // The music is arranged from the game's seed: the same seed, the same music.
        a->SetMusicSeed(options.seed);
        sdlAudio = a.get();
        game->audio = std::move(a);
    }
#endif
    if (!game->audio) game->audio = std::make_unique<SilentAudio>();

    WorldConfig config;
    config.assets = &assets;
    config.registry = &game->registry;
    config.audio = game->audio.get();
    config.seed = options.seed;
    config.screenWidth = options.width;
    config.screenHeight = options.height;
#ifdef LH_WITH_SDL
    config.systemLanguage = PreferredLanguage();
#else
    config.systemLanguage = LanguageFromEnvironment();
#endif
    game->settings = KeepSettings(options);
    Music::StartMuted = options.mute || (game->settings && game->settings->Muted());
    game->world = std::make_unique<World>(config);
    World& world = *game->world;
    if (SettingsKeeper* kept = game->settings.get()) {
        kept->Watch(world);
        // The stickers of levels won in earlier runs show at once; each new win is kept.
        std::vector<std::string> won = kept->Won();
        WonLevels::Restore({won.begin(), won.end()});
        WonLevels::SetListener([kept](const std::set<std::string>& all) { kept->KeepWon({all.begin(), all.end()}); });
    }
#ifdef LH_WITH_SDL
    if (sdlAudio) sdlAudio->SetSounds(&world.Sounds());
#endif
    // The toddler hears the game's sounds through the trace; it is made once the scene is loaded.
    world.SetTraceSink([trace = options.trace, &toddler = game->toddler](double t, std::string_view event,
                                                                        std::string_view details) {
        if (toddler) toddler->Heard(event, details);
        if (trace) {
            std::printf("%.3f %.*s %.*s\n", t, static_cast<int>(event.size()), event.data(),
                        static_cast<int>(details.size()), details.data());
            std::fflush(stdout);
        } else if (event == "log") {
            std::fprintf(stderr, "%.*s\n", static_cast<int>(details.size()), details.data());
        }
    });
    WatchGameEvents(world);

    try {
        world.LoadContent();
        std::string first = options.scene.empty() ? world.Catalogue().boot : options.scene;
        if (first.empty()) return Fail(2, "no --scene given, and no catalogue.json names the boot scene");
        if (!options.scene.empty() && !world.SceneExists(first)) {
            std::string known;
            for (auto& n : world.SceneNames()) known += " " + n;
            return Fail(2, "unknown scene \"" + first + "\"; the scenes are:" + known);
        }
        // Every scene and the catalogue are checked before the first scene starts, so a broken file is
        // reported at once and never in the middle of a child's game.
        CheckScenesAndCatalogue(world);
        world.LoadSceneNow(first);
    } catch (const ContentError& e) {
        return Fail(1, e.what());
    }

    if (options.autoplay) game->player = std::make_unique<Autoplay>(world);
    if (options.monkey) game->monkey = std::make_unique<Monkey>(world, *options.monkey, CommandLine(argc, argv));
    if (options.toddler) {
        ToddlerHand hand = ToddlerHand{}.Scaled(options.toddlerNoise);
        if (options.toddlerLimit > 0) hand.levelSeconds = options.toddlerLimit;
        game->toddler = std::make_unique<Toddler>(world, *options.toddler, hand, options.screenInches);
    }
    FrameLoop::Settings settings;
    settings.seconds = options.seconds >= 0 ? options.seconds : options.headless ? HeadlessDefaultSeconds : -1;
    if (Autoplay* player = game->player.get()) settings.player = [player] { return player->NextFrame(); };
    if (Monkey* monkey = game->monkey.get()) settings.player = [monkey] { return monkey->NextFrame(); };
    if (Toddler* toddler = game->toddler.get()) {
        settings.player = [toddler] { return toddler->NextFrame(); };
        settings.stop = [toddler] { return toddler->GaveUp(); };
    }
    game->loop = std::make_unique<FrameLoop>(world, std::move(settings));
    FrameLoop& loop = *game->loop;
    Monkey* monkey = game->monkey.get();

    int code = 0;
    try {
        bool windowed = !options.headless;
#ifdef LH_WITH_SDL
        if (windowed) {
            WindowOptions w;
            w.width = options.width;
            w.height = options.height;
            w.fullscreen = options.fullscreen;
            w.kiosk = options.kiosk;
            w.passLog = options.passLog;
            if (options.watch) w.watch = ContentWatch(assets.Root(), world, config);
            // The back key is the game's to answer; the world lives as long as the run.
            w.back = [target = game->world.get()] { BackKey(*target); };
            std::string failure;
            code = RunWindow(loop, assets, w, sdlAudio, failure);
            if (code != 0) return Fail(code, failure);
#ifdef __EMSCRIPTEN__
            // The page's frames carry the game on from here, with everything the run holds.
            if (code == 0) game.release();
            return code;
#endif
        }
#else
        if (windowed) return Fail(1, "this build has no window front end (use --headless)");
#endif
        if (!windowed) RunHeadless(loop);
        // The picture of the last frame shows what its start steps made of it, as a window would.
        if (!options.screenshot.empty()) loop.ReadyToDraw();
    } catch (const ContentError& e) {
        return Fail(1, e.what());
    }

    if (!options.screenshot.empty()) {
#ifdef LH_WITH_SDL
        DrawList frame;
        world.BuildDrawList(frame);
        if (!SaveScreenshot(frame, world.Sprites(), assets, world.MainCamera().ScreenWidth(),
                            world.MainCamera().ScreenHeight(), options.screenshot, error))
            return Fail(1, error);
#else
        return Fail(1, "this build cannot draw screenshots");
#endif
    }
    if (monkey) {
        if (auto& failure = monkey->Finish()) return Fail(3, *failure);
        std::fprintf(stderr, "%s\n", monkey->Summary().c_str());
    }
    if (game->toddler && game->toddler->GaveUp()) return Fail(4, "toddler: a level was not won within its time limit");
    if (world.RoutineFailures() > 0) return Fail(1, std::to_string(world.RoutineFailures()) + " routine(s) failed");
    return code;
}
