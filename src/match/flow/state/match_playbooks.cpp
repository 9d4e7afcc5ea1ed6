/*
 * Keeps the play selections of both sides in one registered state block and answers questions
 * about them: formations, play records, candidate ids, flags and play codes. PlaybookBlockInit
 * registers the block, PlaybookBlockReset gives it its starting values and PlaybookBlockRelease
 * drops the pointer. Selections are reached through PlaybookSideRecord and PlaybookSelectionOf,
 * which check side and entry. The override code and the name source live outside the block. The
 * later functions choose a playbook by game mode, turn it into a database code, read play names
 * from that database and work out a playbook's resource item.
 */
#include "match/flow/state/match_playbooks.h"

#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/data/game_state.h"
#include "franchise/data/rows/skivor_row.h"
#include "match/flow/state/play_name_tokens.h"
#include "match/setup/match_teams.h"
#include "pending/match.h"
#include "pending/match_flow.h"
#include "tdb/database.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kPlaybooksTag = "plbk"_cc;
constexpr core::FourCc kFirstTeamPlaybook = "PBT1"_cc;
constexpr core::FourCc kFirstPlainPlaybook = "PBD1"_cc;
// Stands for no database in the block's integer fields; a zero there would be turned into a code
// by CodeOf.
constexpr int32_t kNone = -1;
// Candidate 0 is entry 3 and candidate 4 is entry 7, the last of a side's eight.
constexpr int32_t kFirstCandidate = 3;

struct MatchPlaybooks {
    uint32_t flags;
    int32_t teamDatabase;   ///< a database code, or -1
    int32_t plainDatabase;  ///< a database code, or -1
    std::array<int32_t, 2> reserved;
    std::array<SidePlaybook, 2> sides;
    std::array<std::byte, 88> trailerArea;
    int32_t trailer;
};
// The block is cleared and compared as raw bytes, so its members must stay plain data, without
// strings or containers that own memory.
static_assert(std::is_trivially_copyable_v<MatchPlaybooks>);

MatchPlaybooks* playbooks = nullptr;
// Lives outside the block, so it can be set before the block exists, and a reset leaves it in
// force.
std::optional<core::FourCc> overrideCode;
/// The database that play names are read from, chosen before the play-call screen shows them.
std::optional<core::FourCc> nameSource;

/// Two blocks compare by their first differing byte; the block has no checksum, for each peer loads its own plays.
uint32_t CompareOrChecksum(const void* data, const void* other)
{
    if (other == nullptr)
        return 0;
    // Only the sign of memcmp's result is defined, so it is brought to -1, 0 or 1; -1 is returned
    // as 0xFFFFFFFF.
    const int order = std::memcmp(data, other, sizeof(MatchPlaybooks));
    return static_cast<uint32_t>(order < 0 ? -1 : order > 0 ? 1 : 0);
}

std::optional<core::FourCc> CodeOf(int32_t value)
{
    if (value == kNone)
        return std::nullopt;
    return static_cast<core::FourCc>(static_cast<uint32_t>(value));
}

int32_t ValueOf(core::FourCc code)
{
    return static_cast<int32_t>(static_cast<uint32_t>(code));
}

}  // namespace

core::StateBlock* PlaybookBlockInit()
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, playbooks, kPlaybooksTag);
    if (block == nullptr)
        return nullptr;
    core::StateBlockSetCallbacks(*block, {.compareOrChecksum = CompareOrChecksum});
    // Committed once the callback is attached. No field is filled here, so PlaybookBlockReset has
    // to run before the database codes can be relied on.
    core::CommitStateBlock(*block);
    return block;
}

void PlaybookBlockReset()
{
    if (playbooks == nullptr)
        return;
    // Zeroing comes first, because the fields whose empty value is -1 are set one by one after it.
    // The flags, each side's valueB and the selections start at zero.
    std::memset(static_cast<void*>(playbooks), 0, sizeof(MatchPlaybooks));
    // The databases are looked up once, here; one that is opened later is not noticed until the
    // next reset.
    playbooks->teamDatabase = tdb::DbIsOpen(kFirstTeamPlaybook) ? ValueOf(kFirstTeamPlaybook) : kNone;
    playbooks->plainDatabase = tdb::DbIsOpen(kFirstPlainPlaybook) ? ValueOf(kFirstPlainPlaybook) : kNone;
    playbooks->reserved = {kNone, kNone};
    for (SidePlaybook& side : playbooks->sides)
        side.tail.valueA = kNone;
    playbooks->trailer = kNone;
}

