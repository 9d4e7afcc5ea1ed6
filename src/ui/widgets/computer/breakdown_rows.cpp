// The rows of the offensive breakdown screen: one text per section, its fields joined by "|".
#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "ui/widgets/framework/widget_natives.h"

namespace ui {

namespace {

constexpr size_t kNameText = 49;    ///< a text of 50 bytes
constexpr size_t kTitleText = 51;   ///< 52 bytes, and every label
constexpr size_t kShortText = 17;   ///< section 2's subtitle, 18 bytes
constexpr size_t kPairText = 14;    ///< section 3's texts, 15 bytes
constexpr size_t kTripleText = 50;  ///< section 4's texts, 51 bytes
constexpr const char* kNoValue = "N/A";

enum class Number : uint8_t { Integer, Real };

std::string Cut(const std::string& text, size_t limit)
{
    return text.size() > limit ? text.substr(0, limit) : text;
}

class Row {
public:
    explicit Row(bool hasValues) : hasValues_(hasValues) {}
    void Text(const std::string& text, size_t limit) { fields_.push_back(Cut(text, limit)); }
    /// A text that reads "N/A" without values.
    void ValueText(const std::string& text, size_t limit)
    {
        fields_.push_back(hasValues_ ? Cut(text, limit) : kNoValue);
    }
    void Value(double value, Number kind)
    {
        if (!hasValues_) {
            fields_.push_back(kNoValue);
            return;
        }
        char text[32];
        if (kind == Number::Real)
            std::snprintf(text, sizeof text, "%.1f", value);
        else
            std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(value));
        fields_.push_back(text);
    }
    void Labelled(const BreakdownLabelled& pair, Number kind)
    {
        Text(pair.label, kTitleText);
        Value(pair.value, kind);
    }
    void Group(const BreakdownGroup& group, size_t numbers, Number kind)
    {
        Text(group.label, kTitleText);
        for (size_t i = 0; i < numbers; ++i)
            Value(group.values[i], kind);
    }
    [[nodiscard]] std::string Joined() const
    {
        std::string row;
        for (size_t i = 0; i < fields_.size(); ++i) {
            if (i > 0)
                row += '|';
            row += fields_[i];
        }
        return row;
    }
    /// Section 0 writes its first two texts as one field.
    void JoinFirstTwo()
    {
        fields_[0] += fields_[1];
        fields_.erase(fields_.begin() + 1);
    }

private:
    bool hasValues_;
    std::vector<std::string> fields_;
};

Number Kind(bool real)
{
    return real ? Number::Real : Number::Integer;
}

/// Rushing and receiving: the third group holds rates; a set mode leaves it out.
void Groups(Row& row, const std::array<BreakdownGroup, 4>& groups, size_t numbers, bool modeSet)
{
    constexpr size_t kRateGroup = 2;
    for (size_t i = 0; i < groups.size(); ++i) {
        if (i == kRateGroup && modeSet)
            continue;
        row.Group(groups[i], numbers, Kind(i == kRateGroup));
    }
}

}  // namespace

std::string FormatBreakdownSection(int32_t section, const BreakdownRecord& record, bool hasValues, size_t limit)
{
    const bool modeSet = BreakdownModeSet();
    Row row(hasValues);
    switch (section) {
    case 0:
        row.Text(record.second, kNameText);
        row.Text(record.first, kNameText);
        row.JoinFirstTwo();
        row.Text(record.third, kTitleText);
        for (int32_t number : record.opening)
            row.Value(number, Number::Integer);
        break;
    case 1:
        row.Text(record.title, kTitleText);
        for (const BreakdownLabelled& ratio : record.ratios)
            row.Labelled(ratio, Number::Real);
        break;
    case 2:
        row.Text(record.passerName, kNameText);
        row.ValueText(record.passerSubtitle, kShortText);
        for (size_t i = 0; i < record.passing.size(); ++i)
            row.Labelled(record.passing[i], Kind(i == 3 || i == 7));
        break;
    case 3:
        row.Text(record.rusherName, kNameText);
        row.ValueText(record.rusherFirst, kPairText);
        row.ValueText(record.rusherSecond, kPairText);
        Groups(row, record.rushing, 2, modeSet);
        break;
    case 4:
        row.Text(record.receiverName, kNameText);
        row.ValueText(record.receiverFirst, kTripleText);
        row.ValueText(record.receiverSecond, kTripleText);
        row.ValueText(record.receiverThird, kTitleText);
        Groups(row, record.receiving, 3, modeSet);
        break;
    case 5: {
        row.Text(record.lineName, kTitleText);
        // Pairs 3 and 5 (counted from 1) hold rates; a set mode shows fewer pairs in another order.
        constexpr std::array<size_t, 7> kClearOrder{0, 1, 2, 3, 6, 4, 5};
        constexpr std::array<size_t, 5> kSetOrder{0, 1, 3, 5, 6};
        const std::span<const size_t> order = modeSet ? std::span<const size_t>(kSetOrder) : kClearOrder;
        for (size_t pair : order)
            row.Labelled(record.line[pair], Kind(pair == 2 || pair == 4));
        break;
    }
    case 6:
        row.Text(record.kickingName, kTitleText);
        for (const BreakdownLabelled& kick : record.kicking)
            row.Labelled(kick, Number::Integer);
        break;
    case 7:
        row.Text(record.returnsName, kTitleText);
        for (const BreakdownLabelled& kick : record.returns)
            row.Labelled(kick, Number::Integer);
        break;
    default:
        return {};
    }
    std::string text = row.Joined();
    // A row with long labels can pass the screen's buffer; it is cut to fit rather than overrun it.
    if (limit > 0 && text.size() > limit - 1)
        text.resize(limit - 1);
    return text;
}

}  // namespace ui
