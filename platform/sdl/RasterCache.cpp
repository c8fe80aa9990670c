/*
 * Turns a picture's drawing parameters into a 64-bit key, the key into a file name, and moves
 * pixels between SDL surfaces and those files. Store packs the rows, writes header and pixels,
 * then calls Note and Trim; Load goes the other way and hands out a surface only after header,
 * length and checksum all agree. Has answers from a set of keys that it fills from the folder once
 * and that Note keeps current. Two mutexes divide the shared state: one covers the write counter
 * and trimming, the other the key set.
 */
#include "RasterCache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace lh {

namespace {
constexpr char Magic[8] = {'L', 'H', 'R', 'A', 'S', 'T', '1', '\n'};
constexpr const char* Suffix = ".raster";
// When the folder is over its bound, entries go until it holds at most this share of it.
constexpr double TrimTo = 0.75;

// Written and read as raw memory, so the layout is the file format: 8 + 8 + 4 * 4 + 8 = 40 bytes.
// `reserved` fills the gap that would otherwise be padding before the 8-byte checksum.
struct Header {
    char magic[8];
    uint64_t key;
    uint32_t width, height, format, reserved;
    uint64_t checksum;
};

// FNV-1a over bytes, for the key.
uint64_t Mix(uint64_t hash, const void* data, size_t size) {
    // The running hash comes in as an argument, so calls can be chained over several pieces of
    // data.
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    return hash;
}

// A checksum of the pixels a word at a time: a damaged or short entry reads as another sum.
uint64_t Checksum(const unsigned char* data, size_t size) {
    uint64_t hash = 0xcbf29ce484222325ull;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, data + i, 8);
        hash = (hash ^ word) * 0x100000001b3ull;
        // Multiplying carries changes only towards higher bits; the shift brings them back down.
        // Bytes left after the last whole word go through Mix: 20 bytes make two words and a tail
        // of 4.
        hash ^= hash >> 29;
    }
    return Mix(hash, data + i, size - i);
}
}  // namespace

std::filesystem::path RasterCache::UserFolder() {
    // An XDG folder counts only when it is absolute: a relative one would depend on where the game started.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "littlehands" / "rasters";
    const char* home = std::getenv("HOME");
    if (home && *home && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / ".cache" / "littlehands" / "rasters";
    return {};
}

RasterCache::RasterCache(std::filesystem::path folder, uintmax_t maxBytes)
    : folder(std::move(folder)), maxBytes(maxBytes) {}

uint64_t RasterCache::KeyOf(const std::string& svg, float naturalWidth, float naturalHeight, int width, int height,
                            SDL_Rect part, Uint32 format) {
    // Each value's raw bytes enter the hash in a fixed order. Changing the order, a type or the
    // set of values changes the keys, and entries already on disk are no longer found.
    uint64_t hash = Mix(0xcbf29ce484222325ull, svg.data(), svg.size());
    const float natural[] = {naturalWidth, naturalHeight};
    const int sizes[] = {width, height, part.x, part.y, part.w, part.h, static_cast<int>(format)};
    hash = Mix(hash, natural, sizeof natural);
    return Mix(hash, sizes, sizeof sizes);
}

std::filesystem::path RasterCache::File(uint64_t key) const {
    char name[32];
    // Zero-padded to 16 lower-case digits, the form KeyOfFile insists on: key 255 becomes
    // 00000000000000ff.raster.
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(key));
    return folder / (std::string(name) + Suffix);
}

bool RasterCache::Has(uint64_t key) const {
    std::lock_guard hold(keysLock);
    if (!listed) {
        // Set before the walk, so a folder that is absent or cannot be read is not tried again on
        // later calls.
        listed = true;
        std::error_code error;
        for (auto it = std::filesystem::directory_iterator(folder, error);
             !error && it != std::filesystem::directory_iterator(); it.increment(error))
            if (auto named = KeyOfFile(it->path())) keys.insert(*named);
    }
    return keys.count(key) != 0;
}

