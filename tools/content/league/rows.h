// What the generator makes: rows by table code, each a list of fields and values. Fields that a row leaves out are
// zero.
#pragma once

#include "core/four_cc.h"

#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace content::league {

using core::FourCc;
using namespace core::literals;

struct Cell {
    Cell(FourCc field, std::integral auto value) : field(field), value(static_cast<int64_t>(value)) {}
    Cell(FourCc field, float value) : field(field), value(value) {}
    Cell(FourCc field, std::string value) : field(field), value(std::move(value)) {}
    Cell(FourCc field, std::vector<uint8_t> value) : field(field), value(std::move(value)) {}

    FourCc field;
    std::variant<int64_t, float, std::string, std::vector<uint8_t>> value;
};

using Row = std::vector<Cell>;
using Tables = std::map<FourCc, std::vector<Row>>;

inline Row& operator+=(Row& row, const Row& more)
{
    row.insert(row.end(), more.begin(), more.end());
    return row;
}

inline Row operator+(Row row, const Row& more)
{
    return row += more;
}

/// One of a run of codes that end in a number: Numbered("PP00"_cc, 12) is PP12.
constexpr FourCc Numbered(FourCc zeroth, size_t number)
{
    constexpr uint32_t kTensPlace = 1 << 8;
    return FourCc{static_cast<uint32_t>(static_cast<uint32_t>(zeroth) + number / 10 * kTensPlace + number % 10)};
}

}  // namespace content::league
