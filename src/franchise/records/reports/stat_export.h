// Any table that a screen can give as rows and columns of texts, written for the user as a comma-separated file or
// an HTML table, in the folder and by the naming that the game options say.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace franchise {

struct StatTableProvider {
    int32_t rows = 0;
    int32_t columns = 0;
    std::function<std::string(int32_t column)> header;
    std::function<std::string(int32_t row, int32_t column)> cell;
};

/// What an export gives when no report could be made for it.
inline constexpr int32_t kExportNoReport = -1;

/// Writes the table with its header row. The file manager's result: 0 when the file was written, and then
/// `savedPath` (when given) is where it went under the user's folder; else it is emptied.
[[nodiscard]] int32_t StatTableExport(const StatTableProvider& table, std::string* savedPath = nullptr);

}  // namespace franchise
