#include "Assets.h"

#include <cstdlib>
#include <regex>

namespace lh {

std::optional<std::pair<float, float>> SvgSize(const std::string& svg) {
    auto open = svg.find("<svg");
    if (open == std::string::npos) return std::nullopt;
    auto close = svg.find('>', open);
    std::string head = svg.substr(open, close == std::string::npos ? std::string::npos : close - open);
    auto attribute = [&](const char* name) -> std::optional<float> {
        std::regex re(std::string("\\s") + name + "\\s*=\\s*[\"']\\s*([0-9.]+)\\s*(px)?\\s*[\"']");
        std::smatch m;
        if (!std::regex_search(head, m, re)) return std::nullopt;
        float v = std::strtof(m[1].str().c_str(), nullptr);
        return v > 0 ? std::optional<float>(v) : std::nullopt;
    };
    auto w = attribute("width"), h = attribute("height");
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
