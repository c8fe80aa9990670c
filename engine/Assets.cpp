#include "Assets.h"

#include <cstdlib>
#include <cctype>
#include <string_view>

namespace lh {

namespace {

// The number of attribute `name` (as a whole word, not "stroke-width") in an element's text, in px.
std::optional<float> Attribute(const std::string& element, const std::string& name) {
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
        if (end == text || v <= 0) return std::nullopt;
        while (std::isspace(static_cast<unsigned char>(*end))) ++end;
        if (std::string_view(end, 2) == "px") end += 2;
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
    std::string head = svg.substr(open, close == std::string::npos ? std::string::npos : close - open);
    auto w = Attribute(head, "width"), h = Attribute(head, "height");
    if (!w || !h) return std::nullopt;
    return std::pair{*w, *h};
}

SpriteId SpriteStore::Find(const std::string& name) {
    if (auto it = byName.find(name); it != byName.end()) return it->second;
    std::string path = "sprites/" + name + ".svg";
    auto bytes = source.Read(path);
    if (!bytes) return {};
    auto size = SvgSize(*bytes);
    if (!size) return {};
    SpriteId id{static_cast<uint32_t>(infos.size())};
    infos.push_back({name, path, size->first, size->second});
    byName.emplace(name, id);
    return id;
}

SoundId SoundStore::Find(const std::string& name) {
    if (auto it = byName.find(name); it != byName.end()) return it->second;
    if (!source.Exists("sounds/" + name + ".wav")) return {};
    SoundId id{static_cast<uint32_t>(names.size())};
    names.push_back(name);
    byName.emplace(name, id);
    return id;
}

}  // namespace lh
