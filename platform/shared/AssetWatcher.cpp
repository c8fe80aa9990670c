#include "AssetWatcher.h"

#include <system_error>

namespace lh {

AssetWatcher::AssetWatcher(std::filesystem::path r) : root(std::move(r)), seen(Look()) {}

bool AssetWatcher::Changed() {
    std::map<std::string, Stamp> now = Look();
    if (now == seen) return false;
    seen = std::move(now);
    return true;
}

// A file that goes away while it is looked at counts as gone; a folder that cannot be read, as empty.
std::map<std::string, AssetWatcher::Stamp> AssetWatcher::Look() const {
    std::map<std::string, Stamp> files;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError)) continue;
        Stamp stamp{it->last_write_time(fileError), it->file_size(fileError)};
        if (!fileError) files[it->path().lexically_relative(root).generic_string()] = stamp;
    }
    return files;
}

}  // namespace lh
