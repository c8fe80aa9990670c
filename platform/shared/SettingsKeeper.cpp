#include "SettingsKeeper.h"

#include "AudioSource.h"
#include "SceneObject.h"
#include "World.h"

namespace lh {

namespace {
// The object whose audio source plays the music; its mute flag is the mute button's state.
constexpr const char* MusicObjectName = "Music";
}  // namespace

SettingsKeeper::SettingsKeeper(SettingsFile settingsFile, bool writes)
    : file(std::move(settingsFile)), settings(file.Load()), writes(writes) {
    auto found = file.LastLoad();
    if (writes && (found == SettingsFile::Found::Missing || found == SettingsFile::Found::Empty)) {
        settings.SetFlag(Settings::Mute, Muted());
        file.Save(settings);
    }
}

void SettingsKeeper::KeepWon(const std::vector<std::string>& all) {
    // A scene whose file name the settings cannot hold as one word (a space in it) is won for this run only.
    std::vector<std::string> won;
    for (const std::string& name : all)
        if (Settings::IsName(name)) won.push_back(name);
    if (won == Won()) return;
    settings.SetNames(Settings::Won, won);
    if (writes) file.Save(settings);
}

void SettingsKeeper::Watch(World& world) {
    world.AddFrameObserver([this, &world] { FrameEnded(world); });
}

void SettingsKeeper::FrameEnded(World& world) {
    // The music object outlives every scene once the boot scene made it; until then it is looked for
    // among the objects of its name, which the world keeps listed, not in the whole scene every frame.
    if (!music)
        for (const ObjectRef& named : world.Named(MusicObjectName))
            if (SceneObject* o = named.Get(); o && o->ActiveInScene()) {
                music = o;
                break;
            }
    SceneObject* object = music.Get();
    AudioSource* source = object ? object->Get<AudioSource>() : nullptr;
    if (!source || source->Muted() == Muted()) return;
    settings.SetFlag(Settings::Mute, source->Muted());
    if (writes) file.Save(settings);
}

}  // namespace lh
