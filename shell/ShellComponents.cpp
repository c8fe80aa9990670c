/*
 * Registers the shell's component types, with the fields a scene file may set, the methods it may
 * bind and checks on the authored result. The checks hold the preconditions the components' own
 * code relies on, such as a button template with an image or a music object with a fixed name, so
 * a change in what a component needs has to be made here too. Scene references are read and
 * checked against the world's catalogue.
 */
#include "ShellComponents.h"

#include <string>
#include <vector>

#include "AudioSource.h"
#include "CatalogueCheck.h"
#include "LevelSelect.h"
#include "LoadingSceneBtn.h"
#include "Music.h"
#include "Resolution.h"
#include "Rotation360.h"
#include "Sound.h"
#include "StartGame.h"
#include "Test.h"
#include "UiButton.h"
#include "UiImage.h"
#include "WonSticker.h"
#include "World.h"

namespace lh {

void RegisterShellComponents(ComponentRegistry& registry) {
    // The boot scene goes on to level select only through its StartGame.
    registry.Add<StartGame>("StartGame").OnePerScene().OnlyInScene(
        "MainMenu", "anywhere else it would leave for level select 5 s after the scene starts");
    // The other half of the rule above: StartGame belongs only in MainMenu, and MainMenu may not
    // go without it. Both lines spell out the scene's name, so they change together.
    registry.SceneNeeds("MainMenu", "StartGame");
    registry.Add<LoadingSceneBtn>("LoadingSceneBtn")
        .Custom("NameScene",
                [](LoadingSceneBtn& button, const Json& v, LoadContext& ctx) -> FieldResult {
                    const SceneCatalogue& catalogue = ctx.GetWorld().Catalogue();
                    std::vector<std::string> names = catalogue.Names();
                    if (v.is_string()) {
                        if (auto place = catalogue.PlaceOf(v.get<std::string>())) {
                            button.NameScene = *place;
                            return {};
                        }
                    } else if (auto i = AuthoredInt(v); i && *i >= 0 && static_cast<size_t>(*i) < names.size()) {
                        // The number must be a place in the catalogue's list: with 14 names, 13 is
                        // taken and 14 falls through to the error.
                        button.NameScene = *i;
                        return {};
                    }
                    // Reached by an unknown name, a number out of range and a value of another
                    // type alike; the message lists every name that would be accepted.
                    std::string expected = "a scene of catalogue.json, one of";
                    for (auto& n : names) expected += " \"" + n + "\"";
                    return FieldError{"", expected};
                })
        .Method("LoadingScene", &LoadingSceneBtn::LoadingScene)
        .Check([](const LoadingSceneBtn& button, ContentCheck& check) {
            // A button must never lead a child to a scene the game does not have. A template's button is
            // given its scene where it is cloned (level select's from the catalogue, which is checked).
            if (button.Object().IsTemplate()) return;
            std::string name = check.world.Catalogue().SceneAt(button.NameScene);
            if (!check.world.SceneExists(name))
                check.Fail("NameScene", "a scene the game has, but scenes/" + name + ".json is missing");
        });
    registry.Add<LevelSelect>("LevelSelect")
        .OnePerScene()
        .Fields(LH_MEMBERS(LevelSelect, Button))
        .Check([](const LevelSelect& select, ContentCheck& check) {
            if (!select.Button) check.Fail("Button", "the template of a level button");
            // LevelSelect::OnCreate sets the picture, size and scene on each clone through its
            // UiImage and LoadingSceneBtn and counts on both being there, so the template must
            // carry them.
            check.RequireComponent<UiImage>(select.Button, "Button", "Image");
            check.RequireComponent<UiButton>(select.Button, "Button", "Button");
            check.RequireComponent<LoadingSceneBtn>(select.Button, "Button", "LoadingSceneBtn");
            // Covers the scenes and pictures the cloned buttons will get, since the
            // LoadingSceneBtn check passes over the template. Only the first problem is reported.
            if (auto problem = CatalogueEntryProblem(check.world))
                check.Fail("", "a catalogue whose every entry is right; in catalogue.json, " + *problem);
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
        // Sound and SettingsKeeper look the object up by this name; under another one the mute
        // button would do nothing and a mute change would not be saved.
        if (o.Name() != "Music") check.Fail("", "the music object, named \"Music\"");
        if (o.Parent() || !o.Children().empty()) check.Fail("", "the music object alone, without parent or children");
        if (!o.Get<AudioSource>()) check.Fail("", "an AudioSource on the music object, which plays the music");
        // Music is told apart by address, so a second Music on the object fails as well, while
        // empty component slots are skipped.
        for (auto& c : o.Components())
            if (c && c.get() != &music && !dynamic_cast<const AudioSource*>(c.get()))
                check.Fail("", "only Music and its AudioSource on the music object, which survives scene loads");
    });
    registry.Add<Sound>("Sound")
        .Field("_sprite1", &Sound::_sprite1)
        .Field("_sprite2", &Sound::_sprite2)
        .Method("OffSound", &Sound::OffSound)
        .Check([](const Sound& sound, ContentCheck& check) {
            // Also the picture shown when the scene runs without a music object.
            if (!sound._sprite1) check.Fail("_sprite1", "the button's picture while the music plays");
            if (!sound._sprite2) check.Fail("_sprite2", "the button's picture while the music is muted");
            // Sound::Show does nothing without an image, so the button would mute the music but
            // never show it.
            if (!sound.Object().Get<UiImage>())
                check.Fail("Image", "an Image on the same object, which shows _sprite1 or _sprite2");
        });
    // These two have no authored fields: Resolution takes its base x from the object's position at
    // its start step, and the spin's wait and angle are constants.
    registry.Add<Resolution>("Resolution");
    registry.Add<Rotation360>("Rotation360");
}

}  // namespace lh
