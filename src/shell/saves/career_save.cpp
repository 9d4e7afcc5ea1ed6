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
#include "shell/saves/save_file.h"
#include "tdb/query.h"
#include "ui/help_topics.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace shell {
namespace {

using namespace core::literals;

// The career summary's layout.
constexpr size_t kSkivorAt = 0;
constexpr size_t kTeamAt = 4;
constexpr size_t kPlayTimeAt = 8;
constexpr size_t kTotalsAt = 12;
constexpr size_t kFirstNameAt = 18;
constexpr size_t kLastNameAt = 30;
constexpr size_t kRankPlaceAt = 45;
constexpr int kBitsPerByte = 8;
constexpr int64_t kMillisecondsPerSecond = 1000;

// The export record's layout: a mark, a version, the length and checksum of what follows, then the record.
constexpr std::array<char, 4> kExportMark{'S', 'K', 'E', 'X'};
constexpr uint32_t kExportVersion = 1;
constexpr size_t kExportVersionAt = 4;
constexpr size_t kExportLengthAt = 6;
constexpr size_t kExportChecksumAt = 8;
constexpr size_t kExportBodyAt = 12;
constexpr size_t kExportYearAt = kExportBodyAt + CareerSummary::kSize;
constexpr size_t kExportPlaceAt = kExportYearAt + sizeof(uint16_t);
constexpr size_t kExportNicknameAt = kExportPlaceAt + CareerExport::kPlaceLength;
constexpr size_t kExportEnd = kExportNicknameAt + CareerExport::kNicknameLength;
static_assert(kExportEnd <= kExportSaveKind.secondSize, "the export fits its kind");

// The most that each part may take of the career's total, packed.
constexpr size_t kFranchiseMaximum = 1'740'800;
constexpr size_t kPlaybookMaximum = 204'800;
constexpr size_t kSettingsMaximum = 102'400;
constexpr size_t kProfileMaximum = 102'400;
constexpr core::FourCc kPlaybookTextsDb = "PBT1"_cc;
constexpr core::FourCc kPlaybookDrawingsDb = "PBD1"_cc;

void Put(std::span<std::byte> out, size_t at, uint32_t value, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        out[at + i] = static_cast<std::byte>(value >> (kBitsPerByte * i));
}

uint32_t Get(std::span<const std::byte> in, size_t at, size_t width)
{
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= std::to_integer<uint32_t>(in[at + i]) << (kBitsPerByte * i);
    return value;
}

void PutText(std::span<std::byte> out, size_t at, size_t length, const std::string& text)
{
    for (size_t i = 0; i < length; ++i)
        out[at + i] = i < text.size() ? static_cast<std::byte>(text[i]) : std::byte{0};
}

std::string GetText(std::span<const std::byte> in, size_t at, size_t length)
{
    std::string text;
    for (size_t i = 0; i < length && in[at + i] != std::byte{0}; ++i)
        text += static_cast<char>(in[at + i]);
    return text;
}

uint16_t Clamp16(int32_t value)
{
    return static_cast<uint16_t>(std::clamp<int32_t>(value, 0, std::numeric_limits<uint16_t>::max()));
}

struct PlayClock {
    int64_t startSeconds = 0;
};
PlayClock playClock;

int64_t NowSeconds()
{
    return platform::WallMilliseconds() / kMillisecondsPerSecond;
}

class CareerSaveKind final : public StreamingSaveKind {
public:
    explicit CareerSaveKind(CareerStateHooks hooks, std::vector<std::unique_ptr<SavePart>> parts)
        : StreamingSaveKind(kCareerSaveKind, Pointers(parts)), parts_(std::move(parts)), hooks_(std::move(hooks))
    {}

    bool LoadDone(std::span<const std::byte> first, std::span<const std::byte>) override { return CareerLoaded(first); }
    /// A load without prompts streams every part all the same.
    bool LoadDoneFirstOnly(std::span<const std::byte> first) override { return CareerLoaded(first); }

protected:
    void FillFirst(std::span<std::byte> first) override
    {
        if (first.size() >= CareerSummary::kSize)
            CareerSummaryNow(PlayTimeSeconds()).Write(first);
    }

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
        if (first.size() >= CareerSummary::kSize)
            playClock.startSeconds = NowSeconds() - CareerSummary::Read(first).playSeconds;
        return !hooks_.afterLoad || hooks_.afterLoad();
    }

