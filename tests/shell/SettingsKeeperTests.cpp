// The mute button's state and the won levels kept across runs: a first start writes the defaults, a press
// on the button is in the file at the end of its frame, and the next run's music starts as the child left it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "AudioSource.h"
#include "SettingsKeeper.h"
#include "ShellTestKit.h"
#include "TempFolder.h"
#include "framework/WonLevels.h"
#include "shell/Music.h"

namespace lh::test {
namespace {

std::string ReadFile(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One run of the game as main() makes it: the keeper reads the file, the music starts as it says, and
// the keeper watches the world from then on.
struct GameRun {
    GameRun(const TempFolder& folder, bool writes)
        : keeper(SettingsFile(folder.Path(), [this](const std::string& line) { log.push_back(line); }), writes) {
        Music::StartMuted = keeper.Muted();
        std::vector<std::string> won = keeper.Won();
        WonLevels::Restore({won.begin(), won.end()});
        WonLevels::SetListener([this](const std::set<std::string>& all) { keeper.KeepWon({all.begin(), all.end()}); });
        driver = std::make_unique<SceneDriver>("MainMenu", ShellFixtures());
        keeper.Watch(driver->world());
        driver->Step();
        driver->world().LoadSceneNow("SellectScene");
        driver->Step();
    }
    bool MusicMuted() { return driver->Find("Music")->Get<AudioSource>()->Muted(); }
    void PressMute() { TapButton(*driver, *driver->Find("MuteButton")); }

    std::vector<std::string> log;
    SettingsKeeper keeper;
    std::unique_ptr<SceneDriver> driver;
};

TEST(SettingsKeeper, TheMuteButtonsStateSurvivesARestart) {
    TempFolder folder;
    const std::string file = folder.File(SettingsFile::FileName);
    {
        GameRun first(folder, true);
        ASSERT_EQ(first.log.size(), 1u) << "the first start says there is nothing kept yet";
        EXPECT_NE(ReadFile(file).find("mute = no\n"), std::string::npos) << "and writes the defaults";
        EXPECT_FALSE(first.MusicMuted());
        first.PressMute();
        ASSERT_TRUE(first.MusicMuted());
        EXPECT_NE(ReadFile(file).find("mute = yes\n"), std::string::npos) << ReadFile(file);
    }
    {
        GameRun second(folder, true);
        EXPECT_TRUE(second.log.empty()) << second.log[0];
        EXPECT_TRUE(second.MusicMuted()) << "the music starts as the child left it";
        EXPECT_EQ(second.driver->Find("MuteButton")->Get<UiImage>()->sprite,
                  second.driver->world().Sprites().Find("music_off"));
        second.PressMute();
        second.PressMute();
        second.PressMute();
        EXPECT_NE(ReadFile(file).find("mute = no\n"), std::string::npos) << ReadFile(file);
    }
    GameRun third(folder, true);
    EXPECT_FALSE(third.MusicMuted());
}

// The levels won are kept as the mute flag is: each new win is in the file at once, the next run reads
// them back (their stickers show at once), and a scene name the file cannot hold as a word is left out.
TEST(SettingsKeeper, TheWonLevelsSurviveARestart) {
    TempFolder folder;
    const std::string file = folder.File(SettingsFile::FileName);
    {
        GameRun first(folder, true);
        EXPECT_TRUE(first.keeper.Won().empty());
        WonLevels::Mark("Level2Boat");
        WonLevels::Mark("Level 13");
        EXPECT_NE(ReadFile(file).find("won = Level2Boat\n"), std::string::npos) << ReadFile(file);
    }
    GameRun second(folder, true);
    EXPECT_EQ(second.keeper.Won(), (std::vector<std::string>{"Level2Boat"}));
    EXPECT_NE(ReadFile(file).find("mute = no\n"), std::string::npos) << "the other settings stay";
}

TEST(SettingsKeeper, ARunThatAProgramPlaysReadsButNeverWrites) {
    TempFolder folder;
    const std::string file = folder.File(SettingsFile::FileName);
    std::ofstream(file) << "mute = yes\nlater = kept\n";
    GameRun played(folder, false);
    EXPECT_TRUE(played.MusicMuted());
    played.PressMute();
    EXPECT_FALSE(played.MusicMuted());
    EXPECT_EQ(ReadFile(file), "mute = yes\nlater = kept\n");

    TempFolder empty;
    GameRun missing(empty, false);
    EXPECT_FALSE(missing.MusicMuted());
    EXPECT_FALSE(std::filesystem::exists(empty.File(SettingsFile::FileName))) << "not even the defaults";
}

TEST(SettingsKeeper, ADamagedFileIsNeverWrittenOver) {
    TempFolder folder;
    const std::string file = folder.File(SettingsFile::FileName);
    const std::string damaged = "mute = yes\nmute\n";
    std::ofstream(file) << damaged;
    GameRun run(folder, true);
    ASSERT_EQ(run.log.size(), 1u);
    EXPECT_NE(run.log[0].find("damaged"), std::string::npos) << run.log[0];
    EXPECT_FALSE(run.MusicMuted()) << "the defaults hold";
    run.PressMute();
    EXPECT_TRUE(run.MusicMuted()) << "the button works as ever";
    EXPECT_EQ(ReadFile(file), damaged);
    EXPECT_EQ(run.log.size(), 1u);
}

}  // namespace
}  // namespace lh::test
