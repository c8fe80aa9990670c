/*
 * Runs a private Xvfb server as a child process and decodes the framebuffer file it keeps. The
 * constructor forks, the child turns into the server, and the parent waits on a pipe for the
 * display number, so a name is set only after the server has reported one. The destructor ends the
 * child by its stored process id. The pixel reader shares no state with the class: it needs the
 * same folder the server was started with.
 */
#include "PrivateDisplay.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace lh::test {

PrivateDisplay::PrivateDisplay(int width, int height, const std::string& framebufferDir) {
    int fds[2];
    if (pipe(fds) != 0) return;
    server = fork();
    if (server < 0) return;
    if (server == 0) {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]), screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        // Xvfb's own chatter would only clutter the test's output.
        freopen("/dev/null", "w", stderr);
        if (framebufferDir.empty())
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
        else
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   "-fbdir", framebufferDir.c_str(), static_cast<char*>(nullptr));
        // Reached only when exec failed. _exit skips the exit handlers and stdio buffers copied
        // from the test process, which would otherwise run or be flushed twice.
        _exit(127);
    }
    // While the parent holds a write end, read never sees end of file, so a server that dies early
    // would cost the full wait below.
    close(fds[1]);
    // Xvfb writes the display number it took once it is ready for clients.
    std::string number;
    // The 10 seconds bound the wait for each byte, not for the whole number.
    pollfd p{fds[0], POLLIN, 0};
    char c;
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) name = ":" + number;
}

namespace {
// Bytes 00 00 01 02 give 258. The caller makes sure that at + 4 bytes exist; the unsigned cast
// stops bytes from 0x80 up from sign-extending over the others.
uint32_t BigEndian(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}
}  // namespace

// An XWD file: a header of 32-bit big-endian fields (its own size first), the window name, the colour
// map (12 bytes an entry), then the pixels.
ScreenPixels ReadScreen(const std::string& framebufferDir) {
    std::ifstream in(framebufferDir + "/Xvfb_screen0", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ScreenPixels screen;
    if (bytes.size() < 100) return screen;
    const uint32_t headerSize = BigEndian(bytes, 0), width = BigEndian(bytes, 16), height = BigEndian(bytes, 20),
                   byteOrder = BigEndian(bytes, 28), bitsPerPixel = BigEndian(bytes, 44),
                   bytesPerLine = BigEndian(bytes, 48), colours = BigEndian(bytes, 76);
    // A 160-byte header with 256 colours puts the first pixel at 160 + 3072 = 3232.
    const size_t start = headerSize + static_cast<size_t>(colours) * 12;
    if (bitsPerPixel != 32 || bytes.size() < start + static_cast<size_t>(bytesPerLine) * height) return screen;
    screen.width = static_cast<int>(width);
    screen.height = static_cast<int>(height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            size_t at = start + static_cast<size_t>(y) * bytesPerLine + static_cast<size_t>(x) * 4;
            // With byte order 0 the lowest byte comes first: 10 20 30 in the file becomes
            // 0x302010. The fourth byte is masked off below.
            uint32_t v = byteOrder == 0 ? static_cast<unsigned char>(bytes[at]) |
                                              static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
                                              static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16
                                        : BigEndian(bytes, at);
            screen.pixels.push_back(v & 0xFFFFFFu);
        }
    return screen;
}

PrivateDisplay::~PrivateDisplay() {
    if (server <= 0) return;
    kill(server, SIGTERM);
    // Reaps the child, so no zombie stays behind for the rest of the test run.
    waitpid(server, nullptr, 0);
}

}  // namespace lh::test