    static std::vector<SavePart*> Pointers(const std::vector<std::unique_ptr<SavePart>>& parts)
    {
        std::vector<SavePart*> pointers;
        for (const std::unique_ptr<SavePart>& part : parts)
            pointers.push_back(part.get());
        return pointers;
    }

    std::vector<std::unique_ptr<SavePart>> parts_;
    CareerStateHooks hooks_;
};

class RosterSaveKind final : public StreamingSaveKind {
public:
    explicit RosterSaveKind(std::unique_ptr<SavePart> league)
        : StreamingSaveKind(kRosterSaveKind, {league.get()}), league_(std::move(league))
    {}

private:
    std::unique_ptr<SavePart> league_;
};

// The export kind is named and listed with the others, but nothing of the game streams into it.
/// The export is written whole, not streamed; with no career there is nothing to write. Loading one checks it and
/// changes nothing of the game: an export is the career's record to take elsewhere.
class ExportSaveKind final : public SaveKind {
public:
    ExportSaveKind() : SaveKind(kExportSaveKind) {}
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
    std::vector<core::ListedRecord*> objects = franchise::SeasonStateRecords();
    objects.push_back(&ui::FirstHelpRecord());
    objects.push_back(&franchise::SessionStateRecord());
    objects.push_back(&franchise::PracticeFocusStateRecord());
    return objects;
}

}  // namespace

void CareerSummary::Write(std::span<std::byte> out) const
{
    std::fill_n(out.begin(), kSize, std::byte{0});
    Put(out, kSkivorAt, static_cast<uint32_t>(skivor), sizeof(uint32_t));
    Put(out, kTeamAt, static_cast<uint32_t>(team), sizeof(uint32_t));
    Put(out, kPlayTimeAt, playSeconds, sizeof(uint32_t));
    for (size_t i = 0; i < careerTotals.size(); ++i)
        Put(out, kTotalsAt + i * sizeof(uint16_t), careerTotals[i], sizeof(uint16_t));
    PutText(out, kFirstNameAt, kFirstNameLength, firstName);
    PutText(out, kLastNameAt, kLastNameLength, lastName);
    out[kRankPlaceAt] = static_cast<std::byte>(rankPlace);
}

CareerSummary CareerSummary::Read(std::span<const std::byte> in)
{
    CareerSummary summary;
    summary.skivor = static_cast<int32_t>(Get(in, kSkivorAt, sizeof(uint32_t)));
    summary.team = static_cast<int32_t>(Get(in, kTeamAt, sizeof(uint32_t)));
    summary.playSeconds = Get(in, kPlayTimeAt, sizeof(uint32_t));
    for (size_t i = 0; i < summary.careerTotals.size(); ++i)
        summary.careerTotals[i] = static_cast<uint16_t>(Get(in, kTotalsAt + i * sizeof(uint16_t), sizeof(uint16_t)));
    summary.firstName = GetText(in, kFirstNameAt, kFirstNameLength);
    summary.lastName = GetText(in, kLastNameAt, kLastNameLength);
    summary.rankPlace = std::to_integer<uint8_t>(in[kRankPlaceAt]);
    return summary;
}

bool CareerExport::Write(std::span<std::byte> out) const
{
    if (out.size() < kExportEnd)
        return false;
    std::fill(out.begin(), out.end(), std::byte{0});
    for (size_t i = 0; i < kExportMark.size(); ++i)
        out[i] = static_cast<std::byte>(kExportMark[i]);
    Put(out, kExportVersionAt, kExportVersion, sizeof(uint16_t));
    Put(out, kExportLengthAt, kExportEnd - kExportBodyAt, sizeof(uint16_t));
    summary.Write(out.subspan(kExportBodyAt, CareerSummary::kSize));
    Put(out, kExportYearAt, static_cast<uint32_t>(seasonYear), sizeof(uint16_t));
    PutText(out, kExportPlaceAt, kPlaceLength, teamPlace);
    PutText(out, kExportNicknameAt, kNicknameLength, teamNickname);
    Put(out, kExportChecksumAt, SaveCrc(out.subspan(kExportBodyAt, kExportEnd - kExportBodyAt)), sizeof(uint32_t));
    return true;
}

