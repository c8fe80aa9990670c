#include "GameWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string_view>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "DisplayProbe.h"
#include "RendererChoice.h"
#include "SdlImage.h"
#include "World.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace lh {

namespace {
// How long, at most, a pass of the loop spends on the next scene's pictures (making textures of those
// that are ready, waiting for the rest) before it handles the events that came in meanwhile: well under
// a frame's time, so that with the sleep before it and the first frame after it no pass comes later
// than two frames after the last.
constexpr double SwitchPassSeconds = 0.006;
// The first frame of a new scene draws the whole screen, in software some milliseconds: once the
// pictures are all there, it is drawn in the same pass only when that pass has used less than this, else
// at the start of the next.
constexpr double DrawAfterSwitchSeconds = 0.002;
constexpr float MmPerInch = 25.4f;

// --watch looks at the files twice a second: an edit shows about as soon as it is saved, and walking the
// folder costs well under a millisecond a look.
constexpr double WatchSeconds = 0.5;
// A refused edit frames the picture in red: a band of a hundredth of its height, 4 px at least.
constexpr int BadEditFrameDivisor = 100;
constexpr int BadEditFrameMin = 4;

#ifdef __EMSCRIPTEN__
// In a web page nothing keeps the screen sideways: while it is taller than wide the page shows a picture
// of a device turning (index.html) and the game holds still behind it, as while its tab is hidden.
constexpr bool HoldWhileUpright = true;

// In a web page the window is the page's canvas, sized by the page: its size in CSS pixels, and the device
// pixels the game draws in, reckoned as SDL reckons them.
void CanvasSize(int& width, int& height, int& pixelWidth, int& pixelHeight) {
    double cssWidth = 1, cssHeight = 1;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    width = std::max(static_cast<int>(cssWidth), 1);
    height = std::max(static_cast<int>(cssHeight), 1);
    const double ratio = emscripten_get_device_pixel_ratio();
    pixelWidth = std::max(static_cast<int>(width * ratio), 1);
    pixelHeight = std::max(static_cast<int>(height * ratio), 1);
}
#else
// A native build asks the system for landscape (SDL_HINT_ORIENTATIONS); a desktop window made taller
// than wide plays on.
constexpr bool HoldWhileUpright = false;
#endif

// The GL driver (Mesa's dri/*.so) is unloaded when the renderer goes, before LeakSanitizer looks at
// exit: the blocks its globals still held would be reported as leaks of an unknown module that no
// suppression can name. In the sanitizer build it stays loaded, its blocks stay reachable, and a clean
// close exits 0.
void KeepGlDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("/dri/") != std::string_view::npos)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}
}  // namespace

// The game takes no typed text, so X11's table of composed characters (what a dead key and a letter
// make) is of no use to it; yet connecting to an X display reads the whole table, half a megabyte a
// character at a time. Once the first frame's pictures are being made on other cores every such read
// takes a lock, and the table cost 8 of the 18 ms that connecting took. An empty table is read instead,
// unless the user names one.
void GameWindow::PrepareEnvironment() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    setenv("XCOMPOSEFILE", "/dev/null", 0);
#endif
}

GameWindow::GameWindow(FrameLoop& loop, const AssetSource& assets, const WindowOptions& options, SdlAudio* audio)
    : loop(loop), world(loop.GetWorld()), assets(assets), options(options), audio(audio), exits(options.kiosk) {
    // A kiosk is full screen.
    if (options.kiosk) this->options.fullscreen = true;
}

GameWindow::~GameWindow() {
    if (passLog) std::fclose(passLog);
    painter.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) {
        std::lock_guard hold(SdlSubsystemLock());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool GameWindow::StartVideo(std::string& error) {
    // Touches arrive as touches; the mouse events SDL would make up from them are dropped in SdlInput
    // too, where a platform ignores this hint.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A notification taking the focus must not minimise a fullscreen game, and so pause it.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Android's back button arrives as a key (AC_BACK) instead of closing the game.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // The scenes are made for a screen held sideways: phones and tablets keep it so, either way round.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // When the picture is drawn in software (no GPU, or asked for), it goes to the screen as shared
    // memory: passing it through a software OpenGL as a texture costs a whole core.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (options.kiosk) {
        // The keyboard is the game's alone: the desktop's shortcuts (Super, Alt+Tab, Alt+Space) reach the
        // game, which answers none of them, and closing the window asks the game, which says no; a
        // signal (a parent's kill) still quits.
        SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
        SDL_SetHint(SDL_HINT_ALLOW_ALT_TAB_WHILE_GRABBED, "0");
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    }
    {
        std::lock_guard hold(SdlSubsystemLock());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("no display to open a window on (try --headless): ") + SDL_GetError();
            return false;
        }
    }
    videoStarted = true;
    // SDL's stand-ins for a display draw nowhere: a window there would show nothing to anyone.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        error = std::string("no display to open a window on (try --headless): SDL's video driver is ") +
                (driver ? driver : "none");
        return false;
    }
