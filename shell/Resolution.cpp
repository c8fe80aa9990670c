#include "Resolution.h"

#include <cmath>

#include "SceneObject.h"
#include "World.h"

namespace lh {

namespace {
// A screen counts as 16:9 when w / 16 equals h / 9 in integer division, so 1366 x 768 does too.
constexpr int AspectWidth = 16;
constexpr int AspectHeight = 9;
// The diagonal of the 1920 x 1080 layout, rounded to whole pixels.
constexpr float LayoutDiagonal = 2203.0f;
// Screens taller than the layout lose the part of their height beyond it from the factor.
constexpr int LayoutHeight = 1080;
}  // namespace

float Resolution::Factor(int w, int h) {
    if (w / AspectWidth == h / AspectHeight) return 1.0f;
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    float s = fw * fw + fh * fh;
    double d = std::sqrt(static_cast<double>(s));
    // The default rounding mode sends a half to the even neighbour.
    double c = std::nearbyint(d);
    float k = h <= LayoutHeight ? 0.0f : fh / static_cast<float>(LayoutHeight) - 1.0f;
    return static_cast<float>(c) / LayoutDiagonal - k;
}

void Resolution::OnStart() {
    layoutX = Object().Position().x;
    Fit();
}

void Resolution::OnFrame() {
    const Camera& camera = GetWorld().MainCamera();
    if (camera.ScreenWidth() != fittedWidth || camera.ScreenHeight() != fittedHeight) Fit();
}

void Resolution::Fit() {
    const Camera& camera = GetWorld().MainCamera();
    fittedWidth = camera.ScreenWidth();
    fittedHeight = camera.ScreenHeight();
    float f = Factor(fittedWidth, fittedHeight);
    // A 16:9 screen shows the layout as it was made.
    float x = f == 1.0f ? layoutX : layoutX * f;
    Vec3 p = Object().Position();
    if (p.x == x) return;
    p.x = x;
    Object().SetPosition(p);
}

}  // namespace lh
