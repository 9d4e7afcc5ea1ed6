/*
 * Builds the game's three kinds of save, gathers what they carry from the running franchise, and
 * puts a career back on a load. A career save takes a summary from the franchise's tables for its
 * first block and streams database parts and one state blob behind it. A load resets what the
 * running career left behind, lets the parts take in their data, then moves the play clock and
 * runs the after-load hook. The export goes another way: CareerExport writes and checks one flat
 * record. PlayTimeStart and a career load set the shared play clock, and the summaries are stamped
 * from it.
 */
#include "shell/saves/career_save.h"

#include "core/containers/record_list.h"
#include "franchise/data/databases/databases.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/session_ctl.h"
#include "franchise/data/skivors/career_history.h"
#include "franchise/data/skivors/ranking.h"
#include "franchise/season/calendar.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/manager/career_state.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/practice.h"
#include "platform/clock.h"
#include "saves/save_file.h"
#include "shell/app/program.h"
#include "tdb/query.h"
#include "ui/screens/help_topics.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace shell {
namespace {

using namespace core::literals;

constexpr int64_t kMillisecondsPerSecond = 1000;

// The export record's layout: a mark, a version, the length and checksum of what follows, then the record.
constexpr std::array<char, 4> kExportMark{'S', 'K', 'E', 'X'};
constexpr uint32_t kExportVersion = 1;
constexpr size_t kExportVersionAt = 4;
constexpr size_t kExportLengthAt = 6;
constexpr size_t kExportChecksumAt = 8;
// The checksum covers the bytes from here to kExportEnd. A change to the body's fields needs a new
// kExportVersion, or a file of the old layout with the same length would pass the checks and be
// read into the wrong fields.
constexpr size_t kExportBodyAt = 12;
// With the summary's 48 bytes the year lies at 12 + 48 = 60, the place at 62, the nickname at 62 +
// 16 = 78 and the end at 78 + 18 = 96. The length field therefore holds 96 - 12 = 84.
constexpr size_t kExportYearAt = kExportBodyAt + saves::CareerSummary::kSize;
constexpr size_t kExportPlaceAt = kExportYearAt + sizeof(uint16_t);
constexpr size_t kExportNicknameAt = kExportPlaceAt + CareerExport::kPlaceLength;
constexpr size_t kExportEnd = kExportNicknameAt + CareerExport::kNicknameLength;
static_assert(kExportEnd <= saves::kExportSaveKind.secondSize, "the export fits its kind");

// The most that each part may take of the career's total, packed.
constexpr size_t kFranchiseMaximum = 1'740'800;
// This limit is given to both playbook databases, so together they may take 409,600 bytes. With
// the franchise, the settings and the profile, the database parts come to 2,355,200 bytes at most,
// before the state blob.
constexpr size_t kPlaybookMaximum = 204'800;
constexpr size_t kSettingsMaximum = 102'400;
constexpr size_t kProfileMaximum = 102'400;
constexpr core::FourCc kPlaybookTextsDb = "PBT1"_cc;
constexpr core::FourCc kPlaybookDrawingsDb = "PBD1"_cc;

// Out-of-range counts stick at the ends instead of wrapping: -3 gives 0 and 70,000 gives 65,535.
uint16_t Clamp16(int32_t value)
{
    return static_cast<uint16_t>(std::clamp<int32_t>(value, 0, std::numeric_limits<uint16_t>::max()));
}

// Holds the wall-clock second at which the play time would have been zero, not the time played. A
// load at second 10,000 of a save with 3,600 seconds played sets 6,400, so that 50 seconds later
// the count reads 3,650.
struct PlayClock {
    int64_t startSeconds = 0;
};
PlayClock playClock;

int64_t NowSeconds()
{
    return platform::WallMilliseconds() / kMillisecondsPerSecond;
}

// Owns the career's parts and hooks, while the streaming base works on plain pointers to the same
// parts. The parts live exactly as long as this object.
class CareerSaveKind final : public saves::StreamingSaveKind {
public:
    // The base is initialised before the members, so Pointers still sees the full vector. Moving
    // the vector into parts_ afterwards leaves the part objects at their addresses, and the base's
    // pointers stay good.
    explicit CareerSaveKind(CareerStateHooks hooks, std::vector<std::unique_ptr<saves::SavePart>> parts)
        : saves::StreamingSaveKind(saves::kCareerSaveKind, Pointers(parts)), parts_(std::move(parts)),
          hooks_(std::move(hooks))
    {}