#ifdef __EMSCRIPTEN__
    // The page's canvas is the window, at the size Open read from it.
    return true;
#endif

    windowWidth = std::max(options.width, 1);
    windowHeight = std::max(options.height, 1);
    SDL_Rect usable;
    // Fullscreen covers the whole display; a window has to stay clear of panels and docks.
    int found = options.fullscreen ? SDL_GetDisplayBounds(0, &usable) : SDL_GetDisplayUsableBounds(0, &usable);
    if (found != 0 || usable.w <= 0 || usable.h <= 0) return true;
    if (options.fullscreen) {
        windowWidth = usable.w;
        windowHeight = usable.h;
    } else if (windowWidth > usable.w || windowHeight > usable.h) {
        // A window asked bigger than the screen would hang off its edges: it is shrunk to fit, same shape.
        double fit =
            std::min(static_cast<double>(usable.w) / windowWidth, static_cast<double>(usable.h) / windowHeight);
        windowWidth = std::max(1, static_cast<int>(windowWidth * fit));
        windowHeight = std::max(1, static_cast<int>(windowHeight * fit));
    }
    return true;
}

bool GameWindow::OpenWindow(std::string& error) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.kiosk) flags |= SDL_WINDOW_KEYBOARD_GRABBED;
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                              windowHeight, flags);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    if (options.kiosk) SDL_SetWindowKeyboardGrab(window, SDL_TRUE);
    // Where the X server offers no direct rendering, no GL is loaded at all: it would draw on the CPU.
    const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (auto early = ChooseBeforeGl(forced ? forced : "", X11OffersDirectGl(window))) {
        rendererReason = early->reason;
        if (early->software) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
        KeepGlDriverLoaded();
        if (renderer) ChooseRendererFor();
    }
    if (!renderer) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    painter->Attach(renderer);
#ifndef __EMSCRIPTEN__
    // SDL's software renderer draws on the window's own picture, which stays between frames.
    SDL_RendererInfo info{};
    presentChanged = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
#endif
    UpdateSize();
    UpdatePaused();
    return true;
}

void GameWindow::ChooseRendererFor() {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    RendererChoice choice = ChooseRenderer(info.name ? info.name : "", GlRendererOf(renderer), forced ? forced : "");
    rendererReason = choice.reason;
    if (!choice.software) return;
    SDL_DestroyRenderer(renderer);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer) return;
    // A window that cannot take a software picture is drawn the slow way rather than not at all.
    rendererReason += "; no software renderer: " + std::string(SDL_GetError());
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
}

void GameWindow::UpdateSize() {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    if (SDL_GetRendererOutputSize(renderer, &pixelWidth, &pixelHeight) != 0 || pixelWidth <= 0 || pixelHeight <= 0) {
        pixelWidth = std::max(ww, 1);
        pixelHeight = std::max(wh, 1);
    }
    world.SetScreenSize(pixelWidth, pixelHeight);
    input.SetGeometry(ww, wh, pixelWidth, pixelHeight);
    // The drag slop is measured on the glass; a display that does not know its size leaves the input
    // layer its fallback.
    float dpi = 0;
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) dpi = 0;
    input.SetPixelsPerMm(dpi / MmPerInch);
    upright = HoldWhileUpright && pixelHeight > pixelWidth;
    mustDraw = true;
}

void GameWindow::UpdatePaused() {
    bool now = minimised || hidden || background || upright;
    if (now == paused) return;
    paused = now;
    if (audio) audio->SetPaused(paused);
    input.ReleaseAll();
    exits.Forget();
    if (!paused) {
        // The time spent away is not game time: the game goes on where it stood.
        lastTick = SDL_GetPerformanceCounter();
        clock.Reset();
        mustDraw = true;
    }
}

void GameWindow::HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            UpdateSize();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            mustDraw = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised = false;
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            hidden = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            hidden = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            Act(exits.CloseAsked());
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A press that began here must not stay held while another window has the pointer.
            input.ReleaseAll();
            exits.Forget();
            break;
        default:
            break;
    }
    UpdatePaused();
}

