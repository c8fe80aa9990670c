// Pictures kept on disk between runs: read back as they were written, a damaged or half-written entry
// ignored and written again, the folder kept under its bound, and the rasteriser reading what it holds.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "RasterCache.h"
#include "SvgRasteriser.h"

namespace lh::test {

namespace {

constexpr Uint32 Format = SDL_PIXELFORMAT_ARGB8888;

// Neighbouring pixels differ, by 7 across and 131 down, so a shifted row or column shows up in a
// comparison. The pitch is in bytes and is divided by 4 to index 32-bit pixels. The caller frees
// the surface.
SDL_Surface* Gradient(int width, int height, Uint32 seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, Format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                seed * 2654435761u + static_cast<Uint32>(x * 7 + y * 131);
    return s;
}

// A null surface compares as different, so a failed load fails the expectation instead of crashing
// the test. Only the w * 4 bytes of each row that hold pixels are compared, since the padding up
// to the pitch has no defined content. Both surfaces must have 4 bytes a pixel.
bool SamePixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch, static_cast<size_t>(a->w) * 4) != 0)
            return false;
    return true;
}

// Lists whatever is in the folder, in no particular order, so stray temporary files are counted
// too. The folder must exist, or the iterator throws.
std::vector<std::filesystem::path> Entries(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    for (auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path());
    return out;
}

}  // namespace

TEST(RasterCache, APictureComesBackAsItWasKeptAndADamagedEntryIsIgnoredThenWrittenAgain) {
    TempFolder temp;
    const std::filesystem::path folder = temp.File("rasters");
    RasterCache cache(folder);
    SDL_Surface* picture = Gradient(37, 23, 1);
    // The part covers the whole 37 x 23 picture. Load is given the size and format again beside
    // the key, which lets the checks below ask for the same key with a size or format that does
    // not fit.
    const uint64_t key = RasterCache::KeyOf("<svg/>", 10, 10, 37, 23, {0, 0, 37, 23}, Format);
    EXPECT_FALSE(cache.Has(key));
    EXPECT_EQ(cache.Load(key, 37, 23, Format), nullptr);
    cache.Store(key, picture);
    ASSERT_TRUE(cache.Has(key));
    SDL_Surface* back = cache.Load(key, 37, 23, Format);
    EXPECT_TRUE(SamePixels(back, picture));
    SDL_FreeSurface(back);
    // Asked at another size or format, it is not the picture asked for.
    EXPECT_EQ(cache.Load(key, 36, 23, Format), nullptr);
    EXPECT_EQ(cache.Load(key, 37, 23, SDL_PIXELFORMAT_ABGR8888), nullptr);

    const std::vector<std::filesystem::path> files = Entries(folder);
    ASSERT_EQ(files.size(), 1u) << "no temporary file is left behind";
    const std::filesystem::path file = files[0];
    // The length of an intact entry. The damages below use it to find their place, and rely on
    // each Store writing the same path again.
    const uintmax_t size = std::filesystem::file_size(file);
    const struct Damage {
        const char* what;
        void (*apply)(const std::filesystem::path&, uintmax_t);
    } damages[] = {
        {"a pixel changed",
         [](const std::filesystem::path& f, uintmax_t s) {
             // Opening for both reading and writing keeps the existing content; an output stream
             // alone would truncate the file.
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             // The length stays as it was, so only a check of the content can notice this damage.
             io.seekp(static_cast<std::streamoff>(s - 5));
             io.put('\x5a');
         }},
        {"cut short, as a write cut off",
         [](const std::filesystem::path& f, uintmax_t s) { std::filesystem::resize_file(f, s - 100); }},
        {"longer than its pixels", [](const std::filesystem::path& f,
                                      uintmax_t) { std::ofstream(f, std::ios::app | std::ios::binary) << "more"; }},
        {"empty", [](const std::filesystem::path& f, uintmax_t) { std::filesystem::resize_file(f, 0); }},
        {"another file's header",
         [](const std::filesystem::path& f, uintmax_t) {
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.put('X');
         }},
    };
    for (const Damage& d : damages) {
        // Starts each case from a whole entry, so the damages do not add up.
        cache.Store(key, picture);
        d.apply(file, size);
        // The damaged entry must give no picture at all, not a partly right one. The Store after
        // it then shows that a bad file does not block its own replacement.
        EXPECT_EQ(cache.Load(key, 37, 23, Format), nullptr) << d.what;
        cache.Store(key, picture);
        SDL_Surface* again = cache.Load(key, 37, 23, Format);
        EXPECT_TRUE(SamePixels(again, picture)) << d.what << ": written again";
        SDL_FreeSurface(again);
    }
    SDL_FreeSurface(picture);
}

