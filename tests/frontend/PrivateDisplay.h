#pragma once
// An X server of the test's own (Xvfb on a free display number), for tests that open a real window.

#include <sys/types.h>

#include <string>

namespace lh::test {

class PrivateDisplay {
public:
    // Starts Xvfb with one screen of width x height; Name() is empty when Xvfb is missing or failed.
    PrivateDisplay(int width, int height);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    // The DISPLAY value, like ":3".
    const std::string& Name() const { return name; }

private:
    pid_t server = -1;
    std::string name;
};

}  // namespace lh::test
