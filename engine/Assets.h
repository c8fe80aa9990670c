#pragma once
// Sprites, sounds and the byte source they come from. The engine reads files only through AssetSource.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace lh {

// Where content comes from: a folder on disk in the game, a map of strings in some tests.
class AssetSource {
public:
    virtual ~AssetSource() = default;
    // The file's bytes, or nothing when it does not exist or cannot be used (then Problem says why).
    // Paths are relative, like "scenes/MainMenu.json".
    virtual std::optional<std::string> Read(const std::string& path) const = 0;
    // Whether something by that name is there (a file, or what stands in its place and Problem names).
    virtual bool Exists(const std::string& path) const = 0;
    // Why Read gives nothing for `path`, in a few words for a message after the file's name: "the file
    // is missing", or for a disk, "the file cannot be read (Permission denied)" and the like.
    virtual std::string Problem(const std::string& path) const {
        return Exists(path) ? "the file cannot be read" : "the file is missing";
    }
    // File names (without folder and extension) in `folder` that end in `extension`, sorted.
    virtual std::vector<std::string> List(const std::string& folder, const std::string& extension) const = 0;
    // Like List, and the files of every subfolder too, as paths below `folder` without the extension
    // ("Cat", "level04/Cat"), sorted.
    virtual std::vector<std::string> ListTree(const std::string& folder, const std::string& extension) const = 0;
    // The path as a person should see it in a message.
    virtual std::string Describe(const std::string& path) const { return path; }
};

struct SpriteId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const SpriteId&) const = default;
};

struct SoundId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const SoundId&) const = default;
};

struct SpriteInfo {
    std::string name;
    std::string path;  // relative to the asset source, e.g. "sprites/finger.svg"
    float widthPx = 0, heightPx = 0;
    // Size in world units at scale 1: a hundred pixels of the picture make one unit.
    float Width() const { return widthPx / 100.0f; }
    float Height() const { return heightPx / 100.0f; }
};

// The longest side an SVG may declare, in px: 82 world units, far past the 17.8 of a screen's width.
constexpr float MaxSvgSidePx = 8192;

// Reads the width and height attributes of an SVG's root element, in px; nothing when absent, not a
// number, or outside 0 < side <= MaxSvgSidePx.
std::optional<std::pair<float, float>> SvgSize(const std::string& svg);

// The most path segments a picture may have: drawing time grows with them, and 10000 (twelve times the
// richest picture the game ships) still draws a full screen in a small part of a scene switch.
constexpr int MaxSvgSegments = 10000;

// About how many path segments drawing the SVG takes: one for each element, and one for each pair of
// numbers in a path's "d" or a polygon's "points". Linear in the text's length.
int SvgSegments(const std::string& svg);

// Sprites by name ("finger" is sprites/finger.svg), looked up once and then referred to by id.
class SpriteStore {
public:
    explicit SpriteStore(const AssetSource& source) : source(source) { infos.emplace_back(); }
    // The sprite's id, or an empty id when the file is missing, unreadable, has no size or is more
    // complex than MaxSvgSegments; then
    // `problem` (if given) says which, naming the file.
    SpriteId Find(const std::string& name, std::string* problem = nullptr);
    const SpriteInfo& Info(SpriteId id) const { return infos[id.value < infos.size() ? id.value : 0]; }
    const std::vector<SpriteInfo>& All() const { return infos; }
    // Reads the sizes of every sprite found so far again (after an author's edit); ids stay as they are,
    // and a sprite whose file is gone or has no size keeps its last size.
    void Refresh();

private:
    const AssetSource& source;
    std::vector<SpriteInfo> infos;
    std::unordered_map<std::string, SpriteId> byName;
};

// What is wrong with a WAV file's bytes, in a few words; nothing when it is a whole PCM (or float) WAV
// whose sound data is all there.
std::optional<std::string> WavProblem(const std::string& wav);
// What is wrong with an Ogg Vorbis file's bytes, in a few words; nothing when it begins as one.
std::optional<std::string> OggProblem(const std::string& ogg);

// Sound clips by name: "click" is sounds/click.wav, or sounds/click.ogg (Ogg Vorbis, for long clips), or
// sounds/click.score (a score the front end plays by making its music as it goes).
class SoundStore {
public:
    static constexpr std::array<const char*, 3> Extensions{".wav", ".ogg", ".score"};

    explicit SoundStore(const AssetSource& source) : source(source) {
        names.emplace_back();
        paths.emplace_back();
    }
    // The clip's id, or an empty id when the file is missing or damaged; then `problem` (if given) says
    // which, naming the file. Each file is read and checked once.
    SoundId Find(const std::string& name, std::string* problem = nullptr);
    const std::string& Name(SoundId id) const { return names[id.value < names.size() ? id.value : 0]; }
    // The clip's file in the assets; empty for an empty id.
    const std::string& Path(SoundId id) const { return paths[id.value < paths.size() ? id.value : 0]; }
    size_t Count() const { return names.size(); }

private:
    const AssetSource& source;
    std::vector<std::string> names, paths;
    std::unordered_map<std::string, SoundId> byName;
};

}  // namespace lh
