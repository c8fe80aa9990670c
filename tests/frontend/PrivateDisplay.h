#pragma once
// An X server of the test's own (Xvfb on a free display number), for tests that open a real window.

#include <sys/types.h>

#include <string>
#include <vector>

namespace lh::test {

class PrivateDisplay {
public:
    // Starts Xvfb with one screen of width x height; Name() is empty when Xvfb is missing or failed.
    // With `framebufferDir`, Xvfb keeps the screen's pixels in DIR/Xvfb_screen0, an XWD image.
    PrivateDisplay(int width, int height, const std::string& framebufferDir = "");
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    // The DISPLAY value, like ":3".
    const std::string& Name() const { return name; }

private:
    pid_t server = -1;
    std::string name;
};

// The screen of a PrivateDisplay started with a framebuffer folder, as 0xRRGGBB pixels row by row, read
// now; empty when the file is not there or not a 32-bit XWD image.
struct ScreenPixels {
    int width = 0, height = 0;
    std::vector<unsigned> pixels;
};
ScreenPixels ReadScreen(const std::string& framebufferDir);

}  // namespace lh::test