void GameWindow::Handle(const SDL_Event& e) {
    if (input.Handle(e)) return;
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            running = false;
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(e.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Act(exits.Key(e.key, static_cast<double>(SDL_GetTicks64()) / 1000.0));
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            background = true;
            UpdatePaused();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            background = false;
            UpdatePaused();
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // Textures may be gone with the device: start the cache afresh and draw everything again.
            painter = std::make_unique<SdlPainter>(renderer, world.Sprites(), assets);
            painter->Textures().WaitForPictures(false);
            painter->Textures().UseDiskCache(rasterCache.get());
            comingPrefetched = 0;  // a switch under way asks the new cache for all its pictures
            mustDraw = true;
            break;
        default:
            break;
    }
}

void GameWindow::Act(ParentExits::Action action) {
    if (action == ParentExits::Action::Quit) running = false;
    if (action == ParentExits::Action::Back && options.back) options.back();
}

void GameWindow::DrawIfChanged() {
    world.BuildDrawList(next);
    parts.Mark(PassParts::List);
    // A picture turned by less than a pixel since it was drawn waits until its turn shows.
    if (!mustDraw && anyShown && SdlPainter::LooksSame(shown, next, pixelWidth, pixelHeight, &painter->Textures()) &&
        !painter->Refining())
        return;
    if (presentChanged && !badEdit) {
        // Only what changed is drawn on the window's picture, which keeps the rest, and only that goes
        // to the screen.
        painter->DrawDirectlyOn(SDL_GetWindowSurface(window));
        painter->DrawChanged(next, pixelWidth, pixelHeight, mustDraw || !anyShown, changed);
        SDL_RenderFlush(renderer);
        parts.Mark(PassParts::Draw);
        if (!changed.empty()) SDL_UpdateWindowSurfaceRects(window, changed.data(), static_cast<int>(changed.size()));
    } else {
        // A refused edit's red frame goes round the whole picture (the edit that mends it draws all anew).
        painter->Draw(next, pixelWidth, pixelHeight);
        if (badEdit) DrawBadEditFrame();
        parts.Mark(PassParts::Draw);
        SDL_RenderPresent(renderer);
    }
    parts.Mark(PassParts::Present);
    std::swap(shown, next);
    mustDraw = false;
    if (!anyShown) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        world.Trace("frame", "first " + std::string(info.name ? info.name : "?") + " " + std::to_string(pixelWidth) +
                                 "x" + std::to_string(pixelHeight) + " (" + rendererReason + ")");
        // The sound device opens on another core from now on: without a sound card, finding that out
        // (and shutting the sound subsystem down again) takes longer than the whole start, and loading
        // the mixer beside the first frame made it 1 ms later. Nothing can be tapped before it anyway.
        if (audio) audio->StartOpening();
        ShowIcon();
#ifdef __EMSCRIPTEN__
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
#endif
    }
    anyShown = true;
}

