#pragma once
// The manual page, made from the text of --help so that the two never disagree.

#include <string>

namespace lh {

// `usage` (UsageText's layout: a usage line, a line saying what the game is, the option lines, then
// sections headed "Title:") as a manual page of section 6 in roff.
std::string ManPage(const std::string& usage, const std::string& version);

}  // namespace lh