void PlaybookBlockRelease()
{
    playbooks = nullptr;
    overrideCode.reset();
}

SidePlaybook* PlaybookSideRecord(int32_t side)
{
    if (playbooks == nullptr || side < 0 || side >= static_cast<int32_t>(playbooks->sides.size()))
        return nullptr;
    return &playbooks->sides[static_cast<size_t>(side)];
}

bool PlaybookBlockExists()
{
    return playbooks != nullptr;
}

std::optional<core::FourCc> PlaybookTeamDatabase()
{
    return playbooks != nullptr ? CodeOf(playbooks->teamDatabase) : std::nullopt;
}

std::optional<core::FourCc> PlaybookPlainDatabase()
{
    return playbooks != nullptr ? CodeOf(playbooks->plainDatabase) : std::nullopt;
}

void SetPlaybookOverride(std::optional<core::FourCc> code)
{
    overrideCode = code;
}

std::optional<core::FourCc> PlaybookOverrideCode()
{
    return overrideCode;
}

uint32_t PlaybookFlags()
{
    return playbooks != nullptr ? playbooks->flags : 0;
}

void PlaybookFlagsSet(uint32_t bits)
{
    if (playbooks != nullptr)
        playbooks->flags |= bits;
}

void PlaybookFlagsClear(uint32_t bits)
{
    if (playbooks != nullptr)
        playbooks->flags &= ~bits;
}

int32_t PlaybookTrailerValue()
{
    return playbooks != nullptr ? playbooks->trailer : kNone;
}

PlaybookSelection* PlaybookSelectionOf(int32_t side, int32_t entry)
{
    // The side and the block are checked by PlaybookSideRecord, the entry here. The pointer leads
    // into the block itself, so a write through it changes the match's state.
    SidePlaybook* playbook = PlaybookSideRecord(side);
    if (playbook == nullptr || entry < 0 || entry >= kPlaybookSelections)
        return nullptr;
    return &playbook->selections[static_cast<size_t>(entry)];
}

int32_t PlaybookCandidateId(int32_t side, int32_t candidate)
{
    constexpr size_t kPlayWord = 2;
    // Checked before the offset is added: candidate -1 would otherwise read entry 2, which is no
    // candidate.
    if (candidate < 0 || candidate >= kPlayCandidates)
        return 0;
    const PlaybookSelection* selection = PlaybookSelectionOf(side, kFirstCandidate + candidate);
    return selection != nullptr ? selection->head[kPlayWord] : 0;
}

uint8_t PlaybookCandidateFlag(int32_t side, int32_t candidate)
{
    // Tested first, since the tail holds records for candidates 0 to 3 only. The fifth answers 1
    // even for a wrong side.
    if (candidate == kPlaybookFlaggedCandidates)
        return 1;
    const SidePlaybook* playbook = PlaybookSideRecord(side);
    if (playbook == nullptr || candidate < 0 || candidate > kPlaybookFlaggedCandidates)
        return 0;
    return playbook->tail.candidates[static_cast<size_t>(candidate)][0];
}

int32_t PlaybookSideValueB(int32_t side)
{
    const SidePlaybook* playbook = PlaybookSideRecord(side);
    return playbook != nullptr ? playbook->tail.valueB : 0;
}

void PlaybookSaveCurrent(int32_t side)
{
    // Copies the formation alone: the previous entry's head and play record stay as they were,
    // unlike in PlaybookPushSelection.
    if (SidePlaybook* playbook = PlaybookSideRecord(side))
        playbook->selections[1].formation = playbook->selections[0].formation;
}

