#pragma once
// The device's language as the environment names it, for front ends that have nothing better to ask.

#include <string>

namespace lh {

// The locale of messages from LC_ALL, LC_MESSAGES or LANG (the first that is set, as POSIX reads them),
// without its codeset and modifier: "nb_NO" for "nb_NO.UTF-8". "C" when none is set.
std::string LanguageFromEnvironment();

}  // namespace lh
