#pragma once
// What a parent set, kept between runs: named values, written as one "key = value" a line.
//
// The text is plain so that a parent can read it and a later version can add keys without breaking an
// older one: keys the game does not know are kept as they are and written back; keys it knows are
// checked for their kind of value. A flag is "yes" or "no"; a list of names (such as won levels) is
// names parted by spaces. Lines starting with '#' and empty lines are comments.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

class Settings {
public:
    // The music is muted (the mute button's state).
    static constexpr const char* Mute = "mute";
    // The levels the child has won, by scene name (their level-select buttons carry a sticker).
    static constexpr const char* Won = "won";

    // The file's text; nothing, with the line and what is wrong in `error`, when it is damaged (a
    // line that is not "key = value", a key given twice, a known key with the wrong kind of value).
    static std::optional<Settings> Parse(std::string_view text, std::string& error);
    // The text to write: a comment saying what the file is, then the values by key.
    std::string Format() const;

    bool Empty() const { return values.empty(); }
    std::optional<std::string> Get(const std::string& key) const;
    // A flag's value, or `fallback` when it is not set.
    bool Flag(const std::string& key, bool fallback) const;
    void SetFlag(const std::string& key, bool on);
    // A list of names (none when not set).
    std::vector<std::string> Names(const std::string& key) const;
    // Names must be non-empty and free of spaces, '=', '#' and control characters (see IsName).
    static bool IsName(std::string_view name);
    void SetNames(const std::string& key, const std::vector<std::string>& names);
    bool operator==(const Settings&) const = default;

private:
    std::map<std::string, std::string> values;
};

}  // namespace lh