std::optional<CareerExport> CareerExport::Read(std::span<const std::byte> in)
{
    if (in.size() < kExportEnd)
        return std::nullopt;
    for (size_t i = 0; i < kExportMark.size(); ++i)
        if (in[i] != static_cast<std::byte>(kExportMark[i]))
            return std::nullopt;
    if (Get(in, kExportVersionAt, sizeof(uint16_t)) != kExportVersion ||
        Get(in, kExportLengthAt, sizeof(uint16_t)) != kExportEnd - kExportBodyAt ||
        Get(in, kExportChecksumAt, sizeof(uint32_t)) != SaveCrc(in.subspan(kExportBodyAt, kExportEnd - kExportBodyAt)))
        return std::nullopt;
    CareerExport career;
    career.summary = CareerSummary::Read(in.subspan(kExportBodyAt, CareerSummary::kSize));
    career.seasonYear = static_cast<int32_t>(Get(in, kExportYearAt, sizeof(uint16_t)));
    career.teamPlace = GetText(in, kExportPlaceAt, kPlaceLength);
    career.teamNickname = GetText(in, kExportNicknameAt, kNicknameLength);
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
    (void)tdb::DbExec("select TLNA into ?, TDNA into ? from TEAM where TGID = ?"_q, &career.teamPlace,
                      &career.teamNickname, career.summary.team);
    career.teamPlace.resize(std::min(career.teamPlace.size(), CareerExport::kPlaceLength));
    career.teamNickname.resize(std::min(career.teamNickname.size(), CareerExport::kNicknameLength));
    return career;
}

CareerSummary CareerSummaryNow(uint32_t playSeconds)
{
    using namespace tdb::literals;
    CareerSummary summary{.playSeconds = playSeconds};
    if (!franchise::FranHasUserSkivor())
        return summary;
    summary.skivor = franchise::FranUserSkivorId();
    summary.team = franchise::FranUserTeamId();
    (void)tdb::DbExec("select CRFN into ?, CRLN into ? from SKVR where CCID = ?"_q, &summary.firstName,
                      &summary.lastName, summary.skivor);
    summary.firstName.resize(std::min(summary.firstName.size(), CareerSummary::kFirstNameLength));
    summary.lastName.resize(std::min(summary.lastName.size(), CareerSummary::kLastNameLength));
    const franchise::SkivorCareerRecord career = franchise::FranCareerRecordSum(summary.skivor);
    summary.careerTotals = {Clamp16(career[franchise::CareerCount::Wins]),
                            Clamp16(career[franchise::CareerCount::Losses]),
                            Clamp16(career[franchise::CareerCount::Ties])};
    if (franchise::FranSkivorRankingBuild(summary.skivor) == tdb::DbResult::Ok) {
        summary.rankPlace = static_cast<uint8_t>(std::clamp(franchise::FranSkivorRankPosition(summary.skivor), 0,
                                                            int32_t{std::numeric_limits<uint8_t>::max()}));
        (void)franchise::FranSkivorRankingRelease();
    }
    return summary;
}

void PlayTimeStart()
{
    playClock.startSeconds = NowSeconds();
}

uint32_t PlayTimeSeconds()
{
    return static_cast<uint32_t>(std::max<int64_t>(0, NowSeconds() - playClock.startSeconds));
}

std::unique_ptr<StreamingSaveKind> SaveFileCareerCreate(CareerStateHooks hooks)
{
    std::vector<std::unique_ptr<SavePart>> parts;
    parts.push_back(std::make_unique<DatabaseSavePart>(franchise::kSettingsDb, kSettingsMaximum));
    parts.push_back(
        std::make_unique<DatabaseSavePart>(franchise::kUserDb, kProfileMaximum, DatabasePresence::Optional));
    parts.push_back(std::make_unique<DatabaseSavePart>(franchise::kFranchiseDb, kFranchiseMaximum,
                                                       DatabasePresence::Required, tdb::DbLoadMode::ReplaceRows));
    parts.push_back(std::make_unique<StateBlobPart>(hooks.writeState, hooks.readState));
    parts.push_back(std::make_unique<DatabaseSavePart>(kPlaybookTextsDb, kPlaybookMaximum, DatabasePresence::Optional));
    parts.push_back(
        std::make_unique<DatabaseSavePart>(kPlaybookDrawingsDb, kPlaybookMaximum, DatabasePresence::Optional));
    return std::make_unique<CareerSaveKind>(std::move(hooks), std::move(parts));
}

std::unique_ptr<StreamingSaveKind> SaveFileLeagueCreate()
{
    return std::make_unique<RosterSaveKind>(
        std::make_unique<DatabaseSavePart>(franchise::kLeagueDb, kRosterSaveKind.secondSize));
}

std::unique_ptr<SaveKind> SaveFileThirdCreate()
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
