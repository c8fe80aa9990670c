#pragma once
// Notices an author's edits in an assets folder (--watch): a file added, removed or written since the
// last look, anywhere below the folder (scenes, templates, includes, pictures, the catalogue).

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace lh {

class AssetWatcher {
public:
    // Takes the folder's state as it is now.
    explicit AssetWatcher(std::filesystem::path root);
    // True once when the folder's files differ from the last look (which this call then becomes).
    bool Changed();

private:
    struct Stamp {
        std::filesystem::file_time_type written;
        std::uintmax_t size;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::string, Stamp> Look() const;
    std::filesystem::path root;
    std::map<std::string, Stamp> seen;
};

}  // namespace lh
