/*
 * Serves small franchise requests: countdown texts, a team's roster as bytes, a mail with staff
 * candidates, and the prospects of the draft combine. Most of it reads the tables afresh on each
 * call; what lasts between calls is the roster header and the combine list held by State().
 * RosterBlockBegin has to count the players before RosterBlockHeader has anything to tell, and
 * RosterBlockWrite makes both calls itself. Combine groups and days share the numbers 1 to 4 and
 * one table of positions, so the functions that count, list and sort prospects agree on who
 * belongs where.
 */
#include "franchise/records/services/franchise_services.h"

#include "core/random/random_streams.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/player_side_rows.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/records/goals/weekly_goals.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/milestones.h"

#include <algorithm>
#include <cstring>

namespace franchise {

namespace {

struct TextIdEntry {
    int32_t number;
    std::string_view textId;
};

// The numbers are sparse, so TextOf searches for them instead of indexing; event 2, for instance,
// has no row and reads as "INVALID".
constexpr std::array<TextIdEntry, 16> kEventTextIds{{{1, "CL08"},
                                                     {3, "DT01"},
                                                     {4, "DT02"},
                                                     {5, "DDY1"},
                                                     {7, "CR13"},
                                                     {13, "DT08"},
                                                     {19, "DT09"},
                                                     {21, "DT10"},
                                                     {23, "DT11"},
                                                     {25, "DT12"},
                                                     {43, "CL02"},
                                                     {48, "DT07"},
                                                     {51, "DT03"},
                                                     {54, "NS03"},
                                                     {57, "NS01"},
                                                     {63, "DT13"}}};
// Looked up apart from the events: 15 names a text here but is unknown as an event.
constexpr std::array<TextIdEntry, 5> kTaskTextIds{
    {{15, "DDY1"}, {30, "TU03"}, {73, "DT14"}, {82, "DT05"}, {83, "DT062"}}};

[[nodiscard]] std::string TextOf(std::span<const TextIdEntry> table, int32_t number)
{
    for (const TextIdEntry& entry : table) {
        if (entry.number == number)
            return LookupUiText(entry.textId);
    }
    // A plain literal, not passed through LookupUiText, so callers can compare against it.
    return "INVALID";
}

/// Where a PLAY field lies in a roster record, and how many bytes it takes; a text ends with a zero within them.
struct RecordField {
    // Counted from the record's first byte. Bytes 49 and 95 belong to no field and stay zero
    // because the record is cleared before it is filled.
    size_t offset;
    FourCc field;
    // Offset plus width must stay within kRosterRecordSize, as the writes do not check it. A
    // number wider than its field loses its upper bytes: 300 in one byte is stored as 44.
    size_t width;
    bool text = false;
};

// clang-format off
constexpr std::array<RecordField, 124> kRecordFields{{
    {0, "PACC"_cc, 1}, {1, "PAGE"_cc, 1}, {2, "PAGI"_cc, 1}, {3, "PAWR"_cc, 1}, {4, "PBTK"_cc, 1},
    {5, "PBRE"_cc, 1}, {6, "PCAR"_cc, 1}, {7, "PCTH"_cc, 1}, {8, "PCEL"_cc, 1}, {9, "PCHS"_cc, 1},
    {10, "PCOL"_cc, 2}, {12, "PYWT"_cc, 1}, {13, "PDPI"_cc, 1}, {14, "PDRO"_cc, 1}, {15, "PEYE"_cc, 1},
    {16, "PFEx"_cc, 2}, {18, "PFMK"_cc, 1}, {19, "PFAS"_cc, 1}, {20, "PFGS"_cc, 1}, {21, "PFCS"_cc, 1},
    {22, "PFHS"_cc, 1}, {23, "PFTS"_cc, 1}, {24, "PFNA"_cc, 12, true}, {36, "PLEL"_cc, 1}, {37, "PLHA"_cc, 1},
    {38, "PLWR"_cc, 1}, {39, "PREL"_cc, 1}, {40, "PRHA"_cc, 1}, {41, "PRWR"_cc, 1}, {42, "PGSL"_cc, 1},
    {43, "PHCL"_cc, 1}, {44, "PHAN"_cc, 1}, {45, "PHED"_cc, 1}, {46, "PHGT"_cc, 1}, {47, "PHLM"_cc, 1},
    {48, "PICN"_cc, 1}, {50, "PGID"_cc, 2}, {52, "PIMP"_cc, 1}, {53, "PUCL"_cc, 1}, {54, "PINJ"_cc, 1},
    {55, "PJEN"_cc, 1}, {56, "PJER"_cc, 1}, {57, "PJTY"_cc, 1}, {58, "PJMP"_cc, 1}, {59, "PKAC"_cc, 1},
    {60, "PKPR"_cc, 1}, {61, "PKRT"_cc, 1}, {62, "PLSS"_cc, 1}, {63, "PLNA"_cc, 14, true}, {77, "PTAL"_cc, 1},
    {78, "PLSH"_cc, 1}, {79, "PLTH"_cc, 1}, {80, "PMTS"_cc, 1}, {81, "PMPC"_cc, 1}, {82, "PMAS"_cc, 1},
    {83, "PMCS"_cc, 1}, {84, "IZIS"_cc, 1}, {85, "PMHS"_cc, 1}, {86, "PUTS"_cc, 1}, {87, "PNEK"_cc, 1},
    {88, "POID"_cc, 2}, {90, "POVR"_cc, 1}, {91, "PPBK"_cc, 1}, {92, "PSXP"_cc, 2}, {94, "PPOS"_cc, 1},
    {96, "PPTI"_cc, 2}, {98, "PQTS"_cc, 1}, {99, "PTAR"_cc, 1}, {100, "PRSH"_cc, 1}, {101, "PRTH"_cc, 1},
    {102, "IZIA"_cc, 1}, {103, "PRBK"_cc, 1}, {104, "IZIC"_cc, 1}, {105, "PSKI"_cc, 1}, {106, "PSTM"_cc, 1},
    {107, "PSBS"_cc, 1}, {108, "PSPD"_cc, 1}, {109, "PSTA"_cc, 1}, {110, "PSTR"_cc, 1}, {111, "PSTY"_cc, 1},
    {112, "PTAK"_cc, 1}, {113, "PTSS"_cc, 1}, {114, "PTEN"_cc, 1}, {115, "PTHP"_cc, 1}, {116, "PTGH"_cc, 1},
    {117, "TLEL"_cc, 1}, {118, "TLHA"_cc, 1}, {119, "TLWR"_cc, 1}, {120, "TREL"_cc, 1}, {121, "TRHA"_cc, 1},
    {122, "TRWR"_cc, 1}, {123, "PTSL"_cc, 1}, {124, "PVIS"_cc, 1}, {125, "PWGT"_cc, 1}, {126, "PWSS"_cc, 1},
    {127, "PYRP"_cc, 1},
}};
// clang-format on

struct ServiceState {
    // Set by RosterBlockBegin alone; CopyTeamRosterRecords leaves it as it was.
    RosterBlockHeaderData roster;
    // CombineAddProspects only appends here, so whoever starts a new combine empties the list
    // through CombineProspectList.
    CombineProspects combine;
};

ServiceState& State()
{
    // Built at the first call and kept until the program ends, so references handed out stay
    // valid.
    static ServiceState state;
    return state;
}

// Lowest byte first: 300 in a field of two bytes becomes 44, 1. A negative number arrives as its
// two's complement and keeps its low bytes.
void PutNumber(RosterRecord& record, const RecordField& field, uint32_t value)
{
    for (size_t i = 0; i < field.width; ++i)
        record[field.offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The block must already reach to `at` + 4; this overwrites bytes and never grows the vector.
void PutWord(std::vector<uint8_t>& block, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        block[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

/// The block for a team whose players were counted first: no more records than the count said go into it, whatever
/// the scan finds, and none when the count is 0 or above the block's room.
DbResult WriteRosterBlock(const RosterBlockHeaderData& roster, std::vector<uint8_t>& block)
{
    // A count of 55 still gets records, while 56 gives a block of 8 bytes whose header says 56. A
    // reader must therefore apply the same range before it expects records.
    const bool withRecords = roster.players >= 1 && roster.players <= static_cast<int32_t>(kRosterBlockPlayers);
    block.assign(kRosterHeaderSize, 0);
    PutWord(block, 0, static_cast<uint32_t>(roster.team));
    PutWord(block, 4, static_cast<uint32_t>(roster.players));
    if (!withRecords)
        return DbResult::Ok;
    PlayerId player = kNoPlayer;
    // Only PGID is bound, but RosterBlockRecordRead takes the other fields by name from the row on
    // which the scan stands.
    DbScan players("select PGID into ? from PLAY where TGID = ?"_q, &player, roster.team);
    RosterRecord record{};
    // The count is tested before Next, so the scan is not moved past the last record wanted.
    for (int32_t i = 0; i < roster.players && players.Next(); ++i) {
        DB_TRY(RosterBlockRecordRead(players, record));
        block.insert(block.end(), record.begin(), record.end());
    }
    // Next also ends the loop when the scan fails, so the result has to be asked for here.
    return players.Result();
}

/// A staff post that the candidates' mail can offer, and the rating by which its candidates are ordered.
struct CandidateRole {
    StaffPost post;
    FourCc rating;
};

constexpr std::array<CandidateRole, 8> kCandidateRoles{{{StaffPost::SpecialTeams, "CHST"_cc},
                                                        {StaffPost::Quarterbacks, "CRQB"_cc},
                                                        {StaffPost::RunningBacks, "CRRB"_cc},
                                                        {StaffPost::Receivers, "CRWR"_cc},
                                                        {StaffPost::TightEnds, "CHTE"_cc},
                                                        {StaffPost::OffensiveLine, "CROL"_cc},
                                                        {StaffPost::DefensiveLine, "CRDL"_cc},
                                                        {StaffPost::Linebackers, "CRLB"_cc}}};
// The mail takes exactly this many skivors, so a smaller pool sends none.
constexpr size_t kCandidatesOffered = 3;
// Only the best rated of the pool are drawn from, which keeps weak candidates out when many are
// free.
constexpr size_t kCandidatesConsidered = 15;

/// The roles that an open goal of this week asks to hire for, or all when none does.
[[nodiscard]] std::vector<size_t> WantedRoles()
{
    // Holds indices into kCandidateRoles. Two open goals for the same post put its index in twice
    // and so double its chance in the draw.
    std::vector<size_t> wanted;
    WeeklyGoalList goals;
    // A failed load is not reported; it leaves the list empty and so leads to all roles.
    if (WeeklyGoalsLoad(goals) == DbResult::Ok) {
        for (uint32_t i = 0; i < WeeklyGoalsCount(goals, static_cast<uint32_t>(GoalSide::Current)); ++i) {
            const WeeklyGoal& goal = goals.slots[static_cast<size_t>(GoalSide::Current)][i];
            if (goal.kind != GoalKind::HireStaff || goal.achieved != 0)
                continue;
            for (size_t role = 0; role < kCandidateRoles.size(); ++role) {
                // The goal's first word is the post to fill. A post that is not in kCandidateRoles
                // matches nothing and adds no role.
                if (goal.Word(0) == static_cast<uint32_t>(kCandidateRoles[role].post))
                    wanted.push_back(role);
            }
        }
    }
    // The result is never empty, which the random draw in StaffCandidatesMail relies on.
    if (wanted.empty()) {
        for (size_t role = 0; role < kCandidateRoles.size(); ++role)
            wanted.push_back(role);
    }
    return wanted;
}

/// The positions of each combine group, 1 to 4.
constexpr std::array<int32_t, 4> kKickersAndPassers{19, 20, 3, 0};
// Together the four groups hold each position from 0 to 20 once. A position placed in two groups
// would be seen on two days, and CombineGroupOf would report just the first.
constexpr std::array<int32_t, 7> kBacksAndLine{1, 2, 5, 6, 7, 8, 9};
constexpr std::array<int32_t, 4> kFrontAndEnds{10, 11, 12, 4};
constexpr std::array<int32_t, 6> kSecondLevel{13, 14, 15, 16, 17, 18};
// Index 0 is group 1, hence the steps of one between group numbers and indices below. The spans
// point at the constant arrays above, so they can be returned freely.
constexpr std::array<std::span<const int32_t>, 4> kCombineGroups{kKickersAndPassers, kBacksAndLine, kFrontAndEnds,
                                                                 kSecondLevel};

// One step of the work ethic scale: an ethic strictly greater than `above` earns `slots`.
struct EthicSlots {
    int32_t above;
    int32_t slots;
};
// Highest step first, since the first match wins: 86 gives 11, 85 gives 10, 51 gives 9, and 50
// falls through to kFewestSlots.
constexpr std::array<EthicSlots, 3> kEthicSlots{{{85, 11}, {70, 10}, {50, 9}}};
constexpr int32_t kFewestSlots = 8;

// Looks through the whole of PTBS, without regard to a team.
[[nodiscard]] bool OnBoard(PlayerId player)
{
    return DbExists("select * from PTBS where PGID = ?"_q, player);
}

}  // namespace

std::string CountdownEventTextId(int32_t event)
{
    return TextOf(kEventTextIds, event);
}

std::string CountdownTaskTextId(int32_t task)
{
    return TextOf(kTaskTextIds, task);
}

DbResult RosterBlockBegin()
{
    RosterBlockHeaderData& roster = State().roster;
    // Cleared before the query, so that a failed count leaves an empty header rather than the last
    // team's.
    roster = {};
    const TeamId team = FranUserTeamId();
    int32_t players = 0;
    DB_TRY(DbExec("select count(*) into ? from PLAY where TGID = ?"_q, &players, team));
    roster = {team, players};
    return DbResult::Ok;
}

RosterBlockHeaderData RosterBlockHeader()
{
    return State().roster;
}

void RosterBlockRecordClear(RosterRecord& record)
{
    record.fill(0);
}

// Clears first and then copies each field of the table to its place, so one record can be reused
// from row to row with nothing left over from a longer name.
DbResult RosterBlockRecordRead(DbScan& players, RosterRecord& record)
{
    RosterBlockRecordClear(record);
    for (const RecordField& field : kRecordFields) {
        const DbValue value = players.Value(field.field);
        if (field.text) {
            const std::string& text = value.Text();
            // At most width - 1 bytes are copied, and the cleared last byte ends the text: a PFNA
            // of 12 bytes holds 11 characters.
            std::memcpy(&record[field.offset], text.data(), std::min(text.size(), field.width - 1));
        } else {
            PutNumber(record, field, static_cast<uint32_t>(value.Int()));
        }
    }
    return players.Result();
}

DbResult RosterBlockWrite(std::vector<uint8_t>& block)
{
    block.clear();
    DB_TRY(RosterBlockBegin());
    return WriteRosterBlock(RosterBlockHeader(), block);
}

// Counts for itself and passes the header directly, so the user's header in State() is neither
// needed nor changed.
DbResult CopyTeamRosterRecords(TeamId team, std::vector<uint8_t>& block)
{
    block.clear();
    int32_t players = 0;
    DB_TRY(DbExec("select count(*) into ? from PLAY where TGID = ?"_q, &players, team));
    return WriteRosterBlock({team, players}, block);
}

// Draws again whenever a number is already among those accepted, so the number of draws taken from
// the stream varies. An empty `out` succeeds without a draw if the range is not reversed.
bool RandomDistinct(int32_t low, int32_t high, std::span<int32_t> out)
{
    // Counted in 64 bits because high - low + 1 can overflow 32. The test also guarantees that the
    // loop below can end: with fewer values than places it would draw forever.
    if (high < low || static_cast<int64_t>(high) - low + 1 < static_cast<int64_t>(out.size()))
        return false;
    for (size_t i = 0; i < out.size(); ++i) {
        int32_t drawn = 0;
        do {
            drawn = core::RandomBetween(core::RandomStream::Game, low, high);
        } while (std::find(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(i), drawn) !=
                 out.begin() + static_cast<std::ptrdiff_t>(i));
        out[i] = drawn;
    }
    return true;
}

// Picks a post, ranks the free skivors who hold it, and mails three random ones of the top 15. Ok
// with `sent` false means that there was nothing to send, not that something failed.
DbResult StaffCandidatesMail(bool& sent)
{
    sent = false;
    if (CalNowInEventRange(Milestone::BreakStart, Milestone::BreakEnd))
        return DbResult::Ok;
    // The role is drawn before the pool is known, so a post with too few candidates ends the
    // attempt; no other role is tried.
    const std::vector<size_t> wanted = WantedRoles();
    const CandidateRole& role = kCandidateRoles[wanted[static_cast<size_t>(
        core::RandomInRange(core::RandomStream::Game, static_cast<int32_t>(wanted.size())))]];
    SkivorId skivor = kNoSkivor;
    std::vector<SkivorId> candidates;
    // The rating is bound as the column to order by, best first, which makes a position in
    // `candidates` a rank.
    DbScan pool("select CCID into ? from SKVR where TGID = ? and COPS = ? order by ? desc"_q, &skivor, kFreeAgentTeam,
                role.post, role.rating);
    while (pool.Next())
        candidates.push_back(skivor);
    DB_TRY(pool.Result());
    if (candidates.size() < kCandidatesOffered)
        return DbResult::Ok;
    // With 20 candidates the picks come from ranks 0 to 14, with 4 from ranks 0 to 3. At least
    // three are left here, so the draw of three can succeed.
    const auto considered = static_cast<int32_t>(std::min(candidates.size(), kCandidatesConsidered));
    std::array<int32_t, kCandidatesOffered> picks{};
    if (!RandomDistinct(0, considered - 1, picks))
        return DbResult::Ok;
    DB_TRY(MailInbox::Send(MailType::StaffCandidates, CalNowPlusTwoWeeks(), candidates[static_cast<size_t>(picks[0])],
                           candidates[static_cast<size_t>(picks[1])], candidates[static_cast<size_t>(picks[2])]));
    sent = true;
    return DbResult::Ok;
}

// Hands out the shared list itself, not a copy; what a caller changes, CombineAddProspects sees.
CombineProspects& CombineProspectList()
{
    return State().combine;
}

int32_t CombineGroupOf(int32_t position)
{
    for (size_t group = 0; group < kCombineGroups.size(); ++group)
        if (std::ranges::find(kCombineGroups[group], position) != kCombineGroups[group].end())
            return static_cast<int32_t>(group) + 1;
    return 0;
}

std::span<const int32_t> CombineGroupPositions(int32_t group)
{
    if (group < 1 || static_cast<size_t>(group) > kCombineGroups.size())
        return {};
    return kCombineGroups[static_cast<size_t>(group - 1)];
}

// Starts from the slots that the head skivor's ethic earns and takes off the listed players of
// each position in turn. An ethic of 72 gives 10; with 1, 0, 2 and 3 listed in group 1, 4 remain.
// No head, a wrong group or a failed query gives 0.
int32_t CombineOpenSlots(TeamId team, int32_t group)
{
    const auto& groups = kCombineGroups;
    if (group < 1 || static_cast<size_t>(group) > groups.size())
        return 0;
    SkvrRow skivors;
    const SkivorId head = skivors.SelectByTeamRole(team, StaffPost::Head);
    if (head == SkvrRow::kNobody)
        return 0;
    const int32_t ethic = skivors.Ceth(head);
    int32_t slots = kFewestSlots;
    for (const EthicSlots& step : kEthicSlots) {
        if (ethic > step.above) {
            slots = step.slots;
            break;
        }
    }
    for (int32_t position : groups[static_cast<size_t>(group - 1)]) {
        // Reset for each position, so that a query without a row counts as none listed instead of
        // repeating the last count.
        int32_t listed = 0;
        // A count over a join of no rows is no row.
        if (AllowNoRow(DbExec(
                "select count(*) into ? from PTBS inner join PLAY on PLAY.PGID = PTBS.PGID where PLAY.PPOS = ?"_q,
                &listed, position)) != DbResult::Ok)
            return 0;
        // Stops before the subtraction could go below zero, as a board may hold more than the
        // present ethic allows.
        if (listed > slots)
            return 0;
        slots -= listed;
    }
    return slots;
}

DbResult CombineDayList(int32_t day, std::vector<PlayerId>& prospects)
{
    prospects.clear();
    if (day < 1 || static_cast<size_t>(day) > kCombineGroups.size())
        return DbResult::Ok;
    const std::span<const int32_t> positions = kCombineGroups[static_cast<size_t>(day - 1)];
    PlayerId player = kNoPlayer;
    int32_t position = 0;
    // The whole board is read once and filtered here, which keeps its order; a query for each
    // position would group the players by position instead.
    DbScan board("select PTBS.PGID into ?, PLAY.PPOS into ? from PTBS inner join PLAY on PLAY.PGID = PTBS.PGID"_q,
                 &player, &position);
    while (board.Next()) {
        if (std::ranges::find(positions, position) != positions.end())
            prospects.push_back(player);
    }
    // An empty board is an ordinary answer, so having no row is not an error.
    return AllowNoRow(board.Result());
}

size_t CombineTeamPicks(TeamId team, std::span<int32_t> picks)
{
    int32_t pick = 0;
    size_t listed = 0;
    DbScan rows("select DPNM into ? from DRPK where DPID = ?"_q, &pick, team);
    // The room is checked before the scan moves, so a full or empty `picks` is never written past
    // its end.
    while (listed < picks.size() && rows.Next())
        picks[listed++] = pick;
    // After a failed scan the count is 0 even if some picks were written; only the entries counted
    // are to be used.
    return rows.Result() == DbResult::Ok ? listed : 0;
}

// Walks outward from the projection with two scans and takes from them in turn, the lower side
// first. It does not compare distances: with 10 asked for and projections 4, 10, 11 and 12
// eligible, the order is 10, 11, 4, 12. The team is not used.
DbResult CombineAddProspects(TeamId, Position position, int32_t projection, int32_t count, int32_t& added)
{
    added = 0;
    CombineProspects& list = CombineProspectList();
    PlayerId lowPlayer = kNoPlayer;
    PlayerId highPlayer = kNoPlayer;
    // An exact match of the projection falls on this side alone, so no player can come from both
    // scans.
    DbScan lower("select PGID into ? from PLAY where TGID = ? and PPOS = ? and PDPI <= ? order by PDPI desc"_q,
                 &lowPlayer, kDraftPoolTeam, position, projection);
    DbScan higher("select PGID into ? from PLAY where TGID = ? and PPOS = ? and PDPI > ? order by PDPI"_q, &highPlayer,
                  kDraftPoolTeam, position, projection);
    const PlayRow players;
    // A player who is passed over still returns Ok and does not count towards `count`, so the walk
    // goes on to the next one.
    const auto take = [&](PlayerId player) -> DbResult {
        if (added >= count || list.players.size() >= kCombineProspectCapacity || OnBoard(player) ||
            players.ScoutingGrade(player) <= 0)
            return DbResult::Ok;
        // The list takes only a player whom this call accepted, so the two stay in step.
        if (!FranScoutingAdd(player))
            return DbResult::Ok;
        list.players.push_back(player);
        ++added;
        return DbResult::Ok;
    };
    bool lowerLeft = true;
    bool higherLeft = true;
    while ((lowerLeft || higherLeft) && added < count && list.players.size() < kCombineProspectCapacity) {
        // Once a side has run out, the short circuit keeps Next from being called on its finished
        // scan while the other side goes on.
        lowerLeft = lowerLeft && lower.Next();
        if (lowerLeft)
            DB_TRY(take(lowPlayer));
        higherLeft = higherLeft && higher.Next();
        // The lower side may just have filled the count, so it is tested again before another
        // player is taken.
        if (higherLeft && added < count)
            DB_TRY(take(highPlayer));
    }
    DB_TRY(lower.Result());
    return higher.Result();
}

DbResult CombineScoutProspect(PlayerId player, TeamId team)
{
    PlayRow players;
    const Position position = players.Position(player);
    SkvrRow reader;
    SkivorId skivor = kNoSkivor;
    std::optional<int32_t> best;
    DbScan staff("select CCID into ? from SKVR where TGID = ?"_q, &skivor, team);
    while (staff.Next()) {
        // The mean of the two ratings, rounded down for positive ones: 70 and 85 give 77. The best
        // single skivor decides, so more staff of lower judgement change nothing.
        const int32_t judgement = (reader.Chpe(skivor) + reader.PositionRating(skivor, position)) / 2;
        best = std::max(best.value_or(judgement), judgement);
    }
    DB_TRY(staff.Result());
    // A team without staff leaves the prospect's grade as it was.
    if (!best)
        return DbResult::Ok;
    return players.ReduceScoutingGrade(player, *best, ScoutingStep::Halved);
}

}  // namespace franchise
