// The story definitions and the candidate table of the week's news.
#include "franchise/records/news/story_candidates.h"

#include "core/resource/resource_file.h"
#include "franchise/data/people_queries.h"
#include "franchise/records/news/news_run.h"
#include "franchise/season/fran_random.h"

#include <string>
#include <vector>

namespace franchise {

namespace {

// A stored row of this type or a higher one stops the read, and one such row is appended in memory
// behind the definitions.
constexpr int32_t kEndType = 30;
constexpr int32_t kFillerType = 28;
constexpr uint32_t kUserTeamBonus = 10;
// Lower bounds, highest first, as ClassOf returns at the first one reached.
constexpr int32_t kRatingClasses[] = {90, 84, 78};
constexpr int32_t kWinRateClasses[] = {900, 750, 500};
constexpr int32_t kFirstClassedWeek = 6;
constexpr int32_t kTensDigit = 10;

// The definitions live in memory for the whole process. StoryDefFind and StoryDefNth hand out
// pointers into rows, so a pointer must not be kept across a later load or StoryDefsFree. The
// candidate table copies id, type and list, so its rows don't depend on that.
struct NewsDefinitions {
    std::string source = "strydata.dat";
    std::vector<StoryDef> rows;
    std::array<int32_t, kStoryTypes> first{};  ///< row of each type's first definition; -1 none
    bool indexed = false;
    uint32_t nextKey = 0;
};
NewsDefinitions defs;

// The low byte comes first whatever the byte order of the host. The caller sees to it that two
// bytes are left at that place.
uint16_t ReadU16(std::span<const std::byte> bytes, size_t at)
{
    return static_cast<uint16_t>(std::to_integer<uint16_t>(bytes[at]) |
                                 (std::to_integer<uint16_t>(bytes[at + 1]) << 8));
}

/// The rows of one type, in stored order.
std::span<const StoryDef> TypeRows(int32_t type)
{
    // Until a load has succeeded, first holds zeros that would pass for row 0, so indexed is
    // tested before it.
    if (!defs.indexed || type < 0 || type >= kStoryTypes || defs.first[static_cast<size_t>(type)] < 0)
        return {};
    const auto first = static_cast<size_t>(defs.first[static_cast<size_t>(type)]);
    size_t end = first;
    // The walk stops at the first row of another type, so rows of this type standing further on,
    // apart from the first block, are not found.
    while (end < defs.rows.size() && defs.rows[end].type == type)
        ++end;
    return std::span(defs.rows).subspan(first, end - first);
}

// 0 means that the row does not run in the period. A period outside the array also gives 0; a
// negative one turns into a huge index and fails the same test.
uint8_t PriorityIn(const StoryDef& row, LeaguePeriod period)
{
    const auto index = static_cast<size_t>(period);
    return index < row.priority.size() ? row.priority[index] : 0;
}

// Classes count from 1 for the best, with one more class than there are bounds: against 90, 84 and
// 78, a value of 86 gives 2 and a value of 70 gives 4.
int32_t ClassOf(int32_t value, std::span<const int32_t> bounds)
{
    for (size_t i = 0; i < bounds.size(); ++i) {
        if (value >= bounds[i])
            return static_cast<int32_t>(i) + 1;
    }
    return static_cast<int32_t>(bounds.size()) + 1;
}

}  // namespace

void StoryDefsSetSource(std::string_view fileName)
{
    defs.source = fileName;
}

DbResult StoryDefsFromBytes(std::span<const std::byte> bytes)
{
    // This failure leaves the definitions loaded before untouched; past this point they are gone,
    // whatever the result.
    if (bytes.empty() || bytes.size() % kStoryDefBytes != 0)
        return DbResult::BadArgument;
    defs.rows.clear();
    defs.first.fill(-1);
    defs.indexed = false;
    for (size_t at = 0; at < bytes.size(); at += kStoryDefBytes) {
        StoryDef row;
        row.id = ReadU16(bytes, at);
        row.type = ReadU16(bytes, at + 2);
        row.list = ReadU16(bytes, at + 4);
        if (row.type >= kEndType)
            break;
        for (size_t p = 0; p < kStoryParameters; ++p) {
            // The cast restores the sign: stored 0xFFFF becomes -1, which as a high bound asks for
            // equality with the low one. The four low bounds stand at offsets 6 to 12, the four
            // high ones at 14 to 20.
            row.low[p] = static_cast<int16_t>(ReadU16(bytes, at + 6 + 2 * p));
            row.high[p] = static_cast<int16_t>(ReadU16(bytes, at + 14 + 2 * p));
        }
        for (size_t period = 0; period < kLeaguePeriodCount; ++period)
            row.priority[period] = std::to_integer<uint8_t>(bytes[at + 22 + period]);
        defs.rows.push_back(row);
    }
    // The end mark keeps a walk over the last type's rows from running on.
    defs.rows.push_back(StoryDef{.type = kEndType});
    // The loop leaves out the end mark and notes only the first row of each type. A type without
    // an entry in first is kept but can't be found.
    for (size_t i = 0; i + 1 < defs.rows.size(); ++i) {
        const uint16_t type = defs.rows[i].type;
        if (type < kStoryTypes && defs.first[type] < 0)
            defs.first[type] = static_cast<int32_t>(i);
    }
    // One row means the end mark alone: a file whose first row already ends the list counts as a
    // failure.
    defs.indexed = defs.rows.size() > 1;
    return defs.indexed ? DbResult::Ok : DbResult::BadArgument;
}

DbResult StoryDefsLoad()
{
    core::ResFileT* file = core::ResOpen(defs.source, core::kFsDefaultDevice);
    // Without the file, definitions from an earlier load go on serving, and only a first load
    // fails.
    if (!file)
        return defs.indexed ? DbResult::Ok : DbResult::ResourceMissing;
    std::vector<std::byte> bytes;
    DbResult result = DbResult::ResourceMissing;
    if (core::ResItemCount(file) > 0) {
        bytes.resize(core::ResGetItemSize(file, 0));
        if (core::ResReadItem(file, 0, bytes) == core::ErrorCode{})
            result = StoryDefsFromBytes(bytes);
    }
    if (core::ResClose(file) != core::ErrorCode{})
        result = FirstFailure(result, DbResult::ResourceCloseFailed);
    return result;
}

void StoryDefsFree()
{
    defs.rows.clear();
    defs.first.fill(-1);
    defs.indexed = false;
}

bool StoryRangeAccepts(int16_t low, int16_t high, int32_t value)
{
    if (value == kStoryAny)
        return true;
    // A range can't end at -1, since that bound is the mark for equality: low 3 with high -1
    // accepts 3 alone.
    if (high == -1)
        return value == low;
    return low <= value && value <= high;
}

const StoryDef* StoryDefFind(int32_t type, LeaguePeriod period, int32_t p1, int32_t p2, int32_t p3, int32_t p4)
{
    const std::array<int32_t, kStoryParameters> values{p1, p2, p3, p4};
    // Stored order decides between overlapping rows, so a narrow definition has to stand before a
    // wider one to be found.
    for (const StoryDef& row : TypeRows(type)) {
        if (PriorityIn(row, period) == 0)
            continue;
        bool fits = true;
        for (size_t p = 0; p < kStoryParameters && fits; ++p)
            fits = StoryRangeAccepts(row.low[p], row.high[p], values[p]);
        if (fits)
            return &row;
    }
    return nullptr;
}

int32_t StoryDefCount(int32_t type, LeaguePeriod period)
{
    int32_t count = 0;
    for (const StoryDef& row : TypeRows(type))
        count += PriorityIn(row, period) > 0 ? 1 : 0;
    return count;
}

// It counts by the same test as StoryDefCount, so each n from 0 to that count less one finds a
// row.
const StoryDef* StoryDefNth(int32_t type, LeaguePeriod period, int32_t n)
{
    for (const StoryDef& row : TypeRows(type)) {
        // The priority is tested first, so n goes down only on rows that run in the period.
        if (PriorityIn(row, period) > 0 && n-- == 0)
            return &row;
    }
    return nullptr;
}

DbResult StoryCandidateAdd(const StoryCandidate& candidate)
{
    if (!candidate.definition)
        return DbResult::BadArgument;
    const StoryDef& def = *candidate.definition;
    int32_t held = 0;
    uint32_t lowest = 0;
    // On an empty list both values stay 0, and held, not lowest, tells that case from a held story
    // of priority 0.
    DB_TRY(AllowNoRow(
        DbExec("select count(*) into ?, min(stPT) into ? from stNL where stNI = ?"_q, &held, &lowest, def.list)));
    // The bonus goes only to a definition that runs in the period. A user's team story of priority
    // 4 counts as 14 and displaces a held 12, but not a held 14.
    uint32_t priority = PriorityIn(def, candidate.period);
    if (priority > 0 && FranHasUserSkivor() && candidate.team == FranUserTeamId())
        priority += kUserTeamBonus;
    if (held > 0 && priority <= lowest)
        return DbResult::Ok;
    DbResult result = DbResult::Ok;
    // The weakest row goes before the new one comes in, so the list doesn't grow. It is deleted by
    // its key, so that a single row goes even if several share the lowest priority.
    if (held > 0) {
        uint32_t weakest = 0;
        result = DbExec("select stKI into ? from stNL where stNI = ? and stPT = ?"_q, &weakest, def.list, lowest);
        if (result == DbResult::Ok)
            result = DbExec("delete from stNL where stKI = ?"_q, weakest);
    }
    const uint32_t key = defs.nextKey++;
    DB_TRY(result);
    return DbExec("insert into stNL set stKI = ?, stKD = ?, stNI = ?, stET = ?, stEI = ?, stPT = ?, TGID = ?, "
                  "stR1 = ?, stR2 = ?, stR3 = ?"_q,
                  key, candidate.kind, def.list, def.type, def.id, priority, candidate.team, candidate.references[0],
                  candidate.references[1], candidate.references[2]);
}

bool StoryListIsEmpty(int32_t list)
{
    return !DbExists("select * from stNL where stNI = ?"_q, list);
}

// This belongs after the makers have offered their stories: a filler put in earlier would hold the
// list against a story of equal or lower priority.
DbResult StoryFillEmptyLists(LeaguePeriod period)
{
    const int32_t count = StoryDefCount(kFillerType, period);
    if (count == 0)
        return DbResult::Ok;
    for (int32_t list = 0; list < kStoryLists; ++list) {
        if (!StoryListIsEmpty(list))
            continue;
        const StoryDef* drawn = StoryDefNth(kFillerType, period, FranRandom(0, count));
        if (!drawn)
            continue;
        // The filler may come from either list's definitions; it is told which list it fills.
        StoryDef copy = *drawn;
        // StoryCandidateAdd takes the list from the definition, so a copy is changed and the
        // loaded row keeps its own. The copy has to live only until that call returns.
        copy.list = static_cast<uint16_t>(list);
        DB_TRY(StoryCandidateAdd(StoryCandidate{.period = period, .definition = &copy}));
    }
    return DbResult::Ok;
}

// The candidates are deleted last, so a failure on the way leaves them in place, and a second run
// starts by clearing the picks again.
DbResult StoryCandidatesPromote()
{
    DB_TRY(DbExec("delete from stNP"_q));
    for (int32_t list = 0; list < kStoryLists; ++list) {
        int32_t type = 0;
        int32_t id = 0;
        TeamId team = kNoTeam;
        std::array<int32_t, 3> refs{};
        DbScan rows("select stET into ?, stEI into ?, TGID into ?, stR1 into ?, stR2 into ?, stR3 into ? from stNL "
                    "where stNI = ? order by stPT desc"_q,
                    &type, &id, &team, &refs[0], &refs[1], &refs[2], list);
        // Rank 0 is the best story of its list. The three text fields start as not chosen, which
        // makes story_texts.cpp draw a variant when the text is first asked for.
        for (int32_t rank = 0; rows.Next(); ++rank) {
            DB_TRY(DbExec("insert into stNP set stNI = ?, stRK = ?, stET = ?, stEI = ?, TGID = ?, stR1 = ?, "
                          "stR2 = ?, stR3 = ?, stTI = ?, stHI = ?, stCI = ?"_q,
                          list, rank, type, id, team, refs[0], refs[1], refs[2], kStoryTextNotChosen,
                          kStoryTextNotChosen, kStoryTextNotChosen));
        }
        DB_TRY(rows.Result());
    }
    return DbExec("delete from stNL"_q);
}

DbResult StoryCandidatesDropForTeamKind(int32_t type, TeamId team, uint32_t kind)
{
    return DbExec("delete from stNL where stET = ? and TGID = ? and stKD = ?"_q, type, team, kind);
}

DbResult StoryCandidatesDropForKind(int32_t type, uint32_t kind)
{
    return DbExec("delete from stNL where stET = ? and stKD = ?"_q, type, kind);
}

DbResult StoryCandidatesDropForPlayer(PlayerId player)
{
    // The first reference is compared with the player for these types only; in a story of another
    // type an equal number there is left alone.
    constexpr int32_t kPlayerStoryTypes[] = {0, 1, 2, 3, 6, 7, 10, 11, 13, 18, 19, 20, 21, 22, 23, 25, 26, 27};
    if (!DbTableExists("stNL"_cc))
        return DbResult::Ok;
    for (const int32_t type : kPlayerStoryTypes)
        DB_TRY(DbExec("delete from stNL where stR1 = ? and stET = ?"_q, player, type));
    return DbResult::Ok;
}

// A rating of 86 with a winning rate of 600 gives 23 in regular week 6 and 20 in week 5. A failed
// read gives 0, which StoryDefFind still tests against the ranges, unlike kStoryAny.
int32_t TeamStoryClass(TeamId team, WeekType type, int32_t week)
{
    int32_t rating = 0;
    int32_t winRate = 0;
    if (DbExec("select TROV into ?, TWPC into ? from TEAM where TGID = ?"_q, &rating, &winRate, team) != DbResult::Ok)
        return 0;
    const int32_t tens = ClassOf(rating, kRatingClasses) * kTensDigit;
    if (type != WeekType::Regular || week < kFirstClassedWeek)
        return tens;
    return tens + ClassOf(winRate, kWinRateClasses);
}

}  // namespace franchise