void PlaybookPushSelection(int32_t side, int32_t valueB, int32_t set, int32_t formation, int32_t play)
{
    SidePlaybook* playbook = PlaybookSideRecord(side);
    if (playbook == nullptr)
        return;
    // The whole entry is copied before the new identifiers are written; the other way round, both
    // entries would carry the new play. After pushes of plays 10 and 20, entry 0 names 20 and
    // entry 1 names 10.
    playbook->selections[1] = playbook->selections[0];
    playbook->tail.valueB = valueB;
    PlaybookSelection& current = playbook->selections[0];
    // Only three head words change. Entry 0's formation and play record stay the earlier ones
    // until they are filled elsewhere, so right after a push PlaybookPlayCode still gives the
    // earlier code.
    current.head[0] = set;
    current.head[1] = formation;
    current.head[2] = play;
}

}  // namespace match

namespace match {
namespace {

using namespace core::literals;

constexpr int32_t kCurrentEntry = 0;
constexpr int32_t kPreviousEntry = 1;
constexpr int32_t kEngineEntry = 2;
constexpr int32_t kFirstCandidateEntry = 3;
/// Sets of play numbers that the snap and the play engine test the formation block's play against.
constexpr std::array<int32_t, 18> kSetA = {35,  36,  109, 115, 122, 129, 130, 137, 138,
                                           142, 154, 183, 184, 263, 266, 267, 276, 277};
// Inclusive ranges, a lone code being a pair of equal numbers. No code lies both here and in
// kSetA.
constexpr std::array<std::pair<int32_t, int32_t>, 36> kSetB = {{
    {1, 1},     {4, 4},     {10, 10},   {16, 21},   {28, 29},   {31, 33},   {43, 44},   {47, 47},   {49, 49},
    {51, 55},   {57, 57},   {61, 61},   {88, 91},   {117, 117}, {131, 136}, {140, 140}, {150, 150}, {155, 156},
    {163, 164}, {168, 168}, {171, 171}, {173, 173}, {178, 179}, {185, 185}, {191, 192}, {204, 210}, {212, 212},
    {215, 219}, {224, 225}, {227, 227}, {232, 236}, {243, 244}, {251, 252}, {255, 256}, {264, 264}, {275, 275},
}};

PlaybookSelection* Entry(int32_t side, int32_t entry)
{
    return PlaybookSelectionOf(side, entry);
}

}  // namespace

FormationRecord* TeamPlaybook(int32_t side)
{
    PlaybookSelection* s = Entry(side, kCurrentEntry);
    return s != nullptr ? &s->formation : nullptr;
}

PlayRecord* TeamPlayList(int32_t side)
{
    PlaybookSelection* s = Entry(side, kCurrentEntry);
    return s != nullptr ? &s->play : nullptr;
}

FormationRecord* PlaybookPrevious(int32_t side)
{
    PlaybookSelection* s = Entry(side, kPreviousEntry);
    return s != nullptr ? &s->formation : nullptr;
}

PlayRecord* PlaybookPreviousPlay(int32_t side)
{
    PlaybookSelection* s = Entry(side, kPreviousEntry);
    return s != nullptr ? &s->play : nullptr;
}

FormationRecord* PlaybookEntry2(int32_t side)
{
    PlaybookSelection* s = Entry(side, kEngineEntry);
    return s != nullptr ? &s->formation : nullptr;
}

PlayRecord* PlaybookEntry2Play(int32_t side)
{
    PlaybookSelection* s = Entry(side, kEngineEntry);
    return s != nullptr ? &s->play : nullptr;
}

PlayRecord* PlaybookCandidatePlay(int32_t side, int32_t candidate)
{
    if (candidate < 0 || candidate >= kPlayCandidates)
        return nullptr;
    PlaybookSelection* s = Entry(side, kFirstCandidateEntry + candidate);
    return s != nullptr ? &s->play : nullptr;
}

std::string PlaybookCandidateName(int32_t candidate)
{
    const PlayRecord* play = PlaybookCandidatePlay(0, candidate);
    if (play == nullptr)
        return {};
    // A name may fill its whole field without a closing zero, so the search for the end is bounded
    // by the field's size.
    std::string name(play->name.data(), strnlen(play->name.data(), play->name.size()));
    (void)ExpandPlayNameToken(name, play->name.size());
    return name;
}

int32_t PlayRecordEntryTail(const PlayRecord& play, int32_t player)
{
    if (player < 0 || player >= static_cast<int32_t>(play.players.size()))
        return 0;
    return static_cast<int32_t>(play.players[static_cast<size_t>(player)].role);
}

std::optional<core::FourCc> PlaybookTableCode(int32_t playbook, PlaybookTable table)
{
    // The override is returned before the playbook number is looked at, so even playbook -1 gets a
    // code while it is set.
    if (const std::optional<core::FourCc> forced = PlaybookOverrideCode())
        return forced;
    const bool team = table == PlaybookTable::TeamCopy;
    if (playbook == 0)
        return team ? "PBT1"_cc : "PBD1"_cc;
    if (playbook == 1)
        return team ? "PBT2"_cc : "PBD2"_cc;
    return std::nullopt;
}

int32_t PlaybookPlayCode(int32_t side)
{
    const FormationRecord* block = TeamPlaybook(side);
    return block != nullptr ? block->setId : 0;
}

// The number tested is the formation block's setId, the one PlaybookPlayCode returns, not a play
// identifier from a selection's head.
bool PlayNumberInSetA(const FormationRecord& block)
{
    return std::find(kSetA.begin(), kSetA.end(), block.setId) != kSetA.end();
}

bool PlayNumberInSetB(const FormationRecord& block)
{
    // Code 134 lies in 131 to 136 and is found; 30 falls between the ranges 28 to 29 and 31 to 33
    // and is not.
    return std::any_of(kSetB.begin(), kSetB.end(), [&](const std::pair<int32_t, int32_t>& range) {
        return block.setId >= range.first && block.setId <= range.second;
    });
}

}  // namespace match

