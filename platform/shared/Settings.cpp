/*
 * Turns the text of the settings into a map of strings and back. Parse goes line by line, splits
 * each at its first '=' and checks the value against the table of known keys before storing it;
 * one bad line refuses the whole text. Flag and Names read meaning out of the stored strings,
 * SetFlag and SetNames put it back, and Format writes the map out in the form Parse reads.
 */
#include "Settings.h"

#include <algorithm>
#include <cassert>
#include <sstream>

namespace lh {

namespace {

enum class Kind { Flag, Names };

struct KnownKey {
    const char* key;
    Kind kind;
};
// The keys the game reads, with the kind of value each holds. A new setting adds its line here.
constexpr KnownKey KnownKeys[] = {
    {Settings::Mute, Kind::Flag},
    {Settings::Won, Kind::Names},
};

constexpr const char* Yes = "yes";
constexpr const char* No = "no";
// A line longer than this is not something the game wrote.
constexpr size_t LongestLine = 4096;
constexpr const char* Header =
    "# Little Hands settings, kept by the game. One \"key = value\" a line; a flag is yes or no.\n";

bool KeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
}

bool NameCharacter(char c) {
    // The cast keeps bytes from 0x80 up, as in UTF-8 names, from counting as negative and failing
    // the test where char is signed.
    return static_cast<unsigned char>(c) > ' ' && c != '=' && c != '#' && c != 0x7f;
}

// Drops '\r' at the back, so a file with CRLF line ends parses like any other.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Empty when the value fits the key's kind, else what was expected.
std::string Check(const std::string& key, const std::string& value) {
    for (const KnownKey& known : KnownKeys) {
        if (key != known.key) continue;
        if (known.kind == Kind::Flag && value != Yes && value != No) return "yes or no";
        if (known.kind == Kind::Names)
            for (char c : value)
                if (c != ' ' && !NameCharacter(c)) return "names parted by spaces";
    }
    // Unknown keys get this check alone: their values may say anything but hold no control
    // characters, tabs included.
    for (char c : value)
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7f) return "printable text";
    return {};
}

}  // namespace

std::optional<Settings> Settings::Parse(std::string_view text, std::string& error) {
    Settings settings;
    int number = 0;
    while (!text.empty()) {
        ++number;
        size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        // Without a final newline the rest is the last line, and the emptied text ends the loop.
        // With one, "a = 1\n" leaves nothing over, so no extra line is counted.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(number) + ": " + what;
            return std::nullopt;
        };
        if (raw.size() > LongestLine) return fail("longer than " + std::to_string(LongestLine) + " characters");
        std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        // Later '=' signs stay in the value: "x = a=b" gives the key "x" and the value "a=b".
        size_t equals = line.find('=');
        if (equals == std::string_view::npos) return fail("expected \"key = value\"");
        std::string key(Trim(line.substr(0, equals)));
        std::string value(Trim(line.substr(equals + 1)));
        if (key.empty()) return fail("no key before '='");
        for (char c : key)
            if (!KeyCharacter(c)) return fail("the key \"" + key + "\" has a character other than a-z, 0-9, _ - .");
        if (settings.values.count(key)) return fail("\"" + key + "\" is given twice");
        if (std::string expected = Check(key, value); !expected.empty())
            return fail("\"" + key + "\" needs " + expected + ", got \"" + value + "\"");
        settings.values.emplace(std::move(key), std::move(value));
    }
    return settings;
}

std::string Settings::Format() const {
    std::string text = Header;
    // The map is sorted by key, so equal settings give equal text.
    for (auto& [key, value] : values) text += key + " = " + value + "\n";
    return text;
}

std::optional<std::string> Settings::Get(const std::string& key) const {
    auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

bool Settings::Flag(const std::string& key, bool fallback) const {
    auto value = Get(key);
    // A stored value other than "yes" reads as off; the fallback serves only an absent key.
    return value ? *value == Yes : fallback;
}

void Settings::SetFlag(const std::string& key, bool on) {
    values[key] = on ? Yes : No;
}

std::vector<std::string> Settings::Names(const std::string& key) const {
    std::vector<std::string> names;
    // Reading with >> skips runs of spaces, and an absent key or an empty value gives no names.
    std::istringstream in(Get(key).value_or(""));
    for (std::string name; in >> name;) names.push_back(name);
    return names;
}

bool Settings::IsName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), NameCharacter);
}

void Settings::SetNames(const std::string& key, const std::vector<std::string>& names) {
    std::string value;
    for (auto& name : names) {
        assert(!name.empty() && "a name in the settings cannot be empty");
        // Asserts are gone in a build with NDEBUG, so callers test names with IsName first: "a b"
        // would come back from Names as two.
        for ([[maybe_unused]] char c : name) assert(NameCharacter(c) && "a name in the settings is one word");
        value += (value.empty() ? "" : " ") + name;
    }
    values[key] = value;
}

}  // namespace lh
