#pragma once
// How the hint finger looks: it draws the finger picture at its object's place with a soft shadow, and
// reads its parent, the finger that the hint moves, to show each run as a touch. The finger fades in and
// presses (a small squash and a ring where it lands), follows the run, and when the run parks it the
// picture stays a moment where the run ended to lift off and fade, with a ring there too. It moves
// nothing: the run's path, speed and rhythm are the hint's alone.

#include "Assets.h"
#include "Component.h"
#include "Drawable.h"
#include "Math.h"

namespace lh {

class FingerLook : public Component, public Drawable {
public:
    SpriteId Picture;  // the hand
    SpriteId Ring;     // the touch ring, drawn under the fingertip
    int order = 0;     // sorting order of the hand; the ring and the shadow go just beneath it

    // Frame step: notes whether the run came on or went off since the last frame was drawn.
    void OnFrame() override;
    void AppendDrawItems(const World& world, std::vector<DrawItem>& out) const override;
    int SortingOrder() const override { return order; }
    const Component& AsComponent() const override { return *this; }

private:
    // The fingertip: the parent's place (the object itself without a parent).
    Vec3 Tip() const;
    void AppendHand(const World& world, std::vector<DrawItem>& out, Vec3 tip, float squash, float lift,
                    float alpha) const;
    void AppendRing(const World& world, std::vector<DrawItem>& out, Vec3 at, double age) const;

    bool shown = false;        // the tip was in the play area when the last frame was drawn
    Vec3 lastTip;              // where the tip was then
    double appearedAt = -1;    // game time of the frame in which the current run came on
    Vec3 pressedAt;            // where it came on
    bool pressRing = false;    // it came on by a jump (not by walking in from its rest), so it shows a press
    double releasedAt = -1;    // game time of the frame in which the last run was parked
    Vec3 releasedWhere;        // where its tip was last shown
};

}  // namespace lh
