// The manual page made from the text of --help: every option and section of the help is in it, in roff
// that shows the text as written.

#include <gtest/gtest.h>

#include <sstream>

#include "ManPage.h"
#include "Options.h"

namespace lh::test {
namespace {

// Takes help and page from one UsageText call, so an option added to the help is checked here
// without a change to the test. The section names are a fixed list and are not read from the help.
TEST(ManPage, HasEveryOptionAndSectionOfTheHelp) {
    const std::string help = UsageText();
    const std::string page = ManPage(help, "1.2.3");
    EXPECT_EQ(page.rfind(".TH LITTLEHANDS 6 ", 0), 0u) << page.substr(0, 80);
    EXPECT_NE(page.find("Little Hands 1.2.3"), std::string::npos);
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "LEAVING THE GAME", "FILES"})
        EXPECT_NE(page.find(std::string(".SH ") + section + "\n"), std::string::npos) << section;
    int options = 0;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  --", 0) != 0) continue;
        ++options;
        // The name runs from after the dashes to the next space: "  --size WxH" gives "size". With
        // no space, the length reaches past the end and substr stops at the line's end.
        std::string name, word = line.substr(4, line.find(' ', 4) - 4);
        // Roff needs a literal hyphen written as \-, so a name such as "a-b" is looked for as
        // "a\-b".
        for (char c : word) name += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(page.find(".TP\n\\fB\\-\\-" + name + "\\fR"), std::string::npos) << word;
    }
    // Without this floor, a help text whose option lines were indented differently would match
    // nothing in the loop and pass.
    EXPECT_GE(options, 15);
    EXPECT_NE(help.find("Hold Escape down for two seconds, or hold Ctrl+Q for one second"), std::string::npos)
        << "the help says how to quit";
    EXPECT_NE(page.find("Hold Escape down for two seconds, or hold Ctrl+Q for one second"), std::string::npos);
}

TEST(ManPage, ShowsTheTextAsWritten) {
    struct Case {
        const char* usage;
        const char* expected;
    };
    // In order: an option's argument turns italic; an option without one has no italic part; a
    // leading dot gets \& so that roff doesn't take the line for a request; a hyphen and a
    // backslash are escaped; NAME takes the words before the colon with a small first letter.
    const Case cases[] = {
        {"Usage: x\nA game: for all.\n  --size WxH   screen size\n",
         ".TP\n\\fB\\-\\-size\\fR \\fIWxH\\fR\nscreen size\n"},
        {"Usage: x\nA game.\n  --help       show this\n", ".TP\n\\fB\\-\\-help\\fR\nshow this\n"},
        {"Usage: x\nA game.\n\nNotes:\n  .starts with a dot\n", ".SH NOTES\n\\&.starts with a dot\n"},
        {"Usage: x\nA game.\n\nFiles:\n  ~/a-b\n      what a\\b is\n", ".TP\n~/a\\-b\nwhat a\\eb is\n"},
        {"Usage: x\nA touch game: short.\n", ".SH NAME\nlittlehands \\- a touch game\n"},
    };
    for (const Case& c : cases) {
        std::string page = ManPage(c.usage, "1");
        EXPECT_NE(page.find(c.expected), std::string::npos) << c.usage << "\n---\n" << page;
    }
}

}  // namespace
}  // namespace lh::test
