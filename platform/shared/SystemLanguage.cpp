/*
 * Picks a language from the environment, cutting each locale name at its first dot or at sign.
 */
#include "SystemLanguage.h"

#include <algorithm>
#include <cstdlib>

namespace lh {

std::string LanguageFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string name = value;
        name = name.substr(0, name.find_first_of(".@"));
        // The first set variable decides, even if nothing is left after the cut: LC_ALL=".UTF-8"
        // gives "C" and LANG is not read.
        return name.empty() ? "C" : name;
    }
    return "C";
}

std::string DesktopLanguageFromEnvironment() {
    const char* lang = std::getenv("LANG");
    std::string list = lang ? lang : "";
    if (const char* more = std::getenv("LANGUAGE"); more && *more) list += std::string(":") + more;
    for (size_t at = 0; at <= list.size();) {
        // The last entry has no colon after it, so it ends at the list's size; the next start,
        // size + 1, ends the loop.
        const size_t end = std::min(list.find(':', at), list.size());
        std::string entry = list.substr(at, end - at);
        entry = entry.substr(0, entry.find_first_of(".@"));
        if (!entry.empty() && entry != "C") return entry;
        at = end + 1;
    }
    return "";
}

}  // namespace lh