    bool LoadDone(std::span<const std::byte> first, std::span<const std::byte>) override { return CareerLoaded(first); }
    /// A load without prompts streams every part all the same.
    bool LoadDoneFirstOnly(std::span<const std::byte> first) override { return CareerLoaded(first); }

protected:
    // The summary is taken at the moment of the save. A first block too short for a whole summary
    // is left untouched rather than written in part.
    void FillFirst(std::span<std::byte> first) override
    {
        if (first.size() >= saves::CareerSummary::kSize)
            CareerSummaryNow(PlayTimeSeconds()).Write(first);
    }

    // What was worked out from the old tables has to go before the new ones come in, or lookups
    // after the load could still answer for the former career. The hook runs last and may be
    // empty.
    void ResetForLoad() override
    {
        franchise::FranDataForget();
        franchise::FranSkivorRankingReset();
        if (hooks_.resetForLoad)
            hooks_.resetForLoad();
    }

private:
    bool CareerLoaded(std::span<const std::byte> first)
    {
        // The play time goes on from what the save had counted.
        if (first.size() >= saves::CareerSummary::kSize)
            playClock.startSeconds = NowSeconds() - saves::CareerSummary::Read(first).playSeconds;
        // A missing hook counts as success; with one, its answer decides whether the load stands.
        return !hooks_.afterLoad || hooks_.afterLoad();
    }

    static std::vector<saves::SavePart*> Pointers(const std::vector<std::unique_ptr<saves::SavePart>>& parts)
    {
        std::vector<saves::SavePart*> pointers;
        for (const std::unique_ptr<saves::SavePart>& part : parts)
            pointers.push_back(part.get());
        return pointers;
    }

    std::vector<std::unique_ptr<saves::SavePart>> parts_;
    CareerStateHooks hooks_;
};

// Holds the league as its one part. As in the career's kind, the plain pointer goes to the base
// first and the ownership moves into league_ after it.
class RosterSaveKind final : public saves::StreamingSaveKind {
public:
    explicit RosterSaveKind(std::unique_ptr<saves::SavePart> league)
        : saves::StreamingSaveKind(saves::kRosterSaveKind, {league.get()}), league_(std::move(league))
    {}

private:
    std::unique_ptr<saves::SavePart> league_;
};

// The export kind is named and listed with the others, but nothing of the game streams into it.
/// The export is written whole, not streamed; with no career there is nothing to write. Loading one checks it and
/// changes nothing of the game: an export is the career's record to take elsewhere.
class ExportSaveKind final : public saves::SaveKind {
public:
    ExportSaveKind() : saves::SaveKind(saves::kExportSaveKind) {}
    // The first block is not used, as the export lies wholly in the second. False covers both a
    // game without a user's career or team names and a block too short for the record.
    bool FillSave(std::span<std::byte>, std::span<std::byte> second) override
    {
        const std::optional<CareerExport> career = CareerExportNow();
        return career && career->Write(second);
    }
    bool LoadDone(std::span<const std::byte>, std::span<const std::byte> second) override
    {
        return CareerExport::Read(second).has_value();
    }
    bool Raw() const override { return true; }
};

/// The game's state objects that a career carries, in their fixed order: the season's and the office's, the
/// first-time help's seen bits, the user's staff and career session, then the week's practice focus.
std::vector<core::ListedRecord*> CareerStateRecords()
{
    // The writer and the reader of the state blob both take their list from here, so the two can't
    // differ in contents or order. The pointers are to the game's live objects: reading a blob
    // changes the running state directly.
    std::vector<core::ListedRecord*> objects = franchise::SeasonStateRecords();
    objects.push_back(&ui::FirstHelpRecord());
    objects.push_back(&franchise::SessionStateRecord());
    objects.push_back(&franchise::PracticeFocusStateRecord());
    return objects;
}

}  // namespace

bool CareerExport::Write(std::span<std::byte> out) const
{
    if (out.size() < kExportEnd)
        return false;
    // Clears the whole block, also what lies past the record, so that no leftover bytes reach the
    // file.
    std::fill(out.begin(), out.end(), std::byte{0});
    for (size_t i = 0; i < kExportMark.size(); ++i)
        out[i] = static_cast<std::byte>(kExportMark[i]);
    saves::PutLittle(out, kExportVersionAt, kExportVersion, sizeof(uint16_t));
    saves::PutLittle(out, kExportLengthAt, kExportEnd - kExportBodyAt, sizeof(uint16_t));
    summary.Write(out.subspan(kExportBodyAt, saves::CareerSummary::kSize));
    // The year has two bytes, so values from 0 to 65,535 come back from Read as they were.
    saves::PutLittle(out, kExportYearAt, static_cast<uint32_t>(seasonYear), sizeof(uint16_t));
    saves::PutFixedText(out, kExportPlaceAt, kPlaceLength, teamPlace);
    saves::PutFixedText(out, kExportNicknameAt, kNicknameLength, teamNickname);
    // The checksum comes last because it is worked out over the finished body, bytes 12 to 95. The
    // mark, version and length lie outside it and are compared on their own in Read.
    saves::PutLittle(out, kExportChecksumAt, saves::SaveCrc(out.subspan(kExportBodyAt, kExportEnd - kExportBodyAt)),
                     sizeof(uint32_t));
    return true;
}

