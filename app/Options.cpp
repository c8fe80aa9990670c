#include "Options.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace lh {

namespace {
// The defaults (the screen size) are filled in from Options, where they are written.
const char* const UsageFormat =
    "Usage: littlehands [options]\n"
    "  --scene NAME       start in scene NAME instead of the boot scene\n"
    "  --size WxH         screen size in pixels (default %dx%d)\n"
    "  --seed N           seed of the game's random draws (default 1)\n"
    "  --mute             start with the music muted (the mute button shows it)\n"
    "  --silent           no sound at all: no sound device is opened\n"
    "  --headless         no window: fixed 1/60 s steps, as fast as possible\n"
    "  --fullscreen       open the window full screen\n"
    "  --seconds S        stop after S seconds of game time\n"
    "  --autoplay         a player that follows the hint finger through the levels\n"
    "  --monkey SEED      a child's random input from SEED, with autoplay spells; checks the game as it runs\n"
    "  --trace            print one line per game event: <seconds> <event> <details>\n"
    "  --screenshot FILE  save the last frame as a PNG, drawn in software (also headless)\n"
    "  --assets DIR       read content from DIR instead of the assets folder beside the binary\n"
    "  --pass-log FILE    write the time of each pass of the window loop, for measuring\n"
    "  --watch            for authors: the window restarts the scene when a content file changes\n"
    "  --help             show this text\n";
}  // namespace

std::string UsageText() {
    Options defaults;
    char text[2048];
    std::snprintf(text, sizeof text, UsageFormat, defaults.width, defaults.height);
    return text;
}

namespace {
template <class T>
bool Number(const char* s, T& out) {
    auto end = s + std::strlen(s);
    auto r = std::from_chars(s, end, out);
    return r.ec == std::errc() && r.ptr == end;
}
}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                error = "option " + a + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--silent") {
            o.silent = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--scene") {
            const char* v = value();
            if (!v) return std::nullopt;
            o.scene = v;
        } else if (a == "--assets") {
            const char* v = value();
            if (!v) return std::nullopt;
            o.assets = v;
        } else if (a == "--watch") {
            o.watch = true;
        } else if (a == "--pass-log") {
            const char* v = value();
            if (!v) return std::nullopt;
            o.passLog = v;
        } else if (a == "--screenshot") {
            const char* v = value();
            if (!v) return std::nullopt;
            o.screenshot = v;
        } else if (a == "--seed") {
            const char* v = value();
            if (!v) return std::nullopt;
            if (!Number(v, o.seed)) {
                error = "--seed needs a whole number, got \"" + std::string(v) + "\"";
                return std::nullopt;
            }
        } else if (a == "--monkey") {
            const char* v = value();
            if (!v) return std::nullopt;
            uint64_t seed = 0;
            if (!Number(v, seed)) {
                error = "--monkey needs a whole number as its seed, got \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            o.monkey = seed;
        } else if (a == "--seconds") {
            const char* v = value();
            if (!v) return std::nullopt;
            char* end = nullptr;
            o.seconds = std::strtod(v, &end);
            if (!end || *end || o.seconds < 0) {
                error = "--seconds needs a number of seconds, got \"" + std::string(v) + "\"";
                return std::nullopt;
            }
        } else if (a == "--size") {
            const char* v = value();
            if (!v) return std::nullopt;
            std::string s = v;
            auto x = s.find('x');
            if (x == std::string::npos || !Number(s.substr(0, x).c_str(), o.width) ||
                !Number(s.substr(x + 1).c_str(), o.height) || o.width < 16 || o.height < 16 || o.width > 16384 ||
                o.height > 16384) {
                error = "--size needs WIDTHxHEIGHT in pixels, like 1920x1080, got \"" + s + "\"";
                return std::nullopt;
            }
            o.sizeGiven = true;
        } else {
            error = "unknown option \"" + a + "\" (see --help)";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace lh
