// The tables of a career as the career driver writes them: one CSV file a table, a header row of field codes and then
// one line a row, texts quoted.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace franchise {

class CsvTable {
public:
    /// A file that is missing or empty gives a table without rows or fields.
    explicit CsvTable(const std::filesystem::path& file)
    {
        std::ifstream in(file);
        std::string line;
        if (!std::getline(in, line))
            return;
        const std::vector<std::string> header = Cells(line);
        for (size_t i = 0; i < header.size(); ++i)
            columns_[header[i]] = i;
        while (std::getline(in, line))
            rows_.push_back(Cells(line));
    }

    [[nodiscard]] size_t Size() const { return rows_.size(); }
    [[nodiscard]] bool Has(const std::string& field) const { return columns_.contains(field); }
    [[nodiscard]] int64_t Int(size_t row, const std::string& field) const { return std::stoll(Text(row, field)); }
    [[nodiscard]] const std::string& Text(size_t row, const std::string& field) const
    {
        const auto column = columns_.find(field);
        if (column == columns_.end())
            throw std::out_of_range("no field " + field);
        return rows_.at(row).at(column->second);
    }

private:
    static std::vector<std::string> Cells(const std::string& line)
    {
        std::vector<std::string> cells(1);
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') {
                cells.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = !quoted;
            } else if (c == ',' && !quoted) {
                cells.emplace_back();
            } else {
                cells.back() += c;
            }
        }
        return cells;
    }

    std::map<std::string, size_t> columns_;
    std::vector<std::vector<std::string>> rows_;
};

inline std::string Slurp(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace franchise