void GameWindow::ShowIcon() {
#ifndef __EMSCRIPTEN__
    // Big enough for a task bar's largest; the desktop's own icon theme has every size.
    constexpr int IconPixels = 64;
    std::optional<std::string> svg = assets.Read("icon.svg");
    if (!svg) return;
    SDL_RWops* rw = SDL_RWFromConstMem(svg->data(), static_cast<int>(svg->size()));
    SDL_Surface* icon = rw ? SdlImage::Shared().LoadSizedSvg(rw, IconPixels, IconPixels) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!icon) {
        SDL_LogWarn(SDL_LOG_CATEGORY_VIDEO, "the window's icon %s cannot be drawn: %s",
                    assets.Describe("icon.svg").c_str(), SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
#endif
}

void GameWindow::WaitForNextStep() {
    // Vsync is not relied on for pacing (many drivers claim it and do not wait): the loop sleeps in the
    // event queue until the next step is due, and wakes early only for input. While a switch waits for
    // its pictures it looks again every millisecond.
    int ms = switching ? 1 : static_cast<int>(std::ceil(clock.UntilNextStep() * 1000.0));
    SDL_Event e;
    if (ms > 0 && SDL_WaitEventTimeout(&e, ms)) Handle(e);
}

bool GameWindow::Open(std::string& error) {
    // The first frame's start steps run before the window opens, so the first picture shows the scene
    // as started (laid out for the screen), and its pictures are rasterised on other cores while SDL
    // connects to the display and the window is made.
    PrepareEnvironment();
    windowWidth = std::max(options.width, 1);
    windowHeight = std::max(options.height, 1);
    // The pictures are made for the pixels the first frame will have.
    int drawWidth = windowWidth, drawHeight = windowHeight;
#ifdef __EMSCRIPTEN__
    CanvasSize(windowWidth, windowHeight, drawWidth, drawHeight);
#else
    if (auto folder = RasterCache::UserFolder(); !folder.empty()) rasterCache = std::make_unique<RasterCache>(folder);
#endif
    auto prefetch = [this, &drawWidth, &drawHeight] {
        painter = std::make_unique<SdlPainter>(nullptr, world.Sprites(), assets);
        painter->Textures().WaitForPictures(false);
        painter->Textures().UseDiskCache(rasterCache.get());
        world.SetScreenSize(drawWidth, drawHeight);
        if (!running) return;
        loop.ReadyToDraw();
        world.BuildDrawList(next);
        painter->Prefetch(next, drawWidth, drawHeight, true);
    };
    running = !loop.TimeUp();
    // Full screen, the size is the display's, known only once SDL is connected to it.
    const bool early = !options.fullscreen;
    if (early) prefetch();
    const int askedWidth = windowWidth, askedHeight = windowHeight;
    if (!StartVideo(error)) return false;
    // A screen smaller than the window asked for: the pictures are made again for the size it gets.
    if (!early || windowWidth != askedWidth || windowHeight != askedHeight) {
#ifndef __EMSCRIPTEN__
        drawWidth = windowWidth;
        drawHeight = windowHeight;
#endif
        prefetch();
    }
    drawnScene = world.SceneName();
    if (!options.passLog.empty() && !(passLog = std::fopen(options.passLog.c_str(), "w"))) {
        error = "cannot write " + options.passLog;
        return false;
    }
    if (!OpenWindow(error)) return false;
    lastTick = opened = SDL_GetPerformanceCounter();
    return true;
}

void GameWindow::StartSwitch() {
    world.BuildDrawList(coming);
    comingPrefetched = 0;
    painter->Textures().RetireUnused();
    drawnScene = world.SceneName();
    switching = true;
    switchStart = SDL_GetPerformanceCounter();
}

bool GameWindow::SwitchDone() {
    if (!switching) return true;
    SpriteTextures& textures = painter->Textures();
    // The pictures are made on the rasteriser's threads; this one makes textures of those that are
    // ready, a few a pass, and waits for the rest only until its pass has used its share. It never
    // rasterises itself: a picture (or a band of one) can take longer than a frame.
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const uint64_t until = passStart + static_cast<uint64_t>(frequency * SwitchPassSeconds);
    uint64_t now = SDL_GetPerformanceCounter();
    for (;; now = SDL_GetPerformanceCounter()) {
        if (now >= until) return false;
        // The pictures are asked for one item at a time: reading a picture's file and queueing it took
        // up to 20 ms on a busy machine. All before any of the last scene's is freed, as some are shared.
        if (comingPrefetched < coming.items.size()) {
            painter->Prefetch(coming, pixelWidth, pixelHeight, false, comingPrefetched, comingPrefetched + 1);
            ++comingPrefetched;
            continue;
        }
        if (textures.AdoptReady()) continue;
        if (!textures.PrefetchReady()) {
            textures.AwaitRasterised(static_cast<double>(until - now) / frequency);
            continue;
        }
        // The last scene's pictures are freed once the next scene's are made: handing a big picture's
        // memory back to the system while the rasteriser's threads ran on the other cores took a pass
        // up to 46 ms on a busy machine, as each of those cores had to hear of it.
        if (textures.FreeOneUnused()) continue;
        break;
    }
    if (now - passStart > static_cast<uint64_t>(frequency * DrawAfterSwitchSeconds)) return false;
    switching = false;
    // The wait was no game time: the new scene starts from its first step, as the trace has it.
    lastTick = SDL_GetPerformanceCounter();
    clock.Reset();
    mustDraw = true;
    if (passLog)
        std::fprintf(passLog, "switch %s %.3f\n", drawnScene.c_str(),
                     static_cast<double>(lastTick - switchStart) * 1000.0 / frequency);
    return true;
}

void GameWindow::PassParts::Begin() {
    std::fill(std::begin(ticks), std::end(ticks), 0);
    last = SDL_GetPerformanceCounter();
}

void GameWindow::PassParts::Mark(Part part) {
    const uint64_t now = SDL_GetPerformanceCounter();
    ticks[part] += now - last;
    last = now;
}

void GameWindow::LogPass() {
    if (!passLog) return;
    const double ms = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    const uint64_t now = SDL_GetPerformanceCounter();
    std::fprintf(passLog, "%.3f %s %.2f", static_cast<double>(now - opened) * ms, world.SceneName().c_str(),
                 static_cast<double>(now - passStart) * ms);
    static constexpr const char* Names[] = {"events", "switch", "steps", "list", "draw", "present"};
    for (int i = 0; i < PassParts::Count; ++i)
        if (parts.ticks[i] * ms >= PassParts::ShownMs)
            std::fprintf(passLog, " %s %.2f", Names[i], static_cast<double>(parts.ticks[i]) * ms);
    std::fputc('\n', passLog);
}

void GameWindow::Watch() {
    const uint64_t now = SDL_GetPerformanceCounter();
    if (!options.watch || static_cast<double>(now - lastWatch) < WatchSeconds * static_cast<double>(SDL_GetPerformanceFrequency()))
        return;
    lastWatch = now;
    std::optional<std::string> result = options.watch();
    if (!result) return;
    badEdit = !result->empty();
    mustDraw = true;
    if (badEdit) return;
    // The pictures may have changed on disk: the cache starts afresh, and the restarted scene waits for
    // its pictures like any scene switch.
    painter = std::make_unique<SdlPainter>(renderer, world.Sprites(), assets);
    painter->Textures().WaitForPictures(false);
    painter->Textures().UseDiskCache(rasterCache.get());
    drawnScene.clear();
}

void GameWindow::DrawBadEditFrame() {
    const int side = std::max(BadEditFrameMin, pixelHeight / BadEditFrameDivisor);
    const SDL_Rect bars[] = {{0, 0, pixelWidth, side},
                             {0, pixelHeight - side, pixelWidth, side},
                             {0, 0, side, pixelHeight},
                             {pixelWidth - side, 0, side, pixelHeight}};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 220, 30, 30, 255);
    SDL_RenderFillRects(renderer, bars, 4);
}

