#pragma once
// Rasterised pictures kept on disk between runs, so a second start at the same screen size reads its
// pictures instead of rasterising them again. An entry is keyed by the picture's SVG content and the size,
// part and pixel format it was made at; it is written whole under another name and then renamed, checked
// in full when read (a damaged or half-written entry is ignored, and written again once the picture is
// made), and the folder is kept under a size bound, the oldest entries going first.

#include <SDL_surface.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>

namespace lh {

class RasterCache {
public:
    static constexpr uintmax_t DefaultBytes = 64u << 20;

    // The game's folder of pictures in the user's cache folder ($XDG_CACHE_HOME, else ~/.cache); empty
    // when neither is known.
    static std::filesystem::path UserFolder();

    // Entries in `folder` (made when first written), at most `maxBytes` of them.
    explicit RasterCache(std::filesystem::path folder, uintmax_t maxBytes = DefaultBytes);

    // The key of a picture: its SVG and natural size, the size it is made at, the part of that size made
    // (all of it when empty) and the pixel format.
    static uint64_t KeyOf(const std::string& svg, float naturalWidth, float naturalHeight, int width, int height,
                          SDL_Rect part, Uint32 format);
    // Whether an entry of that key is there (it may still turn out damaged). The folder is looked at once,
    // at the first call; from then on the answer comes from that look and from what this cache wrote and
    // removed since, so asking costs the loop no call to the file system. Safe from any thread.
    bool Has(uint64_t key) const;
    // The picture of that key, width x height px in `format`; null when there is none or it is damaged.
    // The caller frees it. Safe from any thread.
    SDL_Surface* Load(uint64_t key, int width, int height, Uint32 format) const;
    // Keeps the picture under that key, replacing what was there. Safe from any thread; failures to write
    // only leave the entry out.
    void Store(uint64_t key, const SDL_Surface* picture);
    // Pictures read from the cache so far.
    uint64_t Loaded() const { return loaded; }

private:
    std::filesystem::path File(uint64_t key) const;
    // The key an entry's file is named after; none for a file of another kind.
    static std::optional<uint64_t> KeyOfFile(const std::filesystem::path& file);
    // Notes that the entry of `key` is there now, or gone.
    void Note(uint64_t key, bool there);
    // Removes the oldest entries while the folder holds more than the bound.
    void Trim();

    std::filesystem::path folder;
    uintmax_t maxBytes;
    std::mutex lock;
    uint64_t written = 0;  // entries written by this cache (under `lock`), to name their temporary files
    // The keys of the entries in the folder, once looked at (under `keysLock`, which no file call holds).
    mutable std::mutex keysLock;
    mutable bool listed = false;
    mutable std::unordered_set<uint64_t> keys;
    mutable std::atomic<uint64_t> loaded{0};
};

}  // namespace lh
