/*
 * Finds sprites and sounds by name in an asset source and checks their bytes before giving them an
 * id. A lookup first tries the store's name map; on a miss it reads the file, runs the format
 * checks and only then records the entry, so a refused file leaves the store unchanged and is read
 * again at the next request. Sprites need a usable size and a bounded path count, while sounds go
 * to the check for their extension. A refusal returns a default id and, if the caller passed a
 * string, puts the reason in it.
 */
#include "Assets.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "MusicScore.h"

namespace lh {

namespace {

// The number of attribute `name` (as a whole word, not "stroke-width") in an element's text, in px.
std::optional<float> Attribute(const std::string& element, const std::string& name) {
    // Each hit must follow white space and lead to an equals sign and a quote; otherwise the
    // search moves on one character. In `stroke-width="2" width="80"` the first hit follows a
    // hyphen, so the result is 80.
    for (size_t at = element.find(name); at != std::string::npos; at = element.find(name, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(element[at - 1]))) continue;
        size_t i = at + name.size();
        while (i < element.size() && std::isspace(static_cast<unsigned char>(element[i]))) ++i;
        if (i >= element.size() || element[i] != '=') continue;
        ++i;
        while (i < element.size() && std::isspace(static_cast<unsigned char>(element[i]))) ++i;
        if (i >= element.size() || (element[i] != '"' && element[i] != '\'')) continue;
        const char* text = element.c_str() + i + 1;
        char* end = nullptr;
        float v = std::strtof(text, &end);
        // strtof also accepts "inf" and "nan", hence the finite test. The first real attribute
        // decides: a bad value ends the search instead of trying a later match.
        if (end == text || !std::isfinite(v) || v <= 0 || v > MaxSvgSidePx) return std::nullopt;
        while (std::isspace(static_cast<unsigned char>(*end))) ++end;
        // A file cut off after the number ends here: nothing past the text is read.
        if (element.compare(static_cast<size_t>(end - element.c_str()), 2, "px") == 0) end += 2;
        // The closing quote must match the opening one and come right after the number, its spaces
        // and an optional px, so "100%" and "5em" give no size.
        if (*end != element[i]) return std::nullopt;
        return v;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::pair<float, float>> SvgSize(const std::string& svg) {
    auto open = svg.find("<svg");
    if (open == std::string::npos) return std::nullopt;
    auto close = svg.find('>', open);
    // Only the opening tag is searched, so the width of a shape inside the picture can't stand in
    // for a missing one. Without a closing bracket the rest of the text is taken.
    std::string head = svg.substr(open, close == std::string::npos ? std::string::npos : close - open);
    auto w = Attribute(head, "width"), h = Attribute(head, "height");
    if (!w || !h) return std::nullopt;
    return std::pair{*w, *h};
}

// Estimates the drawing cost without parsing the paths: one for every '<', closing tags included,
// plus one for every two numbers in d and points attributes. `<path d="M0 0 L10 5"/>` has one
// element and four numbers, which gives 3.
int SvgSegments(const std::string& svg) {
    // Every sprite is scanned at start, so the character classes are plain ASCII tests (what the C
    // library's are in the "C" locale the game runs in) rather than a library call a character.
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    auto number = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    long elements = 0, numbers = 0;
    for (size_t i = 0; i < svg.size(); ++i) {
        if (svg[i] == '<') {
            ++elements;
            continue;
        }
        // An attribute name is looked for only after white space, so the d at the end of "id" is
        // not taken for path data.
        if (!space(svg[i])) continue;
        size_t name = i + 1, end = name;
        while (end < svg.size() && letter(svg[end])) ++end;
        std::string_view attribute(svg.data() + name, end - name);
        if (attribute != "d" && attribute != "points") continue;
        while (end < svg.size() && space(svg[end])) ++end;
        if (end >= svg.size() || svg[end] != '=') continue;
        ++end;
        while (end < svg.size() && space(svg[end])) ++end;
        if (end >= svg.size() || (svg[end] != '"' && svg[end] != '\'')) continue;
        char quote = svg[end++];
        // A number starts where a digit or point follows anything else ("1.5e-3" counts once or twice,
        // near enough for a bound).
        bool in = false;
        for (; end < svg.size() && svg[end] != quote; ++end) {
            bool n = number(svg[end]);
            numbers += n && !in;
            in = n;
        }
        // Resumes at the closing quote, so path data is scanned once and the whole pass stays
        // linear in the file's length.
        i = end;
    }
    long segments = elements + numbers / 2;
    // Capped before the cast so that a huge count can't overflow int.
    return static_cast<int>(std::min<long>(segments, 1L << 30));
}

SpriteId SpriteStore::Find(const std::string& name, std::string* problem) {
    if (auto it = byName.find(name); it != byName.end()) return it->second;
    std::string path = "sprites/" + name + ".svg";
    auto bytes = source.Read(path);
    if (!bytes) {
        if (problem) *problem = path + ": " + source.Problem(path);
        return {};
    }
    auto size = SvgSize(*bytes);
    if (!size) {
        if (problem)
            *problem = path + " lacks a width and height above 0 and up to " +
                       std::to_string(static_cast<int>(MaxSvgSidePx)) + " px";
        return {};
    }
    if (int segments = SvgSegments(*bytes); segments > MaxSvgSegments) {
        if (problem)
            *problem = path + " is too complex to draw: about " + std::to_string(segments) +
                       " path segments, more than the " + std::to_string(MaxSvgSegments) + " a picture may have";
        return {};
    }
    // The id is the entry's index in infos, so entries must keep their places once handed out.
    SpriteId id{static_cast<uint32_t>(infos.size())};
    infos.push_back({name, path, size->first, size->second});
    byName.emplace(name, id);
    return id;
}

// Rereads the sizes of known sprites in place, so ids already given out stay valid. A file that
// can't be read or has no usable size keeps its previous one.
void SpriteStore::Refresh() {
    for (SpriteInfo& info : infos) {
        if (info.path.empty()) continue;
        auto bytes = source.Read(info.path);
        if (auto size = bytes ? SvgSize(*bytes) : std::nullopt) {
            info.widthPx = size->first;
            info.heightPx = size->second;
        }
    }
}

// Returns nothing for a playable file, otherwise the reason. It walks the RIFF chunks from byte
// 12, skipping unknown ones, and stops at the first data chunk.
std::optional<std::string> WavProblem(const std::string& wav) {
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(wav[at])) |
               static_cast<uint32_t>(static_cast<unsigned char>(wav[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(wav[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(wav[at + 3])) << 24;
    };
    auto u16 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(wav[at])) |
               static_cast<uint32_t>(static_cast<unsigned char>(wav[at + 1])) << 8;
    };
    if (wav.size() < 12 || wav.compare(0, 4, "RIFF") != 0 || wav.compare(8, 4, "WAVE") != 0)
        return "not a WAV file (no RIFF/WAVE header)";
    bool format = false;
    uint32_t blockAlign = 0;
    for (size_t at = 12; at + 8 <= wav.size();) {
        std::string id = wav.substr(at, 4);
        // Held in 64 bits so that adding a size near the 32-bit limit to the body's offset can't
        // wrap and slip past the bounds test.
        uint64_t size = u32(at + 4);
        size_t body = at + 8;
        if (body + size > wav.size()) return "the " + id + " chunk runs past the end of the file (cut short?)";
        if (id == "fmt ") {
            // The fields read below reach up to byte 15 of the body, so a shorter chunk must be
            // refused first.
            if (size < 16) return "a fmt chunk too short";
            uint32_t kind = u16(body), channels = u16(body + 2), rate = u32(body + 4), bits = u16(body + 14);
            blockAlign = u16(body + 12);
            constexpr uint32_t Pcm = 1, Float = 3, Extensible = 0xFFFE;
            if (kind != Pcm && kind != Float && kind != Extensible) return "not PCM sound (format " + std::to_string(kind) + ")";
            if (channels < 1 || channels > 8) return "a channel count of " + std::to_string(channels);
            if (rate < 1000 || rate > 384000) return "a sample rate of " + std::to_string(rate);
            if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return std::to_string(bits) + " bits a sample";
            // Stereo at 16 bits needs 2 * 16 / 8 = 4 bytes a block. With the channel and bit
            // ranges above, this also keeps blockAlign above zero for the remainder taken in the
            // data chunk.
            if (blockAlign != channels * bits / 8) return "a block size that does not match its channels and bits";
            format = true;
        } else if (id == "data") {
            if (!format) return "sound data before its fmt chunk";
            if (size == 0 || size % blockAlign != 0) return "sound data that is empty or not whole samples";
            return std::nullopt;
        }
        // RIFF chunks are padded to an even length that their size field leaves out: a body of 5
        // bytes advances by 6.
        at = body + size + (size & 1);
    }
    return format ? "no sound data (no data chunk)" : "no fmt chunk";
}

std::optional<std::string> OggProblem(const std::string& ogg) {
    // The first page of an Ogg Vorbis stream: the capture pattern, then the identification packet.
    constexpr size_t PageHeader = 27;
    if (ogg.size() < PageHeader || ogg.compare(0, 4, "OggS") != 0) return "not an Ogg file (no OggS page)";
    // Byte 26 holds the length of the segment table that follows the header. With one segment the
    // packet starts at 28, so the file needs at least 35 bytes.
    size_t segments = static_cast<unsigned char>(ogg[26]);
    size_t packet = PageHeader + segments;
    if (ogg.size() < packet + 7 || ogg.compare(packet, 7, "\x01vorbis") != 0)
        return "not Ogg Vorbis sound (no Vorbis header on its first page)";
    return std::nullopt;
}

namespace {

// Any extension other than .wav and .ogg is checked as a score.
std::optional<std::string> ClipProblem(std::string_view extension, const std::string& bytes) {
    if (extension == ".wav") return WavProblem(bytes);
    if (extension == ".ogg") return OggProblem(bytes);
    return synth::ScoreProblem(bytes);
}

}  // namespace

SoundId SoundStore::Find(const std::string& name, std::string* problem) {
    if (auto it = byName.find(name); it != byName.end()) return it->second;
    for (const char* extension : Extensions) {
        std::string path = "sounds/" + name + extension;
        auto bytes = source.Read(path);
        if (!bytes) {
            // A missing file passes the search on to the next extension, but one that exists and
            // can't be read ends it, so its problem is reported instead of being hidden by another
            // format. A file that fails its check below ends it too.
            if (!source.Exists(path)) continue;
            if (problem) *problem = path + ": " + source.Problem(path);
            return {};
        }
        if (auto wrong = ClipProblem(extension, *bytes)) {
            if (problem) *problem = path + " cannot be played: " + *wrong;
            return {};
        }
        // One id indexes both names and paths, so the two must grow together.
        SoundId id{static_cast<uint32_t>(names.size())};
        names.push_back(name);
        paths.push_back(std::move(path));
        byName.emplace(name, id);
        return id;
    }
    if (problem)
        *problem = "neither sounds/" + name + ".wav, sounds/" + name + ".ogg nor sounds/" + name + ".score exists";
    return {};
}

}  // namespace lh
