#include "BurstingBubble.h"

#include "Collider.h"
#include "SceneObject.h"
#include "WinBobbles.h"
#include "World.h"

namespace lh {

namespace {
constexpr double Lifetime = 10.0;
constexpr double BurstFrame = 0.1;
}  // namespace

void BurstingBubble::OnStart() { StartRoutine(DestroyBubble()); }

void BurstingBubble::OnRelease() {
    audio = Object().Get<AudioSource>();
    // Without its collider the bubble cannot be tapped again, so it bursts once.
    if (auto* collider = Object().Get<CircleCollider>()) Object().Remove(*collider);
    renderer = Object().Get<SpriteRenderer>();
    StartRoutine(Bursting());
}

Routine BurstingBubble::Bursting() {
    if (AudioSource* a = audio.Get()) a->Play();
    for (SpriteId picture : SpriteBubble) {
        if (SpriteRenderer* r = renderer.Get()) r->sprite = picture;
        co_await Wait(BurstFrame);
    }
    Gone();
}

Routine BurstingBubble::DestroyBubble() {
    co_await Wait(Lifetime);
    Gone();
}

// Destroying the object ends both routines, so whichever removal comes first is the only one counted.
void BurstingBubble::Gone() {
    WinBobbles::Count -= 1;
    GetWorld().Destroy(Object());
}

}  // namespace lh
