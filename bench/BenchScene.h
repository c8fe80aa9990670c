#pragma once
// What the benchmarks build their scenes from: content held in memory and two components of typical
// game logic, a walker (a routine that steps its object along and rests) and a seeker (a point and a
// circle query every frame, like a pointer controller).

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "Collider.h"
#include "MemoryAssets.h"
#include "Registry.h"
#include "SpriteRenderer.h"
#include "World.h"

namespace lh::bench {

// Walks between two points at a steady speed and rests at each end.
class Walker : public Component {
public:
    Vec3 from, to;
    float speed = 2;     // world units a second
    float rest = 0.25f;  // seconds at each end

    void OnStart() override { StartRoutine(Walk()); }

    Routine Walk() {
        for (;;) {
            while (!PositionsEqual(Object().Position(), to)) {
                float step = speed * static_cast<float>(GetWorld().DeltaTime());
                Object().SetPosition(StepToward(Object().Position(), to, step));
                co_await NextFrame();
            }
            co_await Wait(rest);
            std::swap(from, to);
        }
    }
};

// Sweeps a point and a circle across the screen, one query of each a frame, on the given layers.
class Seeker : public Component {
public:
    uint32_t mask = ~0u;
    int hits = 0;

    void OnFrame() override {
        float t = static_cast<float>(GetWorld().Time());
        Vec2 p{8 * std::sin(t * 0.7f), 4 * std::cos(t * 1.3f)};
        hits += GetWorld().RayQuery(p, mask) != nullptr;
        hits += GetWorld().OverlapCircle({-p.x, p.y}, 0.6f, mask) != nullptr;
    }
};

inline void RegisterBenchComponents(ComponentRegistry& r) {
    RegisterEngineComponents(r);
    r.Add<Walker>("Walker")
        .Field("from", &Walker::from)
        .Field("to", &Walker::to)
        .Field("speed", &Walker::speed)
        .Field("rest", &Walker::rest);
    r.Add<Seeker>("Seeker").Field("hits", &Seeker::hits);
}

inline std::string Svg(int width, int height) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\"><rect width=\"100%\" height=\"100%\" fill=\"#88c\"/></svg>";
}

}  // namespace lh::bench
