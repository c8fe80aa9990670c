/*
 * Turns the command line into an Options value and builds the text that --help shows. ParseOptions
 * starts from the defaults of Options, walks the arguments once from left to right and overwrites
 * a field for each option it knows. Numbers go through two strict readers, Number for whole
 * numbers and Finite for decimals, which refuse text with anything left over. The first bad
 * argument ends the walk with a message in the caller's error string and no Options. UsageText
 * fills the default screen size into the help, so that figure follows the defaults in Options.
 */
#include "Options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace lh {

namespace {
// The defaults (the screen size) are filled in from Options, where they are written.
const char* const UsageFormat =
    "Usage: littlehands [options]\n"
    "A touch game for children of two to five: short puzzles reached from a level-select screen.\n"
    "\n"
    "  --scene NAME       start in scene NAME instead of the boot scene\n"
    "  --size WxH         screen size in pixels (default %dx%d)\n"
    "  --seed N           seed of the game's random draws (default 1)\n"
    "  --mute             start with the music muted (the mute button shows it)\n"
    "  --silent           no sound at all: no sound device is opened\n"
    "  --headless         no window: fixed 1/60 s steps, as fast as possible\n"
    "  --fullscreen       open the window full screen\n"
    "  --kiosk            full screen for a child alone: the keyboard is the game's, the close button does\n"
    "                     nothing; quit by holding Escape 2 s or Ctrl+Q 1 s with no other key\n"
    "  --seconds S        stop after S seconds of game time\n"
    "  --autoplay         a player that follows the hint finger through the levels\n"
    "  --monkey SEED      a child's random input from SEED, with autoplay spells; checks the game as it runs\n"
    "  --toddler SEED     a player with a small child's aim and hands, from SEED: makes the hint's moves\n"
    "                     with motor noise and reports each level's time, attempts and successes\n"
    "  --screen-inches D  the screen's diagonal in inches, for the toddler's aim (default 10)\n"
    "  --toddler-noise X  the toddler's noise times X (0: plays like --autoplay; default 1)\n"
    "  --toddler-limit S  seconds of game time the toddler may take for a level (default 600)\n"
    "  --trace            print one line per game event: <seconds> <event> <details>\n"
    "  --screenshot FILE  save the last frame as a PNG, drawn in software (also headless)\n"
    "  --assets DIR       read content from DIR instead of the assets folder the game finds (see Files)\n"
    "  --pass-log FILE    write the time of each pass of the window loop, for measuring\n"
    "  --watch            for authors: the window restarts the scene when a content file changes\n"
    "  --help             show this text\n"
    "\n"
    "Leaving the game:\n"
    "  Hold Escape down for two seconds, or hold Ctrl+Q for one second, with no other key down; closing\n"
    "  the window quits too. Escape alone does nothing, no button on the screen quits, and a hand mashing\n"
    "  the keys quits nothing, so a child does not leave by accident. With --kiosk the desktop's keys stay\n"
    "  in the game and the close button does nothing: only the two held combos quit.\n"
    "\n"
    "Files:\n"
    "  ~/.config/littlehands/settings.conf\n"
    "      what a parent set and the child did, kept between runs in a window: the music's mute and the\n"
    "      won levels, whose buttons carry a sticker ($XDG_CONFIG_HOME/littlehands when that is set).\n"
    "      --mute and --silent decide for their own run and keep nothing; headless runs leave the file alone.\n"
    "  assets/, ../share/littlehands, $XDG_DATA_DIRS/littlehands\n"
    "      the game's content, looked for in that order from the binary's folder, then in the XDG data\n"
    "      folders ($XDG_DATA_HOME or ~/.local/share, then $XDG_DATA_DIRS or /usr/local/share:/usr/share)\n";
}  // namespace

// UsageFormat is a printf format whose two %d take width and then height, so a literal percent
// sign added to the help must be written %%. The layout matters as well: ManPage reads the second
// line as the description and takes a line as an option when it starts with two spaces and a dash
// and has at least two spaces before its explanation.
std::string UsageText() {
    Options defaults;
    // Measured first, so a longer text is never cut off.
    int size = std::snprintf(nullptr, 0, UsageFormat, defaults.width, defaults.height);
    // The size from the first call leaves out the terminating zero that the second call writes,
    // hence one byte more here and the resize that drops it again.
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), UsageFormat, defaults.width, defaults.height);
    text.resize(static_cast<size_t>(size));
    return text;
}

