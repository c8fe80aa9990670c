// Music and the mute button: the music object from the boot scene plays on through scene loads, one copy
// only even when the boot scene comes again; the button flips the music's mute flag and its picture,
// every scene's button shows the state at once, and muting leaves every other sound alone.

#include <gtest/gtest.h>

#include <algorithm>

#include "AudioSource.h"
#include "ShellTestKit.h"
#include "shell/LoadingSceneBtn.h"
#include "shell/Music.h"

namespace lh::test {
namespace {

// Boots (the music starts), then goes to `scene` and runs its first frame.
void BootThenLoad(SceneDriver& driver, const std::string& scene) {
    driver.Step();
    driver.world().LoadSceneNow(scene);
    driver.Step();
}

AudioSource& MusicOf(SceneDriver& driver) {
    SceneObject* music = driver.Find("Music");
    EXPECT_NE(music, nullptr);
    return *music->Get<AudioSource>();
}

SpriteId Picture(SceneDriver& driver, const std::string& button) {
    return driver.Find(button)->Get<UiImage>()->sprite;
}

SpriteId SpriteNamed(SceneDriver& driver, const std::string& name) {
    return driver.world().Sprites().Find(name);
}

TEST(Music, TwoPressesReturnMusicAndPictureToTheirFirstState) {
    SceneDriver driver("MainMenu");
    BootThenLoad(driver, "SellectScene");
    std::set<uint64_t> sources = MusicSources(driver);
    ASSERT_EQ(sources.size(), 1u);
    uint64_t music = *sources.begin();
    SceneObject* button = driver.Find("MuteButton");
    ASSERT_NE(button, nullptr);

    struct State {
        bool muted;
        const char* picture;
    };
    for (State expected : {State{false, "music_on"}, State{true, "music_off"}, State{false, "music_on"}}) {
        EXPECT_EQ(MusicOf(driver).Muted(), expected.muted);
        EXPECT_EQ(driver.audio.Muted(music), expected.muted) << "the sound output disagrees with the flag";
        EXPECT_EQ(Picture(driver, "MuteButton"), SpriteNamed(driver, expected.picture));
        TapButton(driver, *button);
    }
}

TEST(Music, TheNextScenesButtonShowsTheStateAtOnce) {
    for (bool mute : {false, true}) {
        SceneDriver driver("MainMenu", ShellFixtures());
        BootThenLoad(driver, "SellectScene");
        if (mute) TapButton(driver, *driver.Find("MuteButton"));
        driver.world().LoadSceneNow("Playroom");
        // The picture is right in the first frame that is drawn.
        driver.Step();
        EXPECT_EQ(Picture(driver, "MuteButton"), SpriteNamed(driver, mute ? "music_off" : "music_on")) << mute;
    }
}

TEST(Music, MutingSilencesTheMusicOnly) {
    SceneDriver driver("MainMenu", ShellFixtures());
    BootThenLoad(driver, "Playroom");
    TapButton(driver, *driver.Find("MuteButton"));
    ASSERT_TRUE(MusicOf(driver).Muted());
    size_t before = driver.audio.plays.size();
    driver.Find("Click")->Get<AudioSource>()->Play();
    driver.Find("Pop")->Get<AudioSource>()->PlayOneShot(driver.world().Sounds().Find("pop"));
    ASSERT_EQ(driver.audio.plays.size(), before + 2);
    for (size_t i = before; i < driver.audio.plays.size(); ++i)
        EXPECT_FALSE(driver.audio.plays[i].muted) << driver.world().Sounds().Name(driver.audio.plays[i].clip);
    EXPECT_TRUE(driver.audio.Muted(*MusicSources(driver).begin()));
}

TEST(Music, AGameStartedMutedPlaysItsMusicMutedAndTheButtonShowsIt) {
    Music::StartMuted = true;
    SceneDriver driver("MainMenu", ShellFixtures());
    BootThenLoad(driver, "SellectScene");
    ASSERT_EQ(MusicSources(driver).size(), 1u);
    uint64_t music = *MusicSources(driver).begin();
    EXPECT_TRUE(MusicOf(driver).Muted());
    EXPECT_TRUE(driver.audio.Muted(music)) << "muted from its first play on";
    EXPECT_EQ(Picture(driver, "MuteButton"), SpriteNamed(driver, "music_off"));
    // The button works as ever, and the music that comes with the boot scene again keeps the child's state.
    TapButton(driver, *driver.Find("MuteButton"));
    EXPECT_FALSE(driver.audio.Muted(music));
    EXPECT_EQ(Picture(driver, "MuteButton"), SpriteNamed(driver, "music_on"));
    driver.world().LoadSceneNow("MainMenu");
    driver.Step();
    EXPECT_FALSE(MusicOf(driver).Muted());
}

TEST(Music, OneMusicPlaysAfterTheBootSceneComesAgain) {
    SceneDriver driver("MainMenu", ShellFixtures());
    driver.Step();
    SceneObject* first = driver.Find("Music");
    ASSERT_NE(first, nullptr);
    ObjectId firstId = first->Id();
    first->Get<AudioSource>()->SetMuted(true);
    for (int visit = 0; visit < 2; ++visit) {
        // Back to the boot scene the way a button takes a child there.
        driver.world().LoadSceneNow("ButtonBoard");
        driver.Step();
        driver.Find("Go")->Get<LoadingSceneBtn>()->NameScene = 0;  // the boot scene's place in the catalogue
        TapButton(driver, *driver.Find("Go"));
        ASSERT_EQ(driver.world().SceneName(), "MainMenu");
        driver.Step();
        std::vector<SceneObject*> copies = driver.All("Music");
        ASSERT_EQ(copies.size(), 1u) << "visit " << visit;
        EXPECT_EQ(copies[0]->Id(), firstId) << "the first music must be the one that stays";
        EXPECT_TRUE(copies[0]->Get<AudioSource>()->Muted()) << "the child's mute must survive";
    }
    std::vector<std::string> sounds = driver.Events("sound");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "music"), 1);
    EXPECT_EQ(MusicSources(driver).size(), 1u);
}

}  // namespace
}  // namespace lh::test
