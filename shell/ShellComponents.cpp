#include "ShellComponents.h"

#include <string>
#include <vector>

#include "AudioSource.h"
#include "LoadingSceneBtn.h"
#include "Music.h"
#include "Resolution.h"
#include "Rotation360.h"
#include "Sound.h"
#include "StartGame.h"
#include "Test.h"
#include "UiImage.h"
#include "WonSticker.h"
#include "World.h"

namespace lh {

void RegisterShellComponents(ComponentRegistry& registry) {
    // The boot scene goes on to level select only through its StartGame.
    registry.Add<StartGame>("StartGame").OnePerScene();
    registry.SceneNeeds("MainMenu", "StartGame");
    registry.Add<LoadingSceneBtn>("LoadingSceneBtn")
        .Enum("NameScene", &LoadingSceneBtn::NameScene,
              std::vector<std::string>(LoadingSceneBtn::SceneNames.begin(), LoadingSceneBtn::SceneNames.end()))
        .Method("LoadingScene", &LoadingSceneBtn::LoadingScene)
        .Check([](const LoadingSceneBtn& button, ContentCheck& check) {
            // A button must never lead a child to a scene the game does not have.
            std::string name(LoadingSceneBtn::SceneName(button.NameScene));
            if (!check.world.SceneExists(name))
                check.Fail("NameScene", "a scene the game has, but scenes/" + name + ".json is missing");
        });
    registry.Add<WonSticker>("WonSticker")
        .OnePerObject()
        .Fields(LH_MEMBERS(WonSticker, Sticker, size, offset))
        .Check([](const WonSticker& sticker, ContentCheck& check) {
            if (!sticker.Sticker) check.Fail("Sticker", "the sticker's picture");
            if (!sticker.Object().Get<LoadingSceneBtn>())
                check.Fail("", "a LoadingSceneBtn on the same object, whose level the sticker marks");
        });
    registry.Add<Test>("Test");
    // The music object survives scene loads: anything else on it would go on running in every later
    // scene, on references to objects that are gone.
    registry.Add<Music>("Music").OnePerScene().Check([](const Music& music, ContentCheck& check) {
        const SceneObject& o = music.Object();
        if (o.Name() != "Music") check.Fail("", "the music object, named \"Music\"");
        if (o.Parent() || !o.Children().empty()) check.Fail("", "the music object alone, without parent or children");
        if (!o.Get<AudioSource>()) check.Fail("", "an AudioSource on the music object, which plays the music");
        for (auto& c : o.Components())
            if (c && c.get() != &music && !dynamic_cast<const AudioSource*>(c.get()))
                check.Fail("", "only Music and its AudioSource on the music object, which survives scene loads");
    });
    registry.Add<Sound>("Sound")
        .Field("_sprite1", &Sound::_sprite1)
        .Field("_sprite2", &Sound::_sprite2)
        .Method("OffSound", &Sound::OffSound)
        .Check([](const Sound& sound, ContentCheck& check) {
            if (!sound._sprite1) check.Fail("_sprite1", "the button's picture while the music plays");
            if (!sound._sprite2) check.Fail("_sprite2", "the button's picture while the music is muted");
            if (!sound.Object().Get<UiImage>())
                check.Fail("Image", "an Image on the same object, which shows _sprite1 or _sprite2");
        });
    registry.Add<Resolution>("Resolution");
    registry.Add<Rotation360>("Rotation360");
}

}  // namespace lh
