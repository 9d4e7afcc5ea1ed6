/*
 * Turns the season block, the session block and the practice focus into byte records for a saved
 * career and takes them back. Write and Read have no way to return a failure, so they pass it to
 * Keep, which holds the first one for SeasonStateResult. The records are static objects that
 * callers borrow and must not delete.
 */
#include "franchise/season/manager/career_state.h"

#include "franchise/data/session_ctl.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/practice.h"

#include <cstring>

namespace franchise {
namespace {

struct CareerStateModule {
    DbResult result = DbResult::Ok;
};

CareerStateModule& Module()
{
    static CareerStateModule module;
    return module;
}

// An Ok changes nothing and a later failure does not replace an earlier one, so without
// SeasonStateResultClear an old failure would still show in the next save or load.
void Keep(DbResult result)
{
    if (Module().result == DbResult::Ok)
        Module().result = result;
}

class SeasonBlockRecord final : public core::ListedRecord {
public:
    [[nodiscard]] std::vector<uint8_t> Write() const override
    {
        SeasonBlock block{};
        const DbResult result = Season().WriteBlock(block);
        Keep(result);
        if (result != DbResult::Ok)
            return {};
        std::vector<uint8_t> bytes(block.size());
        std::memcpy(bytes.data(), block.data(), block.size());
        return bytes;
    }

    void Read(std::span<const uint8_t> bytes) override
    {
        SeasonBlock block{};
        // The copy below takes a full block, so a shorter or longer record is refused before the
        // season is touched.
        if (bytes.size() != block.size()) {
            Keep(DbResult::StreamFailure);
            return;
        }
        std::memcpy(block.data(), bytes.data(), block.size());
        Keep(Season().ReadBlock(block));
    }
};

SeasonBlockRecord seasonBlockRecord;

class SessionBlockRecord final : public core::ListedRecord {
public:
    [[nodiscard]] std::vector<uint8_t> Write() const override
    {
        // Brings the block up to date from the session before its bytes are copied out.
        SessionToBlock();
        const SessionCtl::Block& block = SessionBlock();
        return {block.begin(), block.end()};
    }

    void Read(std::span<const uint8_t> bytes) override
    {
        if (bytes.size() != SessionCtl::kBlockSize) {
            Keep(DbResult::StreamFailure);
            return;
        }
        if (RestoreSessionBlock(bytes) != SessionCtl::kBlockSize) {
            Keep(DbResult::StreamFailure);
            return;
        }
        // The live session is replaced last, after both size checks have passed.
        BlockToSession();
    }
};

SessionBlockRecord sessionBlockRecord;

class PracticeFocusBlockRecord final : public core::ListedRecord {
public:
    [[nodiscard]] std::vector<uint8_t> Write() const override
    {
        const std::vector<std::byte> record = PracticeFocusSave();
        std::vector<uint8_t> bytes(record.size());
        std::memcpy(bytes.data(), record.data(), record.size());
        return bytes;
    }

    void Read(std::span<const uint8_t> bytes) override { Keep(PracticeFocusLoad(std::as_bytes(bytes))); }
};

PracticeFocusBlockRecord practiceFocusRecord;

}  // namespace

std::vector<core::ListedRecord*> SeasonStateRecords()
{
    return {&seasonBlockRecord};
}

core::ListedRecord& SessionStateRecord()
{
    return sessionBlockRecord;
}

core::ListedRecord& PracticeFocusStateRecord()
{
    return practiceFocusRecord;
}

DbResult SeasonStateResult()
{
    return Module().result;
}

void SeasonStateResultClear()
{
    Module().result = DbResult::Ok;
}

}  // namespace franchise