namespace match {

bool SkvrUsesSecondFront(int32_t side)
{
    using namespace tdb::literals;
    constexpr int32_t kFourManFrom = 50;
    int32_t front = kFourManFrom;
    const int32_t team = side == 0 || side == 1 ? TeamDbTeamId(side) : -1;
    // Without the head skivor's row the team plays the four-man front.
    if (tdb::DbExec("select CDTY into ? from SKVR where TGID = ? and COPS = ?"_q, &front, team, 0) != tdb::DbResult::Ok)
        front = kFourManFrom;
    // A CDTY of 49 answers true and 50 answers false, as does a team without the row.
    return front < kFourManFrom;
}

}  // namespace match

namespace match {

int32_t PlaybookForSide(int32_t side)
{
    using namespace tdb::literals;
    constexpr int32_t kNoController = 15;
    if (!franchise::IsInGameRunning())
        return 0;
    switch (franchise::GetGameModeType()) {
    case franchise::GameModeType::Exhibition:
    case franchise::GameModeType::Franchise: {
        int32_t controller = kNoController;
        // Without the set-up slot's row the first slot has no controller.
        if (tdb::DbExec("select lgid into ? from TMCO where SLNU = ?"_q, &controller, 0) != tdb::DbResult::Ok)
            controller = kNoController;
        // With a controller in the slot, side 0 gets playbook 0 and side 1 gets playbook 1;
        // without one they swap. A side that is neither, such as the 255 PlaybookNameSource passes
        // for no user side, gets 1 both ways.
        const int32_t first = controller == kNoController ? 1 : 0;
        return side != first ? 1 : 0;
    }
    case franchise::GameModeType::Online:
        return side == 0 || side == 1 ? side : -1;
    case franchise::GameModeType::PracticeDrill:
        // Each drill flag counts for its own side only; a side whose flag is not set gets playbook
        // 0.
        return (side == 1 && pending::DrillSide1UsesSecondPlaybook()) ||
                       (side == 0 && pending::DrillSide0UsesFirstPlaybook())
                   ? 1
                   : 0;
    default:
        return -1;
    }
}

}  // namespace match