bool GameWindow::Frame() {
    passStart = SDL_GetPerformanceCounter();
    parts.Begin();
    SDL_Event e;
    while (running && SDL_PollEvent(&e)) Handle(e);
    if (audio) audio->Poll();
    if (!running || paused) return running;
    Watch();
    parts.Mark(PassParts::Events);
    const bool switched = SwitchDone();
    parts.Mark(PassParts::Switch);
    if (!switched) {
        LogPass();
        return running;
    }
    uint64_t now = SDL_GetPerformanceCounter();
    int steps = clock.Advance(static_cast<double>(now - lastTick) / static_cast<double>(SDL_GetPerformanceFrequency()));
    lastTick = now;
    // The input layer hears after every step whether the game used its press, before the next events.
    running = loop.RunFrame(steps, [this] {
        input.PressUsed(world.PressClaimed());
        return input.TakeFrame();
    });
    input.PressUsed(world.PressClaimed());
    parts.Mark(PassParts::Steps);
    if (running) Act(exits.Tick(static_cast<double>(SDL_GetTicks64()) / 1000.0));
    if (running && world.SceneName() != drawnScene) {
        // The pass that loaded the scene came after a sleep and a step: the wait for its pictures
        // begins in the next.
        StartSwitch();
        LogPass();
        return running;
    }
    if (running && (steps > 0 || mustDraw)) DrawIfChanged();
    LogPass();
    return running;
}

bool GameWindow::Run(std::string& error) {
    if (!Open(error)) return false;
    while (Frame()) {
        if (paused) {
            // Nothing moves while the window is away: sleep until something happens to it.
            SDL_Event e;
            if (SDL_WaitEvent(&e)) Handle(e);
        } else {
            WaitForNextStep();
        }
    }
    return true;
}

#ifdef __EMSCRIPTEN__
void GameWindow::RunInBrowser() {
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto* window = static_cast<GameWindow*>(self);
            bool goesOn = false;
            try {
                goesOn = window->Frame();
            } catch (const std::exception& e) {
                SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", e.what());
            }
            if (goesOn) return;
            // The game has stopped (its time is up, or content failed): the page hears of it, as a native
            // run would end its process.
            emscripten_cancel_main_loop();
            EM_ASM({
                if (Module.onGameEnd) Module.onGameEnd();
            });
        },
        this, 0, 0);
}
#endif

}  // namespace lh
