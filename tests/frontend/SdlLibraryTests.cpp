// SDL loaded at its first use: a headless run never loads it, a drawing run does, the first call of each
// function reaches the library with its arguments as given, and the language read without SDL is the
// one SDL reads.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "ProgramRun.h"
#include "SdlLibrary.h"
#include "SystemLanguage.h"
#include "TempFolder.h"

namespace lh {
namespace {

using test::RunProgram;

bool LoadsSdl(const std::vector<std::string>& arguments) {
    auto environment = test::ChildEnvironment();
    // The dynamic loader names every library it maps.
    environment["LD_DEBUG"] = "files";
    auto run = RunProgram(arguments, environment);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return run.output.find("file=libSDL2-2.0.so.0") != std::string::npos;
}

TEST(SdlLibrary, AHeadlessRunNeverLoadsSdlAndAScreenshotDoes) {
    if (!SdlLibrary::AtRunTime()) GTEST_SKIP() << "SDL is linked in this build";
    test::TempFolder folder;
    EXPECT_FALSE(LoadsSdl({LH_BINARY, "--assets", LH_BUILD_ASSETS, "--headless", "--autoplay", "--silent", "--scene", "Level1Shadow",
                           "--seconds", "30"}));
    EXPECT_TRUE(LoadsSdl({LH_BINARY, "--assets", LH_BUILD_ASSETS, "--headless", "--scene", "Level1Shadow", "--screenshot",
                          folder.Path() + "/shot.png"}));
}

TEST(SdlLibrary, TheFirstCallOfAFunctionKeepsEveryArgument) {
    if (!SdlLibrary::AtRunTime()) GTEST_SKIP() << "SDL is linked in this build";
    // Nothing in this test program has called SDL yet: these calls go through the first-call path, with
    // six arguments in registers, more on the stack, doubles in vector registers and their count in %al.
    SDL_SetError("%s %d %d %d %d %d %d %.1f %.2f %s", "a", 1, 2, 3, 4, 5, 6, 1.5, 2.25, "z");
    EXPECT_STREQ(SDL_GetError(), "a 1 2 3 4 5 6 1.5 2.25 z");
    SDL_Rect a{0, 0, 10, 10}, b{5, 5, 10, 10}, both{};
    EXPECT_TRUE(SDL_IntersectRect(&a, &b, &both));
    EXPECT_EQ(both.x, 5);
    EXPECT_EQ(both.w, 5);
}

TEST(SdlLibrary, AMissingLibraryOrFunctionIsNamed) {
    std::string error;
    if (!SdlLibrary::AtRunTime()) GTEST_SKIP() << "SDL is linked in this build";
    EXPECT_EQ(SdlLibrary::LoadFunction("libSDL2-no-such-0.so", "SDL_Init", error), nullptr);
    EXPECT_NE(error.find("libSDL2-no-such-0.so"), std::string::npos) << error;
    EXPECT_EQ(SdlLibrary::LoadFunction("libm.so.6", "SDL_Init", error), nullptr);
    EXPECT_NE(error.find("lacks SDL_Init"), std::string::npos) << error;
    EXPECT_NE(SdlLibrary::LoadFunction(SdlLibrary::DefaultFile, "SDL_Init", error), nullptr) << error;
}

// Sets the variables of a case (unset where not given) for the life of the object.
class LanguageVariables {
public:
    LanguageVariables(std::optional<std::string> lang, std::optional<std::string> language,
                      std::optional<std::string> all = std::nullopt) {
        Set("LANG", lang);
        Set("LANGUAGE", language);
        Set("LC_ALL", all);
        Set("LC_MESSAGES", std::nullopt);
    }
    ~LanguageVariables() {
        for (auto& [name, value] : saved) Set(name, value);
    }

private:
    void Set(const std::string& name, const std::optional<std::string>& value) {
        if (!saved.count(name)) {
            const char* was = std::getenv(name.c_str());
            saved[name] = was ? std::optional<std::string>(was) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    std::map<std::string, std::optional<std::string>> saved;
};

std::string AsSdlReadsIt() {
    std::string name;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) {
            name = locales[0].language;
            if (locales[0].country) name += std::string("_") + locales[0].country;
        }
        SDL_free(locales);
    }
    return name;
}

TEST(SdlLibrary, TheDesktopLanguageIsTheOneSdlReads) {
    using V = std::optional<std::string>;
    const struct {
        V lang, language, all;
        const char* expected;
    } cases[] = {
        {"en_US.UTF-8", {}, {}, "en_US"},
        {"de_DE@euro", {}, {}, "de_DE"},
        {"sr_RS.UTF-8@latin", {}, {}, "sr_RS"},
        {"C", {}, {}, ""},
        {"C.UTF-8", {}, {}, ""},
        {"POSIX", {}, {}, "POSIX"},
        {"", {}, {}, ""},
        {{}, "fr:en", {}, "fr"},
        {"C", "fr_FR", {}, "fr_FR"},
        {"en.UTF-8", "fr_FR", {}, "en"},
        {":de", {}, {}, "de"},
        {"C.UTF-8", "", {}, ""},
        {{}, {}, "nb_NO.UTF-8", ""},  // LC_ALL is not SDL's: the game falls back to it after
    };
    for (const auto& c : cases) {
        LanguageVariables set(c.lang, c.language, c.all);
        SCOPED_TRACE(std::string("LANG=") + c.lang.value_or("(unset)") + " LANGUAGE=" + c.language.value_or("(unset)"));
        EXPECT_EQ(DesktopLanguageFromEnvironment(), c.expected);
        EXPECT_EQ(AsSdlReadsIt(), c.expected);
    }
}

}  // namespace
}  // namespace lh