std::optional<CareerExport> CareerExport::Read(std::span<const std::byte> in)
{
    // The size is checked before anything else, since the offsets and subspans below reach up to
    // kExportEnd.
    if (in.size() < kExportEnd)
        return std::nullopt;
    for (size_t i = 0; i < kExportMark.size(); ++i)
        if (in[i] != static_cast<std::byte>(kExportMark[i]))
            return std::nullopt;
    // The fields are read out after these checks, so a caller gets a complete record or none, with
    // no half-filled one in between.
    if (saves::GetLittle(in, kExportVersionAt, sizeof(uint16_t)) != kExportVersion ||
        saves::GetLittle(in, kExportLengthAt, sizeof(uint16_t)) != kExportEnd - kExportBodyAt ||
        saves::GetLittle(in, kExportChecksumAt, sizeof(uint32_t)) !=
            saves::SaveCrc(in.subspan(kExportBodyAt, kExportEnd - kExportBodyAt)))
        return std::nullopt;
    CareerExport career;
    career.summary = saves::CareerSummary::Read(in.subspan(kExportBodyAt, saves::CareerSummary::kSize));
    career.seasonYear = static_cast<int32_t>(saves::GetLittle(in, kExportYearAt, sizeof(uint16_t)));
    career.teamPlace = saves::GetFixedText(in, kExportPlaceAt, kPlaceLength);
    career.teamNickname = saves::GetFixedText(in, kExportNicknameAt, kNicknameLength);
    return career;
}

std::optional<CareerExport> CareerExportNow()
{
    using namespace tdb::literals;
    if (!franchise::FranHasUserSkivor())
        return std::nullopt;
    CareerExport career;
    career.summary = CareerSummaryNow(PlayTimeSeconds());
    career.seasonYear = franchise::CalCalendarYear();
    // An export without its team's names would be refused by nobody and wrong for everybody: none is made.
    if (const tdb::DbResult named = tdb::DbExec("select TLNA into ?, TDNA into ? from TEAM where TGID = ?"_q,
                                                &career.teamPlace, &career.teamNickname, career.summary.team);
        named != tdb::DbResult::Ok) {
        LogNote(Joined({"the career export has no team names: ", tdb::ToString(named)}));
        return std::nullopt;
    }
    // The smaller of the two lengths makes resize cut and not pad: a place of 20 characters
    // becomes 16, one of 7 stays 7.
    career.teamPlace.resize(std::min(career.teamPlace.size(), CareerExport::kPlaceLength));
    career.teamNickname.resize(std::min(career.teamNickname.size(), CareerExport::kNicknameLength));
    return career;
}

saves::CareerSummary CareerSummaryNow(uint32_t playSeconds)
{
    using namespace tdb::literals;
    // Without a user skivor the summary carries the play time and otherwise its defaults, so a
    // caller gets a summary in either case.
    saves::CareerSummary summary{.playSeconds = playSeconds};
    if (!franchise::FranHasUserSkivor())
        return summary;
    summary.skivor = franchise::FranUserSkivorId();
    summary.team = franchise::FranUserTeamId();
    // The save goes on without the names, which only the load screen shows; the log says why they are missing.
    if (const tdb::DbResult named = tdb::DbExec("select CRFN into ?, CRLN into ? from SKVR where CCID = ?"_q,
                                                &summary.firstName, &summary.lastName, summary.skivor);
        named != tdb::DbResult::Ok)
        LogNote(Joined({"the career summary has no skivor name: ", tdb::ToString(named)}));
    summary.firstName.resize(std::min(summary.firstName.size(), saves::CareerSummary::kFirstNameLength));
    summary.lastName.resize(std::min(summary.lastName.size(), saves::CareerSummary::kLastNameLength));
    const franchise::SkivorCareerRecord career = franchise::FranCareerRecordSum(summary.skivor);
    // The record's fields are 16 bits wide, hence the clamp on each sum.
    summary.careerTotals = {Clamp16(career[franchise::CareerCount::Wins]),
                            Clamp16(career[franchise::CareerCount::Losses]),
                            Clamp16(career[franchise::CareerCount::Ties])};
    // The ranking has to be built before a position can be asked for. The place is one byte, so
    // position 300 is stored as 255; when the build fails, the field keeps its default.
    if (franchise::FranSkivorRankingBuild(summary.skivor) == tdb::DbResult::Ok) {
        summary.rankPlace = static_cast<uint8_t>(std::clamp(franchise::FranSkivorRankPosition(summary.skivor), 0,
                                                            int32_t{std::numeric_limits<uint8_t>::max()}));
        (void)
            franchise::FranSkivorRankingRelease();  // the place is read; a ranking left over is built afresh next time
    }
    return summary;
}

