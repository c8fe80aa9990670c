#pragma once
// The device's language as the environment names it, for front ends that have nothing better to ask.

#include <string>

namespace lh {

// The locale of messages from LC_ALL, LC_MESSAGES or LANG (the first that is set, as POSIX reads them),
// without its codeset and modifier: "nb_NO" for "nb_NO.UTF-8". "C" when none is set.
std::string LanguageFromEnvironment();

// The first language a Linux desktop names in LANG and then LANGUAGE (a list split by colons), without
// codeset and modifier, "C" passed over: what SDL reports there as the preferred locale, read without
// loading it. Empty when neither names one.
std::string DesktopLanguageFromEnvironment();

}  // namespace lh
