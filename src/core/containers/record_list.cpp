#include "core/containers/record_list.h"

#include <algorithm>

namespace core {
namespace {

constexpr size_t kLengthSize = sizeof(uint16_t);

void AppendWithLength(std::vector<uint8_t>& out, std::span<const uint8_t> bytes)
{
    out.push_back(static_cast<uint8_t>(bytes.size()));
    out.push_back(static_cast<uint8_t>(bytes.size() >> 8));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

std::optional<std::span<const uint8_t>> TakeWithLength(std::span<const uint8_t>& in)
{
    if (in.size() < kLengthSize)
        return std::nullopt;
    const size_t length = in[0] | in[1] << 8;
    if (length > in.size() - kLengthSize)
        return std::nullopt;
    const auto bytes = in.subspan(kLengthSize, length);
    in = in.subspan(kLengthSize + length);
    return bytes;
}

}  // namespace

std::optional<size_t> WriteRecordList(std::span<uint8_t> out, std::span<ListedRecord* const> items)
{
    std::vector<uint8_t> body;
    for (const ListedRecord* item : items)
        AppendWithLength(body, item ? item->Write() : std::vector<uint8_t>{});
    std::vector<uint8_t> list;
    AppendWithLength(list, body);
    if (body.size() > UINT16_MAX || list.size() > out.size())
        return std::nullopt;
    std::ranges::copy(list, out.begin());
    return list.size();
}

std::optional<size_t> ReadRecordList(std::span<const uint8_t> in, std::span<ListedRecord* const> items)
{
    auto body = TakeWithLength(in);
    if (!body)
        return std::nullopt;
    const size_t consumed = kLengthSize + body->size();
    std::vector<std::span<const uint8_t>> records;
    while (records.size() < items.size()) {
        if (body->empty()) {  // a shorter list: the items after its end are missing
            records.emplace_back();
            continue;
        }
        const auto record = TakeWithLength(*body);
        if (!record)
            return std::nullopt;
        records.push_back(*record);
    }
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] && !records[i].empty())
            items[i]->Read(records[i]);
    return consumed;
}

}  // namespace core
