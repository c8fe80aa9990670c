#include "FrameworkComponents.h"

#include "BubbleColour.h"
#include "BurstingBubble.h"
#include "Collider.h"
#include "Direction.h"
#include "FingerLook.h"
#include "MoveItem.h"
#include "SoundClickItem.h"
#include "WinBobbles.h"
#include "WinUp.h"
#include "World.h"

namespace lh {

namespace {
constexpr size_t BurstPictures = 3;
}

void RegisterFrameworkComponents(ComponentRegistry& r) {
    r.Add<Direction>("Direction")
        .OnePerScene()
        .Fields(LH_MEMBERS(Direction, direction, Sound, BGBlack))
        .Check([](const Direction& d, ContentCheck& check) {
            if (!d.Sound) check.Fail("Sound", "the scene's click sound");
            if (!d.BGBlack) check.Fail("BGBlack", "\"#id\" of the dark background of the victory show");
        });
    r.Add<MoveItem>("MoveItem").OnePerObject().Fields(LH_MEMBERS(MoveItem, State));
    r.Add<SoundClickItem>("SoundClickItem");
    r.Add<WinBobbles>("WinBobbles").OnePerScene().Check([](const WinBobbles&, ContentCheck& check) {
        SceneObject* bubble = check.world.Template("Bubble");
        if (!bubble || !bubble->Get<BurstingBubble>() || !bubble->Get<CircleCollider>())
            check.Fail("", "a template \"Bubble\" that carries BurstingBubble and a CircleCollider");
    });
    r.Add<BurstingBubble>("BurstingBubble")
        .Fields(LH_MEMBERS(BurstingBubble, SpriteBubble))
        .Check([](const BurstingBubble& b, ContentCheck& check) {
            if (b.SpriteBubble.size() < BurstPictures) check.Fail("SpriteBubble", "three burst pictures");
        });
    r.Add<BubbleColour>("BubbleColour")
        .OnePerObject()
        .Fields(LH_MEMBERS(BubbleColour, Pictures))
        .Check([](const BubbleColour& b, ContentCheck& check) {
            if (b.Pictures.empty()) check.Fail("Pictures", "at least one bubble picture");
        });
    r.Add<FingerLook>("FingerLook")
        .OnePerObject()
        .Fields(LH_MEMBERS(FingerLook, Picture, Ring, order))
        .Check([](const FingerLook& f, ContentCheck& check) {
            if (!f.Picture) check.Fail("Picture", "the finger's picture");
        });
    r.Add<WinUp>("WinUp");
}

}  // namespace lh