namespace {
template <class T>
bool Number(const char* s, T& out) {
    // from_chars skips no spaces and takes no plus sign, and a minus only for signed types. Empty
    // text and a value too large for T come back as errors, and the pointer test refuses a tail:
    // "12a" stops at the a, before the end.
    auto end = s + std::strlen(s);
    auto r = std::from_chars(s, end, out);
    return r.ec == std::errc() && r.ptr == end;
}
// A finite decimal number and nothing after it.
bool Finite(const char* s, double& out) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    // The first test refuses text with no number in it, such as an empty argument, and the second
    // a tail such as "5s". strtod also accepts "inf" and "nan" and turns "1e999" into infinity,
    // which isfinite refuses.
    return end != s && !*end && std::isfinite(out);
}
}  // namespace

// On failure the result is empty and error says why; on success error is left as it was. When an
// option with a value is repeated, the last one wins.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the value and moves i past it, so the loop does not read it
        // as an option. It does not look at the text: "--scene --mute" names a scene "--mute". On
        // null, error is already set and the caller only has to return.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                error = "option " + a + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still gives an error
            // instead of the help.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--kiosk") {
            o.kiosk = true;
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
        } else if (a == "--monkey" || a == "--toddler") {
            const char* v = value();
            if (!v) return std::nullopt;
            // Unsigned, so Number refuses "-1" rather than wrapping it round to a huge seed.
            uint64_t seed = 0;
            if (!Number(v, seed)) {
                error = a + " needs a whole number as its seed, got \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            (a == "--monkey" ? o.monkey : o.toddler) = seed;
        } else if (a == "--screen-inches" || a == "--toddler-noise" || a == "--toddler-limit") {
            const char* v = value();
            if (!v) return std::nullopt;
            double x = 0;
            // Zero is a valid noise but not a valid size or time limit: "--toddler-noise 0"
            // passes, "--screen-inches 0" does not. All three share the upper bound of a million,
            // itself allowed.
            bool positive = a != "--toddler-noise";
            if (!Finite(v, x) || x < 0 || (positive && x == 0) || x > 1e6) {
                error = a + " needs a" + (positive ? " positive" : "") + " number, got \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            (a == "--screen-inches" ? o.screenInches : a == "--toddler-noise" ? o.toddlerNoise : o.toddlerLimit) = x;
        } else if (a == "--seconds") {
            const char* v = value();
            if (!v) return std::nullopt;
            // Not a number, or no end at all, would run a headless game for ever.
            if (!Finite(v, o.seconds) || o.seconds < 0) {
                error = "--seconds needs a number of seconds, got \"" + std::string(v) + "\"";
                return std::nullopt;
            }
        } else if (a == "--size") {
            const char* v = value();
            if (!v) return std::nullopt;
            std::string s = v;
            // Splits at the first x: "1920x1080" gives 1920 and 1080, while in "1920x1080x2" the
            // height text is "1080x2", which Number refuses. Both numbers are read before their
            // ranges are compared; 16 and 16384 are themselves allowed.
            auto x = s.find('x');
            if (x == std::string::npos || !Number(s.substr(0, x).c_str(), o.width) ||
                !Number(s.substr(x + 1).c_str(), o.height) || o.width < 16 || o.height < 16 || o.width > 16384 ||
                o.height > 16384) {
                error = "--size needs WIDTHxHEIGHT in pixels, like 1920x1080, got \"" + s + "\"";
                return std::nullopt;
            }
            // Set even when the given size equals the default, which width and height alone could
            // not show.
            o.sizeGiven = true;
        } else {
            error = "unknown option \"" + a + "\" (see --help)";
            return std::nullopt;
        }
    }
    // Tested after the loop, so the order in which the options were given makes no difference.
    if (o.toddler && (o.autoplay || o.monkey)) {
        error = "--toddler plays by itself: give it without --autoplay and --monkey";
        return std::nullopt;
    }
    return o;
}

}  // namespace lh
