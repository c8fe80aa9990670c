/*
 * Runs a program under a time limit with its output captured, builds the environments such
 * children get, and reads pictures back for comparison by colour. The runner forks, gathers both
 * output streams through one pipe until it closes or time runs out, and then reaps the child. The
 * environment maps are plain data that take effect only in the child, where an empty value means
 * removal. The picture reader and the colour comparison agree on 0xRRGGBB values, with anything
 * above that range meaning no pixel.
 */
#include "ProgramRun.h"

#include <SDL_image.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <filesystem>

namespace lh::test {

namespace {
// Every thread's stack of a running process, through gdb; a line saying why when there is none.
std::string Backtrace(pid_t pid) {
    // Error output is folded into the pipe, so gdb's own complaint, or the shell's when gdb is
    // missing, becomes the text returned.
    std::string command = "gdb -p " + std::to_string(pid) +
                          " -batch -nx -ex 'set pagination off' -ex 'thread apply all bt' 2>&1";
    FILE* gdb = popen(command.c_str(), "r");
    if (!gdb) return "(no gdb to take a backtrace)\n";
    std::string text;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, gdb)) text.append(buffer, n);
    if (pclose(gdb) != 0 && text.empty()) return "(gdb could not take a backtrace)\n";
    return text;
}
}  // namespace

ProgramResult RunProgram(const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment, double timeoutSeconds) {
    ProgramResult result;
    int out[2];
    if (arguments.empty() || pipe(out) != 0) return result;
    pid_t pid = fork();
    if (pid < 0) return result;
    if (pid == 0) {
        // Done after the fork, so the test process keeps its own environment and one run cannot
        // affect the next.
        for (auto& [name, value] : environment) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // The read below reports end of file only when every write end is closed, this copy included.
    close(out[1]);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    bool timedOut = false;
    char buffer[4096];
    for (;;) {
        // Worked out anew on each pass, so a child that keeps printing cannot stretch its limit.
        // Less than a millisecond left rounds down to 0 and counts as timed out.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        // A timeout or an interrupted wait goes round again, and the check above decides whether
        // time is up.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        result.output.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    if (timedOut) {
        // A hang says where it hangs: every thread's stack, before the program is killed.
        char head[80];
        std::snprintf(head, sizeof head, "\n== timed out after %g s; its threads:\n", timeoutSeconds);
        // gdb needs a live process to attach to, so this comes before the kill and the wait.
        result.output += head + Backtrace(pid);
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and keeps the default of -1, as does one that
    // timed out.
    if (!timedOut && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

// The game carries its own leak suppressions (for what SDL's libraries keep at exit).
// The pictures a window keeps on disk go to a folder of the tests' own, not the user's.
std::map<std::string, std::string> ChildEnvironment() {
    std::string cache = (std::filesystem::temp_directory_path() / "littlehands-tests-cache").string();
    return {{"LSAN_OPTIONS", "print_suppressions=0"}, {"XDG_CACHE_HOME", cache}};
}

std::map<std::string, std::string> WindowEnvironment(const std::string& display) {
    auto environment = ChildEnvironment();
    environment["DISPLAY"] = display;
    // Empty values make RunProgram unset these, so a Wayland session or a driver forced in the
    // tester's shell does not reach the child.
    environment["WAYLAND_DISPLAY"] = "";
    environment["SDL_VIDEODRIVER"] = "";
    environment["SDL_RENDER_DRIVER"] = "software";
    environment["SDL_AUDIODRIVER"] = "dummy";
    return environment;
}

Picture::Picture(const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return;
    // One known layout for all files: each pixel is a 32-bit value with red, green and blue in its
    // low 24 bits, which is what the loop reads.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) return;
    width = rgb->w;
    height = rgb->h;
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Rows are pitch bytes apart, which may be more than width * 4, so each row's start is
        // computed in bytes.
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgb->pixels) +
                                                    static_cast<size_t>(y) * rgb->pitch);
        for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = row[x] & 0xFFFFFFu;
    }
    SDL_FreeSurface(rgb);
}

unsigned Picture::At(int x, int y) const {
    // Lies outside the 24-bit range, so Near fails for a point off the picture whatever colour is
    // expected.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
    return pixels[static_cast<size_t>(y) * width + x];
}

// Compares blue, green and red in turn. 0xC3E7F5 and 0xC0E0F5 differ by 3, 7 and 0, so they match
// at a tolerance of 8 but not at 6.
bool Near(unsigned a, unsigned b, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance) return false;
    }
    return a <= 0xFFFFFFu && b <= 0xFFFFFFu;
}

}  // namespace lh::test
