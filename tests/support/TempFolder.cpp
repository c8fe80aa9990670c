/*
 * Creates a uniquely named folder under the system's temporary directory and deletes it, contents
 * included, on destruction.
 */
#include "TempFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace lh::test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lh-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
}

}  // namespace lh::test
