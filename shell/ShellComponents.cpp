#include "ShellComponents.h"

#include <string>
#include <vector>

#include "LoadingSceneBtn.h"
#include "Music.h"
#include "Resolution.h"
#include "Rotation360.h"
#include "Sound.h"
#include "StartGame.h"
#include "Test.h"
#include "UiImage.h"
#include "World.h"

namespace lh {

void RegisterShellComponents(ComponentRegistry& registry) {
    registry.Add<StartGame>("StartGame");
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
    registry.Add<Test>("Test");
    registry.Add<Music>("Music");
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
