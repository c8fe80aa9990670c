#pragma once
// The main camera: orthographic, 5 units from centre to top, at z = -10 looking along +z.

#include "Math.h"

namespace lh {

class Camera {
public:
    static constexpr float HalfHeight = 5.0f;
    static constexpr float Depth = -10.0f;

    void SetScreen(int widthPx, int heightPx) {
        width = widthPx > 0 ? widthPx : 1;
        height = heightPx > 0 ? heightPx : 1;
    }
    int ScreenWidth() const { return width; }
    int ScreenHeight() const { return height; }
    float HalfWidth() const { return HalfHeight * static_cast<float>(width) / static_cast<float>(height); }
    Vec3 Forward() const { return {0, 0, 1}; }
    Vec3 Position() const { return {center.x, center.y, Depth}; }

    // A screen point (pixels, origin top left) as a world point on the camera's plane (z = -10).
    Vec3 ScreenToWorld(Vec2 screen) const {
        float unitsPerPixel = 2 * HalfHeight / static_cast<float>(height);
        return {center.x + (screen.x - width * 0.5f) * unitsPerPixel,
                center.y - (screen.y - height * 0.5f) * unitsPerPixel, Depth};
    }
    Vec2 WorldToScreen(Vec3 world) const {
        float pixelsPerUnit = static_cast<float>(height) / (2 * HalfHeight);
        return {width * 0.5f + (world.x - center.x) * pixelsPerUnit,
                height * 0.5f - (world.y - center.y) * pixelsPerUnit};
    }
    // The user interface is laid out for 1920 x 1080 and scaled to the screen height; canvas points are
    // measured from the screen's centre with y up.
    float CanvasScale() const { return static_cast<float>(height) / 1080.0f; }
    Vec2 ScreenToCanvas(Vec2 screen) const {
        return {(screen.x - width * 0.5f) / CanvasScale(), (height * 0.5f - screen.y) / CanvasScale()};
    }
    Vec2 CanvasToScreen(Vec2 canvas) const {
        return {width * 0.5f + canvas.x * CanvasScale(), height * 0.5f - canvas.y * CanvasScale()};
    }

private:
    int width = 1920, height = 1080;
    Vec2 center;
};

}  // namespace lh
