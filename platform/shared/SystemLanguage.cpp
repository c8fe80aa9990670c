/*
 * Derives a locale name from the process environment.
 */
#include "SystemLanguage.h"

#include <cstdlib>

namespace lh {

std::string LanguageFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty string counts as unset, so the next is tried.
        if (!value || !*value) continue;
        std::string name = value;
        name = name.substr(0, name.find_first_of(".@"));
        return name.empty() ? "C" : name;
    }
    return "C";
}

}  // namespace lh