std::optional<uint64_t> RasterCache::KeyOfFile(const std::filesystem::path& file) {
    if (file.extension() != Suffix) return std::nullopt;
    const std::string stem = file.stem().string();
    // With exactly 16 hex digits the value fits 64 bits, so stoull below cannot throw.
    if (stem.size() != 16 || stem.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
    return std::stoull(stem, nullptr, 16);
}

void RasterCache::Note(uint64_t key, bool there) {
    std::lock_guard hold(keysLock);
    if (there)
        keys.insert(key);
    else
        keys.erase(key);
}

SDL_Surface* RasterCache::Load(uint64_t key, int width, int height, Uint32 format) const {
    if (width <= 0 || height <= 0) return nullptr;
    std::ifstream in(File(key), std::ios::binary);
    if (!in) return nullptr;
    Header header{};
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // The header is compared with what the caller wants before anything is allocated, and the
    // sizes used below are the caller's, so a damaged header cannot cause a huge allocation.
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) ||
        std::memcmp(header.magic, Magic, sizeof Magic) != 0 || header.key != key ||
        header.width != static_cast<uint32_t>(width) || header.height != static_cast<uint32_t>(height) ||
        header.format != format)
        return nullptr;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    if (!picture) return nullptr;
    std::vector<unsigned char> pixels(bytes);
    // The entry must end where its pixels do: anything more is not one this cache wrote.
    const bool read =
        static_cast<bool>(in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(bytes))) &&
        in.peek() == std::char_traits<char>::eof();
    if (!read || Checksum(pixels.data(), bytes) != header.checksum) {
        SDL_FreeSurface(picture);
        return nullptr;
    }
    // The file's rows are packed while the surface's pitch may be wider, hence a copy per row.
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<unsigned char*>(picture->pixels) + static_cast<size_t>(y) * picture->pitch,
                    pixels.data() + static_cast<size_t>(y) * row, row);
    ++loaded;
    return picture;
}

void RasterCache::Store(uint64_t key, const SDL_Surface* picture) {
    // Rows are stored as width * 4 bytes, so other pixel sizes are turned away. An empty folder,
    // as UserFolder gives when it finds none, turns storing off.
    if (!picture || picture->format->BytesPerPixel != 4 || folder.empty()) return;
    const size_t row = static_cast<size_t>(picture->w) * 4;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(picture->h));
    for (int y = 0; y < picture->h; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * row,
                    static_cast<const unsigned char*>(picture->pixels) + static_cast<size_t>(y) * picture->pitch, row);
    Header header{};
    std::memcpy(header.magic, Magic, sizeof Magic);
    header.key = key;
    header.width = static_cast<uint32_t>(picture->w);
    header.height = static_cast<uint32_t>(picture->h);
    header.format = picture->format->format;
    header.checksum = Checksum(pixels.data(), pixels.size());

    std::error_code error;
    std::filesystem::create_directories(folder, error);
    uint64_t number;
    {
        // Held only for the counter: threads can write their files side by side, and Trim takes
        // this same non-recursive mutex later.
        std::lock_guard hold(lock);
        number = ++written;
    }
    // Written under a name of this process's own, then renamed over the entry: a reader sees the old
    // entry or the new one, whole, never a half-written one.
    const std::filesystem::path file = File(key);
#ifndef _WIN32
    const long process = static_cast<long>(getpid());
#else
    const long process = 0;
#endif
    std::filesystem::path temporary = file;
    temporary += ".tmp." + std::to_string(process) + "." + std::to_string(number);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
        // Closing flushes what is still buffered, so a full disk shows up in the test below.
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, error);
            return;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return;
    }
    // Noted only once the rename has succeeded, and before Trim, which may remove this very entry
    // and note it gone.
    Note(key, true);
    Trim();
}

void RasterCache::Trim() {
    // Held throughout, with Note taking `keysLock` inside it; code that took the two in the
    // opposite order could deadlock.
    std::lock_guard hold(lock);
    std::error_code error;
    struct Entry {
        std::filesystem::file_time_type written;
        uintmax_t size;
        std::filesystem::path path;
    };
    std::vector<Entry> entries;
    uintmax_t total = 0;
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        // Temporary files end in their number, not the suffix, so another thread's unfinished
        // write is left alone.
        if (it->path().extension() != Suffix) continue;
        std::error_code each;
        const uintmax_t size = it->file_size(each);
        const auto time = it->last_write_time(each);
        if (each) continue;
        entries.push_back({time, size, it->path()});
        total += size;
    }
    if (total <= maxBytes) return;
    // Age is the time of writing; Load does not refresh it, so a much-read entry goes as early as
    // any other.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.written < b.written; });
    for (const Entry& e : entries) {
        // Stopping below the bound spares the next stores from trimming again: with the default 64
        // MiB, removal starts above 64 and ends at 48 or less.
        if (total <= static_cast<uintmax_t>(TrimTo * static_cast<double>(maxBytes))) break;
        if (!std::filesystem::remove(e.path, error)) continue;
        total -= e.size;
        if (auto key = KeyOfFile(e.path)) Note(*key, false);
    }
}

}  // namespace lh