TEST(RasterCache, TheFolderStaysUnderItsBoundTheOldestEntriesGoingFirst) {
    TempFolder temp;
    const std::filesystem::path folder = temp.File("rasters");
    // 64 * 64 * 4 = 16384 bytes of pixels and 40 more make 16424, so the bound passed below is
    // 164240 bytes.
    const uintmax_t entry = 64 * 64 * 4 + 40;
    RasterCache cache(folder, 10 * entry);
    SDL_Surface* picture = Gradient(64, 64, 2);
    // Thirty pictures are about three times what fits, so entries must be dropped along the way.
    // The total is measured after every Store, as a folder trimmed only at the end would also pass
    // a single final check. Keys run from 1 to 30.
    for (int i = 0; i < 30; ++i) {
        cache.Store(static_cast<uint64_t>(i) + 1, picture);
        uintmax_t total = 0;
        for (auto& f : Entries(folder)) total += std::filesystem::file_size(f);
        EXPECT_LE(total, 10 * entry) << "after " << i + 1;
    }
    EXPECT_TRUE(cache.Has(30)) << "the newest stays";
    EXPECT_FALSE(cache.Has(1)) << "the oldest went";
    SDL_FreeSurface(picture);
}

// A second rasteriser on the same cache reads the pictures the first made (a second start), whole or in
// part, to the pixel; a picture of other content or size is rasterised.
TEST(RasterCache, TheRasteriserReadsWhatAnEarlierRunMade) {
    TempFolder temp;
    RasterCache cache(temp.File("rasters"));
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"60\"><rect width=\"100\" height=\"60\" "
        "fill=\"#3080f0\"/><circle cx=\"40\" cy=\"30\" r=\"25\" fill=\"#f08030\" opacity=\"0.7\"/></svg>";
    // One picture taken whole and one cut from a larger size: the part spans x 100 to 1000 and y
    // 50 to 650, inside 1200 x 720.
    const struct Asked {
        int width, height;
        SDL_Rect part;
    } asked[] = {{300, 180, SvgRasteriser::Whole}, {1200, 720, {100, 50, 900, 600}}};
    for (const Asked& a : asked) {
        SvgRasteriser first;
        first.UseCache(&cache);
        SDL_Surface* made = first.Take(first.Start(svg, 100, 60, a.width, a.height, Format, a.part));
        ASSERT_NE(made, nullptr);
        // Read after the first rasteriser is done, so the difference below counts only what the
        // second one loads.
        const uint64_t loadedBefore = cache.Loaded();
        // A new rasteriser has nothing from the first but the shared cache. The count going up by
        // one shows that its picture was read and not drawn again, which equal pixels alone could
        // not tell.
        SvgRasteriser second;
        second.UseCache(&cache);
        SDL_Surface* read = second.Take(second.Start(svg, 100, 60, a.width, a.height, Format, a.part));
        EXPECT_EQ(cache.Loaded(), loadedBefore + 1) << a.width;
        EXPECT_TRUE(SamePixels(read, made)) << a.width;
        SDL_FreeSurface(read);
        SDL_FreeSurface(made);
    }
    const uint64_t loaded = cache.Loaded();
    SvgRasteriser other;
    other.UseCache(&cache);
    // One pixel wider, then one space more in the text: each near miss must be drawn anew and
    // leave the count alone. The 301 wide picture is also the entry looked up further down.
    SDL_FreeSurface(other.Take(other.Start(svg, 100, 60, 301, 180, Format)));
    SDL_FreeSurface(other.Take(other.Start(svg + " ", 100, 60, 300, 180, Format)));
    EXPECT_EQ(cache.Loaded(), loaded);

    // The next start opens the folder afresh: it finds what this one wrote, and an entry removed behind
    // its back after it looked is made again and kept.
    RasterCache next(temp.File("rasters"));
    SvgRasteriser again;
    again.UseCache(&next);
    SDL_Surface* first = again.Take(again.Start(svg, 100, 60, 300, 180, Format));
    // The count belongs to the cache object and starts from zero here, so this one load came from
    // a file written through the earlier cache.
    EXPECT_EQ(next.Loaded(), 1u);
    // The picture was asked for without a part, and its key is the one for the full rectangle, 0,
    // 0, 301, 180.
    const uint64_t key = RasterCache::KeyOf(svg, 100, 60, 301, 180, {0, 0, 301, 180}, Format);
    // Must come before the files are removed: the cache has then seen the entry, and the request
    // below meets a file that vanished since.
    ASSERT_TRUE(next.Has(key));
    // Entries gathers all paths before the first removal, so the folder is not changed while it is
    // being walked.
    for (auto& f : Entries(temp.File("rasters"))) std::filesystem::remove(f);
    SDL_Surface* remade = again.Take(again.Start(svg, 100, 60, 301, 180, Format));
    ASSERT_NE(remade, nullptr);
    // Still the single load from before, so the remade picture was drawn and not read.
    EXPECT_EQ(next.Loaded(), 1u);
    EXPECT_EQ(Entries(temp.File("rasters")).size(), 1u) << "written again";
    // The 300 wide file is gone too, so this picture cannot come from disk and serves as a newly
    // drawn reference for the one loaded earlier.
    SDL_Surface* fresh = other.Take(other.Start(svg, 100, 60, 300, 180, Format));
    EXPECT_TRUE(SamePixels(first, fresh));
    SDL_FreeSurface(fresh);
    SDL_FreeSurface(remade);
    SDL_FreeSurface(first);
}

}  // namespace lh::test
