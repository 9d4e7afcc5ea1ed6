// A value of one of the league's TOML files, which remembers where it stands so that a fault names file and line.
// Asking for a key that is missing, or for the wrong type, is a content::Error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace content::league {

class Setting {
public:
    [[nodiscard]] static Setting Load(const std::filesystem::path& file);

    [[nodiscard]] const Setting& operator[](std::string_view key) const;

    /// The entry of a table; null when there is none.
    [[nodiscard]] const Setting* Find(std::string_view key) const;

    /// The items of a list, or the entries of a table in the order of their keys.
    [[nodiscard]] const std::vector<Setting>& Items() const;

    /// The items of a list that must have exactly that many.
    [[nodiscard]] const std::vector<Setting>& Items(size_t count) const;

    [[nodiscard]] const std::string& Key() const { return key_; }
    [[nodiscard]] int Int() const;
    [[nodiscard]] double Real() const;
    [[nodiscard]] const std::string& Text() const;

    /// Whether the table has the key and it is true.
    [[nodiscard]] bool Flag(std::string_view key) const;

    /// The ends of a range written as [low, high].
    [[nodiscard]] int Low() const { return Items(2).front().Int(); }
    [[nodiscard]] int High() const { return Items(2).back().Int(); }

    [[noreturn]] void Fail(std::string_view what) const;

private:
    friend struct SettingReader;

    std::filesystem::path file_;
    size_t line_ = 0;
    std::string key_;
    std::variant<bool, int64_t, double, std::string, std::vector<Setting>> value_;
};

/// The lines of a list of names, without comments and blank lines. An empty list is an error.
[[nodiscard]] std::vector<std::string> ReadNames(const std::filesystem::path& file);

}  // namespace content::league