void PlayTimeStart()
{
    playClock.startSeconds = NowSeconds();
}

uint32_t PlayTimeSeconds()
{
    // If the system's clock is set back behind the start, the difference is negative. It is held
    // at 0, as the cast to an unsigned type would turn it into a huge play time.
    return static_cast<uint32_t>(std::max<int64_t>(0, NowSeconds() - playClock.startSeconds));
}

std::unique_ptr<saves::StreamingSaveKind> SaveFileCareerCreate(CareerStateHooks hooks)
{
    std::vector<std::unique_ptr<saves::SavePart>> parts;
    parts.push_back(std::make_unique<saves::DatabaseSavePart>(franchise::kSettingsDb, kSettingsMaximum));
    parts.push_back(std::make_unique<saves::DatabaseSavePart>(franchise::kUserDb, kProfileMaximum,
                                                              saves::DatabasePresence::Optional));
    parts.push_back(std::make_unique<saves::DatabaseSavePart>(
        franchise::kFranchiseDb, kFranchiseMaximum, saves::DatabasePresence::Required, tdb::DbLoadMode::ReplaceRows));
    // The blob's two functions are taken from the hooks here, ahead of the last line, which moves
    // the hooks into the kind. The parts reach the base in the order in which they are pushed.
    parts.push_back(std::make_unique<saves::StateBlobPart>(hooks.writeState, hooks.readState));
    parts.push_back(std::make_unique<saves::DatabaseSavePart>(kPlaybookTextsDb, kPlaybookMaximum,
                                                              saves::DatabasePresence::Optional));
    parts.push_back(std::make_unique<saves::DatabaseSavePart>(kPlaybookDrawingsDb, kPlaybookMaximum,
                                                              saves::DatabasePresence::Optional));
    return std::make_unique<CareerSaveKind>(std::move(hooks), std::move(parts));
}

std::unique_ptr<saves::StreamingSaveKind> SaveFileLeagueCreate()
{
    // The league is the single part, so its limit is the whole second block of the kind.
    return std::make_unique<RosterSaveKind>(
        std::make_unique<saves::DatabaseSavePart>(franchise::kLeagueDb, saves::kRosterSaveKind.secondSize));
}

std::unique_ptr<saves::SaveKind> SaveFileThirdCreate()
{
    return std::make_unique<ExportSaveKind>();
}

/// The career's state blob: the record list of the game's state objects, in their fixed order.
CareerStateHooks CareerStateBlobHooks()
{
    CareerStateHooks hooks;
    hooks.writeState = [](std::span<std::byte> records) {
        const std::vector<core::ListedRecord*> objects = CareerStateRecords();
        const auto bytes = std::span(reinterpret_cast<uint8_t*>(records.data()), records.size());
        // The objects report failures through this shared result, beside the record list's own. It
        // is cleared first so that an error from earlier work can't fail this save; both must be
        // good for the blob to count.
        franchise::SeasonStateResultClear();
        const bool written = core::WriteRecordList(bytes, objects).has_value();
        return written && franchise::SeasonStateResult() == franchise::DbResult::Ok;
    };
    hooks.readState = [](std::span<const std::byte> records) {
        const std::vector<core::ListedRecord*> objects = CareerStateRecords();
        const auto bytes = std::span(reinterpret_cast<const uint8_t*>(records.data()), records.size());
        franchise::SeasonStateResultClear();
        const bool read = core::ReadRecordList(bytes, objects).has_value();
        return read && franchise::SeasonStateResult() == franchise::DbResult::Ok;
    };
    return hooks;
}

CareerStateHooks CareerLoadHooks()
{
    CareerStateHooks hooks = CareerStateBlobHooks();
    // The before-load step's result is handed to the after-load step, which fails the load on it.
    auto prepared = std::make_shared<franchise::DbResult>(franchise::DbResult::Ok);
    // The result lives in a shared pointer because both functions are copied along with the hooks,
    // and every copy must see the same value. ModeBeforeLoad runs after the three resets, and what
    // it returns is kept until the parts are in.
    hooks.resetForLoad = [prepared] {
        franchise::Season().Reset();
        // Nothing of the running career's session may outlast the load: a save without it starts it afresh.
        franchise::Session() = franchise::SessionCtl{};
        franchise::PracticeFocusReset();
        *prepared = franchise::ModeBeforeLoad(franchise::DbResult::Ok);
    };
    hooks.afterLoad = [prepared] { return franchise::ModeAfterLoad(*prepared) == franchise::DbResult::Ok; };
    return hooks;
}

}  // namespace shell