namespace match {

void PlaybookNameSource()
{
    constexpr int32_t kNoSide = 255;
    int32_t userSide = kNoSide;
    if (franchise::IsInGameRunning())
        userSide =
            pending::PracticeDrillActive() ? (pending::DrillReportsUserSide() ? 0 : kNoSide) : pending::GetUserSide();
    if (const std::optional<core::FourCc> forced = PlaybookOverrideCode()) {
        nameSource = forced;
        return;
    }
    // No user side goes through as 255. Outside a running game that gives playbook 0 and, as no
    // user plays, the plain PBD1; in an online game it gives -1, so the source is cleared and
    // PlayName returns its blank.
    const int32_t playbook = PlaybookForSide(userSide);
    const bool userPlays = userSide == 0 || userSide == 1;
    if (playbook == 0 || playbook == 1)
        nameSource = PlaybookTableCode(playbook, userPlays ? PlaybookTable::TeamCopy : PlaybookTable::Plain);
    else
        nameSource.reset();
}

std::string PlayName(int32_t play)
{
    using namespace tdb::literals;
    if (!nameSource)
        return " ";
    std::string name;
    {
        // The scope covers the query alone and ends before the token is expanded.
        tdb::DbUseScope use(*nameSource);
        // A missing database or row leaves the name empty; a name never fails.
        if (use.Result() == tdb::DbResult::Ok &&
            tdb::DbExec("select name into ? from PBPL where PBPL = ?"_q, &name, play) != tdb::DbResult::Ok)
            name.clear();
    }
    (void)ExpandPlayNameToken(name, kPlayNameRoom);
    return name;
}

int32_t PlaybookItemNumber(int32_t playbook, PlaybookSideKind kind, int32_t team, int32_t& resolved)
{
    using namespace tdb::literals;
    constexpr int32_t kTeamsOwnBook = 155;
    constexpr int32_t kAnyTeam = 1016;
    constexpr int32_t kTeams = 32;
    constexpr int32_t kDrillBooksFrom = 88;
    constexpr int32_t kLastStockBook = 4;
    constexpr int32_t kDefenseBooks = 21;
    constexpr int32_t kOffenseItems = 3;
    const bool defense = kind == PlaybookSideKind::Defense;
    int32_t p = playbook;
    if (p == kTeamsOwnBook) {
        // A team is drawn only when the team's own book is asked for; with a fixed book the team
        // number is not used.
        if (team == kAnyTeam)
            team = core::RandomInRange(core::RandomStream::Game, kTeams) + 1;
        // Book 0 is the fallback from here on: it stays when there is no head skivor, and it is
        // the default passed to DbValueOr.
        p = 0;
        franchise::SkvrRow row;
        const franchise::SkivorId head = row.SelectByTeamRole(team, franchise::StaffPost::Head);
        // Without a head skivor the team plays book 0.
        if (head != franchise::SkvrRow::kNobody && head != franchise::kNoSkivor) {
            if (defense)
                p = tdb::DbValueOr(p, "select CDID from SKVR where CCID = ?"_q, head);
            else
                p = tdb::DbValueOr(p, "select CPID from SKVR where CCID = ?"_q, head);
        }
    }
    const bool drill = pending::PracticeDrillActive();
    const bool side1Drill = drill && pending::DrillSide1UsesSecondPlaybook();
    // This case comes before the ordinary defense rule, so 21 is not added as well. Books up to 4
    // move up by 88 and higher ones stay: 3 becomes 91, while 5 remains 5.
    if (drill && pending::DrillSide0UsesFirstPlaybook() && defense) {
        if (p <= kLastStockBook)
            p += kDrillBooksFrom;
    } else if (side1Drill) {
        // In this drill defense is shifted as usual and offense takes the drill books instead:
        // offense book 2 becomes 90.
        if (defense)
            p += kDefenseBooks;
        else if (p <= kLastStockBook)
            p += kDrillBooksFrom;
    } else if (defense) {
        p += kDefenseBooks;
    }
    resolved = p;
    // The extra 3 is for offense outside the side 1 drill, and `resolved` does not include it.
    // Without a drill, offense book 10 resolves to 10 and is item 13, while defense book 10
    // resolves to 31 and is item 31.
    return defense || side1Drill ? p : p + kOffenseItems;
}

}  // namespace match
