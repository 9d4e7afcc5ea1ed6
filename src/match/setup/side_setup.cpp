/*
 * Holds the state of a match's two sides while it is set up and carries each choice between the
 * front end, the database tables and a linked peer. A team goes from the open team list to the
 * side's chosen team, then into its set-up row, and for this machine's own side on to the peer;
 * the peer's messages take the opposite path after their lengths and values are checked. All of
 * this shares one static state, so the order of calls counts: the team list must be open before
 * rows are looked up, a side's team must be read before its uniforms are listed, and the home
 * shade must be known before the away uniform is picked. A watch on STTM repeats the later steps
 * whenever a set-up row is updated.
 */
#include "match/setup/side_setup.h"

#include "franchise/data/game_state.h"
#include "franchise/personnel/league/game_info.h"
#include "franchise/records/setup/setup_slots.h"
#include "match/setup/game_options.h"
#include "match/setup/match_teams.h"

#include "pending/online.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace match {

using namespace franchise;

namespace {

constexpr int32_t kSides = 2;
constexpr int32_t kUniformOption = 6;  // OFMC
// How many of the thirteen user options go into firstOptions; the other eleven follow in
// otherOptions, so the split must match the sizes of those two arrays.
constexpr int32_t kOptionFirstTwo = 2;
/// The controllers a side can have: bit i of a controller mask is controller i.
constexpr int32_t kControllerMaskLimit = 0xFFFF;
// Four 32-bit values: team, side, type and image, in the order in which SideTeamCommit sends them.
constexpr size_t kTeamMessageBytes = 16;
// Two 32-bit values: the slot and its controller mask, as ControllersPublish sends them.
constexpr size_t kControllersMessageBytes = 8;
/// A side's fourteen settings, 16 bits each.
constexpr size_t kOptionsMessageBytes = kSideSettingCount * sizeof(uint16_t);
// An exclusive limit, so ids 0 to 1022 pass; the type limit below is inclusive and lets 31
// through.
constexpr int32_t kTeamIdLimit = 1023;
constexpr int32_t kTeamTypeLimit = 31;

// The rows that a query gave for one side, kept in the order of that query, so that an index stays
// valid until the list is read again.
struct SideCursor {
    std::vector<int32_t> rows;  ///< team ids, or uniform ids
    int32_t position = 0;
};

// Everything that SideSetupReset clears in one assignment. A field added here is reset with the
// rest, so whatever must outlive a match belongs outside it, as the hooks and the watch flag do.
struct SetupState {
    std::array<SideSetup, kSides> sides{};
    std::array<bool, kSides> readied{};
    // Team ids in list order; the row numbers handed around by the team functions are indexes into
    // this vector and lose their meaning when it is refilled.
    std::vector<int32_t> teamList;
    // For each side, the teams that share the chosen team's TGRP value; SideTeamCommit takes the
    // first of them.
    std::array<SideCursor, kSides> groups{};
    std::array<SideCursor, kSides> uniforms{};
    std::array<int32_t, kSides> chosenTeams{kNoTeam, kNoTeam};
    // Row of each side's team in teamList. It equals the size of the list when the front end named
    // a team that the list lacks.
    std::array<int32_t, kSides> listRows{};
    bool onlineReady = false;
};
SetupState setup;
// Bound by the shell and kept apart from the set-up state, so a reset for a new match leaves the
// bindings in place.
MatchSetupHooks hooks;
bool teamChoiceWatched = false;

bool SideValid(int32_t side)
{
    return side >= 0 && side < kSides;
}

// Does no range check: callers test the side with SideValid first or pass a constant.
SideSetup& Record(int32_t side)
{
    return setup.sides[static_cast<size_t>(side)];
}

/// A message to the peer: its four-letter code, then its 32-bit values in order.
template <size_t N>
void SendToPeer(const char (&code)[5], const std::array<int32_t, N>& values)
{
    // The code takes four bytes without its terminating zero, then four bytes for each value: the
    // two values of "ctrs" make 4 + 2 * 4 = 12 bytes. Values are copied in the machine's own byte
    // order and Read32 reads them the same way, so both ends must share it.
    std::array<uint8_t, 4 + N * sizeof(int32_t)> bytes{};
    std::memcpy(bytes.data(), code, 4);
    for (size_t i = 0; i < N; ++i)
        std::memcpy(bytes.data() + 4 + i * sizeof(int32_t), &values[i], sizeof(int32_t));
    // Without a link there is nobody to tell; the peer learns the state when it joins.
    (void)pending::NetGameMessageQueue(bytes);
}

/// The link state in which this machine is the host, owns side 0 and publishes as slot 0.
constexpr int32_t kHostLinkState = 1;
// Tells a lone machine from a linked one. OwnSlot gives 1 for both a lone machine and the one that
// is not the host, so its result alone does not show whether a peer exists.
constexpr int32_t kNoLink = -1;

/// The slot of this machine: the host's is 0, and the other machine's, or the lone machine's, is 1.
int32_t OwnSlot()
{
    return pending::PeerLinkState() == kHostLinkState ? 0 : 1;
}

// The index counts 32-bit values, not bytes. Nothing here checks the length, so the caller must
// have compared the body's size first. The copy avoids reading an integer through a pointer that
// may not be aligned.
int32_t Read32(std::span<const std::byte> body, size_t index)
{
    int32_t value = 0;
    std::memcpy(&value, body.data() + index * sizeof(value), sizeof(value));
    return value;
}

// A negative group lists the teams of type 0, any other value lists one group whatever the types.
// The list is emptied first, and a scan that fails midway leaves the rows read so far, so the
// result has to be looked at to tell a short list from a full one.
DbResult ListTeams(std::vector<int32_t>& out, int32_t group)
{
    out.clear();
    int32_t team = 0;
    DbScan rows = group < 0 ? DbScan("select TGID into ? from TEAM where TTYP = 0 order by TORD"_q, &team)
                            : DbScan("select TGID into ? from TEAM where TGRP = ? order by TORD, TGRP"_q, &team, group);
    while (rows.Next())
        out.push_back(team);
    return rows.Result();
}

int32_t ShadeOfUniform(int32_t uniform)
{
    int32_t shade = 0;
    shade = DbValueOr(shade, "select ULTF from UNIF where UFID = ?"_q, uniform);
    // The shade is the low byte of ULTF: a stored 258 (0x102) gives 2. A uniform without a
    // readable row has shade 0.
    return shade & 0xFF;
}

// Slot 0 reads the home column and any other slot the away column; a failed read gives no team.
int32_t GameInfoTeamOfSlot(int32_t slot)
{
    int32_t team = kNoTeam;
    if (slot == 0)
        team = DbValueOr(team, "select GHTG from GINF"_q);
    else
        team = DbValueOr(team, "select GATG from GINF"_q);
    return team;
}

int32_t TeamForSetup(int32_t slot)
{
    switch (GetGameModeType()) {
    case GameModeType::Exhibition:
    case GameModeType::PracticeDrill:
        // These modes use two fixed team ids instead of a database row, which is why
        // SideTeamsWriteSetup and SideSetupTeamRows write no rows for them.
        return slot == 0 ? kHomeSetupTeam : kAwaySetupTeam;
    case GameModeType::Franchise:
        return GameInfoTeamOfSlot(slot);
    case GameModeType::Online:
        // Out of the online front end the match's teams stand in the game-info row; in it, in the set-up rows.
        if (hooks.onlineFrontEnd == nullptr || !hooks.onlineFrontEnd())
            return GameInfoTeamOfSlot(slot);
        [[fallthrough]];
    default: {
        int32_t team = kNoTeam;
        team = DbValueOr(team, "select TOID from STTM where SLNU = ?"_q, slot);
        return team;
    }
    }
}

DbResult SideTeamForSetup(int32_t side)
{
    SideSetup& record = Record(side);
    record.teamId = TeamForSetup(side);
    // Cleared before the query, so that a side whose team has no set-up row does not keep the type
    // of its former team.
    record.teamType = 0;
    return DbExec("select TTYP into ? from STTM where TOID = ? or TGID = ?"_q, &record.teamType, record.teamId,
                  record.teamId);
}

}  // namespace

SideSetup& SideSetupOf(int32_t side)
{
    // An invalid side yields the home side's record, since a reference has to be returned. A
    // caller that writes through the result must therefore pass 0 or 1.
    return Record(SideValid(side) ? side : 0);
}

void SideSetupReset()
{
    setup = SetupState{};
}

std::array<int32_t, kSideUserOptionCount> SideSetupUserOptions(int32_t side)
{
    const SideSetup& record = SideSetupOf(side);
    std::array<int32_t, kSideUserOptionCount> values{};
    std::copy(record.firstOptions.begin(), record.firstOptions.end(), values.begin());
    // The eleven other options land at indexes 2 to 12, after the first two at 0 and 1.
    // SideSetupSetUserOptions splits at the same point, so values written there come back
    // unchanged.
    std::copy(record.otherOptions.begin(), record.otherOptions.end(), values.begin() + kOptionFirstTwo);
    return values;
}

void SideSetupSetUserOptions(int32_t side, const std::array<int32_t, kSideUserOptionCount>& values)
{
    if (!SideValid(side))
        return;
    SideSetup& record = Record(side);
    std::copy_n(values.begin(), kOptionFirstTwo, record.firstOptions.begin());
    std::copy(values.begin() + kOptionFirstTwo, values.end(), record.otherOptions.begin());
    // The uniform option is not among the thirteen values; it is taken from the current game
    // options at the moment the user options are stored.
    record.uniformOption = OptgGet(kUniformOption);
    setup.readied[static_cast<size_t>(side)] = true;
}

bool SideSetupReadied(int32_t side)
{
    return SideValid(side) && setup.readied[static_cast<size_t>(side)];
}

DbResult TeamListOpen()
{
    // Also drops both sides' groups, because they were chosen through rows of the list that is
    // about to be replaced.
    TeamListCloseAll();
    return ListTeams(setup.teamList, -1);
}

int32_t TeamListIndexOf(int32_t teamId)
{
    const auto found = std::ranges::find(setup.teamList, teamId);
    // A team that is not in the list gives the list's size, not -1. Callers compare with the size,
    // or pass the row to SideTeamFromList, which refuses it as out of range.
    return static_cast<int32_t>(found - setup.teamList.begin());
}

int32_t TeamListFind(int32_t teamId)
{
    const int32_t row = TeamListIndexOf(teamId);
    // A missing team falls back to row 0, so the result can't be told from a real match on the
    // first row; use TeamListIndexOf where that matters.
    return row == static_cast<int32_t>(setup.teamList.size()) ? 0 : row;
}

int32_t SideTeamFromList(int32_t row, int32_t side)
{
    // A row or side out of range returns before anything changes: the side keeps its earlier team,
    // row and group.
    if (!SideValid(side) || row < 0 || row >= static_cast<int32_t>(setup.teamList.size()))
        return 0;
    const int32_t team = setup.teamList[static_cast<size_t>(row)];
    setup.chosenTeams[static_cast<size_t>(side)] = team;
    setup.listRows[static_cast<size_t>(side)] = row;
    SideCursor& group = setup.groups[static_cast<size_t>(side)];
    // The old group goes before the query, so a failed read can't leave the former team's group
    // behind for SideTeamCommit to pick from.
    group = SideCursor{};
    int32_t teamGroup = 0;
    if (DbExec("select TGRP into ? from TEAM where TGID = ?"_q, &teamGroup, team) != DbResult::Ok)
        return 0;
    (void)ListTeams(group.rows, teamGroup);  // a list that can't be read is empty, and no team is named
    return static_cast<int32_t>(group.rows.size());
}

DbResult SideTeamCommit(int32_t side)
{
    if (!SideValid(side))
        return DbResult::Ok;
    const SideCursor& group = setup.groups[static_cast<size_t>(side)];
    // The first team of the group replaces the one picked from the list: with group rows 12 and 40
    // and team 40 chosen, 12 is committed. With an empty group the chosen team itself is used.
    if (!group.rows.empty())
        setup.chosenTeams[static_cast<size_t>(side)] = group.rows.front();
    const int32_t team = setup.chosenTeams[static_cast<size_t>(side)];
    SetupTeam row;
    row.team = team;
    row.source = team;
    // Type and image are read before the slot is written, so a team without a TEAM row returns its
    // failure and leaves the set-up row as it was.
    DB_TRY(DbExec("select TTYP into ?, TDRI into ? from TEAM where TGID = ?"_q, &row.type, &row.image, team));
    DB_TRY(SetupSlotWriteTeam(side, row));
    // Just this machine's own side is announced. The receiver refuses a message for any side but
    // the sender's, and with no link there is no receiver.
    if (pending::PeerLinkState() != kNoLink && side == OwnSlot())
        SendToPeer("team", std::array<int32_t, 4>{team, side, row.type, row.image});
    return DbResult::Ok;
}

DbResult SetHomeTeamFromList(int32_t row)
{
    (void)SideTeamFromList(row, 0);
    // The commit also runs when the row was refused; it then writes the side's earlier choice
    // again.
    return SideTeamCommit(0);
}

DbResult SetAwayTeamFromList(int32_t row)
{
    (void)SideTeamFromList(row, 1);
    return SideTeamCommit(1);
}

DbResult SideTeamsWriteSetup()
{
    const GameModeType mode = GetGameModeType();
    if (mode == GameModeType::Exhibition || mode == GameModeType::PracticeDrill)
        return DbResult::Ok;
    // Home is written before away and the first failure ends the loop, so a failure on side 1
    // leaves side 0's new row in place. Nothing is sent to the peer from here.
    for (int32_t side = 0; side < kSides; ++side) {
        const int32_t team = setup.chosenTeams[static_cast<size_t>(side)];
        SetupTeam row;
        row.team = team;
        row.source = team;
        DB_TRY(DbExec("select TTYP into ?, TDRI into ? from TEAM where TGID = ?"_q, &row.type, &row.image, team));
        DB_TRY(SetupSlotWriteTeam(side, row));
    }
    return DbResult::Ok;
}

void SideTeamChoiceReset()
{
    // The groups stay, and a later SideTeamCommit would choose from them again; SideSetupTeamsInit
    // has them cleared by TeamListOpen just before.
    setup.chosenTeams = {kNoTeam, kNoTeam};
    setup.listRows = {};
}

void TeamListCloseAll()
{
    // The chosen teams and their list rows outlast the list, so a side's team can still be asked
    // for after it is closed.
    setup.teamList.clear();
    setup.groups = {};
}

int32_t SideTeamId(int32_t side)
{
    return SideValid(side) ? setup.chosenTeams[static_cast<size_t>(side)] : kNoTeam;
}

int32_t SideTeamListRow(int32_t side)
{
    return SideValid(side) ? setup.listRows[static_cast<size_t>(side)] : 0;
}

DbResult ControllersPublish()
{
    uint32_t mask = 0;
    for (int32_t controller = 0; controller < kMaxControllers; ++controller) {
        // Controllers 0 and 3 present give the mask 0b1001, which is 9. With sixteen controllers
        // the mask never exceeds 0xFFFF, the limit that PeerControllersMessage accepts.
        if (MatchControllerPresent(controller))
            mask |= 1u << controller;
    }
    const int32_t slot = OwnSlot();
    const DbResult updated = DbExec("update NWST set NWCS = ? where SLNU = ?"_q, mask, slot);
    // The slot's row may not exist yet: the update reports that as NoRow, and the insert then
    // creates it. Any other failure returns before the peer is told.
    if (updated == DbResult::NoRow)
        DB_TRY(DbExec("insert into NWST set SLNU = ?, NWCS = ?"_q, slot, mask));
    else
        DB_TRY(updated);
    SendToPeer("ctrs", std::array<int32_t, 2>{slot, static_cast<int32_t>(mask)});
    return DbResult::Ok;
}

int32_t ControllerSide(int32_t controller)
{
    int32_t slot = -1;
    // A controller without a TMCO row takes no side, and neither does one whose row can't be read.
    if (DbExec("select SLNU into ? from TMCO where lgid = ?"_q, &slot, controller) != DbResult::Ok)
        return 0;
    switch (GetGameModeType()) {
    case GameModeType::Exhibition:
        // Here slots other than 0 and 1 mean no side, whereas practice and online below count
        // every slot but 0 as away.
        return slot == 0 ? 1 : slot == 1 ? -1 : 0;
    case GameModeType::Franchise:
    case GameModeType::PracticeDrill: {
        int32_t team = kNoTeam;
        int32_t home = kNoTeam;
        int32_t away = kNoTeam;
        // In these modes the slot does not decide the side by itself: its team is compared with
        // the match's home and away teams, so a team that stands in slot 1 but is the home team
        // gives +1.
        team = DbValueOr(team, "select TGID from STTM where SLNU = ?"_q, slot);
        // Without the match's teams the controller takes no side.
        if (DbExec("select GHTG into ?, GATG into ? from GINF"_q, &home, &away) != DbResult::Ok)
            return 0;
        return team == home ? 1 : team == away ? -1 : 0;
    }
    case GameModeType::Practice:
    case GameModeType::Online:
        return slot == 0 ? 1 : -1;
    default:
        return 0;
    }
}

DbResult HomeTeamForSetup()
{
    return SideTeamForSetup(0);
}

DbResult AwayTeamForSetup()
{
    return SideTeamForSetup(1);
}

DbResult UniformCursorOpen(int32_t side)
{
    if (!SideValid(side))
        return DbResult::Ok;
    SideCursor& cursor = setup.uniforms[static_cast<size_t>(side)];
    cursor = SideCursor{};
    int32_t uniform = 0;
    // Uses the team id in the side's record, so HomeTeamForSetup or AwayTeamForSetup has to run
    // first.
    DbScan rows("select UFID into ? from TUNI where TGID = ? order by TUCO"_q, &uniform, Record(side).teamId);
    while (rows.Next())
        cursor.rows.push_back(uniform);
    Record(side).uniformCount = static_cast<int32_t>(cursor.rows.size());
    // Must follow the filling of the rows, because UniformShade looks up the record's uniformIndex
    // in them.
    Record(side).uniformShade = UniformShade(side);
    return rows.Result();
}

int32_t UniformShade(int32_t side)
{
    if (!SideValid(side))
        return 0;
    const SideCursor& cursor = setup.uniforms[static_cast<size_t>(side)];
    const int32_t index = Record(side).uniformIndex;
    // The index outlives the list it was chosen from, so it may lie past the end of a newly read
    // one; the shade is then 0.
    if (index < 0 || index >= static_cast<int32_t>(cursor.rows.size()))
        return 0;
    return ShadeOfUniform(cursor.rows[static_cast<size_t>(index)]);
}

int32_t PickAwayUniform(int32_t& count)
{
    SideSetup& away = Record(1);
    count = static_cast<int32_t>(setup.uniforms[1].rows.size());
    away.uniformCount = count;
    // With one uniform or none there is nothing to choose, so index 0 is kept even if its shade
    // equals the home side's.
    if (count <= 1) {
        away.uniformIndex = 0;
        away.uniformShade = UniformShade(1);
        return 0;
    }
    const int32_t homeShade = Record(0).uniformShade;
    const int32_t flagged = FindFlaggedAwayUniform(homeShade);
    if (flagged >= 0)
        return flagged;
    for (int32_t i = 0; i < count; ++i) {
        // Each trial is written into the record because UniformShade reads the index from there;
        // the first uniform that differs is therefore already stored on return. With home shade 2
        // and away shades 2, 2 and 5, the loop ends at index 2.
        away.uniformIndex = i;
        away.uniformShade = UniformShade(1);
        if (away.uniformShade != homeShade)
            return i;
    }
    return -1;
}

int32_t FindFlaggedAwayUniform(int32_t shade)
{
    const SideCursor& cursor = setup.uniforms[1];
    if (cursor.rows.empty())
        return -1;
    int32_t found = -1;
    int32_t counted = 0;
    for (const int32_t uniform : cursor.rows) {
        ++counted;
        int32_t preferred = 0;
        preferred = DbValueOr(preferred, "select UFAD from UNIF where UFID = ? and ULTF != ?"_q, uniform, shade);
        if (preferred == 1)
            found = counted;
    }
    return found;
}

void UniformCursorsClose()
{
    setup.uniforms = {};
}

void MatchSetupOnlineReady()
{
    // Nothing but SideSetupReset clears this flag again.
    setup.onlineReady = true;
}

bool MatchSetupOnlineReadyFlag()
{
    return setup.onlineReady;
}

bool MatchSetupForcesDecidedEnd()
{
    return false;
}

bool PeerTeamMessage(std::span<const std::byte> body)
{
    if (body.size() != kTeamMessageBytes)
        return false;
    const int32_t team = Read32(body, 0);
    const int32_t slot = Read32(body, 1);
    const int32_t type = Read32(body, 2);
    const int32_t image = Read32(body, 3);
    // The peer may only set the side it owns, with a team that exists in the list of teams. This machine plays slot 0
    // while the link state is 1, and slot 1 otherwise; the peer the other.
    const int32_t peerSide = 1 - OwnSlot();
    // Type and slot are checked before either is used, since the slot becomes an array index
    // below.
    if (!SideValid(slot) || slot != peerSide || team < 0 || team >= kTeamIdLimit || type < 0 || type > kTeamTypeLimit)
        return false;
    if (!setup.teamList.empty() && TeamListIndexOf(team) == static_cast<int32_t>(setup.teamList.size()))
        return false;
    setup.chosenTeams[static_cast<size_t>(slot)] = team;
    SetupTeam row;
    row.team = team;
    row.source = team;
    row.type = type;
    row.image = image;
    return SetupSlotWriteTeam(slot, row) == DbResult::Ok;
}

bool PeerControllersMessage(std::span<const std::byte> body)
{
    if (body.size() != kControllersMessageBytes)
        return false;
    const int32_t slot = Read32(body, 0);
    // Read as a signed value, so a mask with the top bit set comes out negative and is refused
    // along with those above 0xFFFF.
    const int32_t mask = Read32(body, 1);
    if (!SideValid(slot) || mask < 0 || mask > kControllerMaskLimit)
        return false;
    // The peer's controllers stand in its slot's network row, as this machine's own do in its slot's.
    const DbResult updated = DbExec("update NWST set NWCS = ? where SLNU = ?"_q, mask, slot);
    if (updated == DbResult::NoRow)
        return DbExec("insert into NWST set SLNU = ?, NWCS = ?"_q, slot, mask) == DbResult::Ok;
    return updated == DbResult::Ok;
}

bool PeerTeamOptionsMessage(std::span<const std::byte> body)
{
    if (body.size() != kOptionsMessageBytes)
        return false;
    SideSettings values{};
    std::memcpy(values.data(), body.data(), kOptionsMessageBytes);
    // Each machine sends the settings of the side it plays: the host side 0, the other machine side 1.
    const int32_t peerSide = 1 - OwnSlot();
    // Stored first: the next call gets just the side number and can find the values nowhere but in
    // the stored settings.
    SideSettingsStore(peerSide, values);
    SideSetupFromSettings(peerSide);
    return true;
}

}  // namespace match

namespace match {

namespace {

constexpr int32_t kSummaryControllers = 8;
/// The user byte's value for a side whose team no set-up row gives a user.
constexpr uint8_t kNoUserByte = 0;
constexpr uint8_t kSeenNone = 127;
constexpr int32_t kNoUser = -1;

/// The stadium of the team, which the game-info row takes as the match's.
DbResult WriteStadiumOf(int32_t team)
{
    int32_t stadium = 0;
    DB_TRY(DbExec("select SGID into ? from TEAM where TGID = ?"_q, &stadium, team));
    return GameInfoSetStadium(stadium);
}

/// The team that a set-up slot's row names by its source (TOID); no team when the slot has no row.
int32_t SlotSourceTeam(int32_t slot)
{
    int32_t team = kNoTeam;
    team = DbValueOr(team, "select TOID from STTM where SLNU = ?"_q, slot);
    return team;
}

}  // namespace

void MatchSetupSetHooks(const MatchSetupHooks& bound)
{
    hooks = bound;
}

const MatchSetupHooks& MatchSetupHooksOf()
{
    return hooks;
}

bool MatchSetupPaused()
{
    // An unbound hook counts as not paused; the functions below treat their own hooks alike, so
    // the set-up also runs with no shell bound.
    return hooks.pauseActive != nullptr && hooks.pauseActive();
}

bool MatchControllerPresent(int32_t controller)
{
    return controller >= 0 && controller < kMaxControllers && hooks.controllerPresent != nullptr &&
           hooks.controllerPresent(controller);
}

void MatchSetupPauseLockAdd()
{
    if (hooks.pauseLockAdd != nullptr)
        hooks.pauseLockAdd();
}

void MatchSetupPauseLockRelease()
{
    if (hooks.pauseLockRelease != nullptr)
        hooks.pauseLockRelease();
}

void SideControllerSummary()
{
    bool home = false;
    bool away = false;
    // Looks at controllers 0 to 7 only, half the range that ControllersPublish covers.
    for (int32_t controller = 0; controller < kSummaryControllers; ++controller) {
        const int32_t side = ControllerSide(controller);
        home = home || side > 0;
        away = away || side < 0;
    }
    // A summary with nobody behind it is not a bound controller: the set-up rebuilds the table from the bound ones.
    Record(0).controllerSummary = home ? 0 : kNoControllerSummary;
    Record(1).controllerSummary = away ? 0 : kNoControllerSummary;
}

DbResult SideSetupTeamsInit()
{
    // The list has to be open before the lookups below, and the reset makes sure that a side keeps
    // nothing from an earlier choice.
    DB_TRY(TeamListOpen());
    SideTeamChoiceReset();
    const std::array<int32_t, kSides> teams =
        hooks.frontEndTeams != nullptr ? hooks.frontEndTeams() : std::array<int32_t, kSides>{kNoTeam, kNoTeam};
    for (int32_t side = 0; side < kSides; ++side) {
        const int32_t team = teams[static_cast<size_t>(side)];
        const int32_t row = TeamListIndexOf(team);
        // A team that the list lacks (or none) leaves the side without one.
        (void)SideTeamFromList(row, side);
        // Stored again because SideTeamFromList changes nothing for a row out of range. A
        // front-end team that the list lacks is thus still recorded: in a list of 32 teams its row
        // becomes 32.
        setup.chosenTeams[static_cast<size_t>(side)] = team;
        setup.listRows[static_cast<size_t>(side)] = row;
    }
    return teams[0] == kNoTeam ? DbResult::Ok : WriteStadiumOf(teams[0]);
}

DbResult SideSetupTeamRows()
{
    const GameModeType mode = GetGameModeType();
    if (mode != GameModeType::Exhibition && mode != GameModeType::PracticeDrill)
        for (int32_t side = 0; side < kSides; ++side) {
            const int32_t team = setup.chosenTeams[static_cast<size_t>(side)];
            SetupTeam row;
            row.team = team;
            // The source comes from the team's TOID here, unlike in SideTeamsWriteSetup, where it
            // is the team id itself.
            DB_TRY(DbExec("select TOID into ?, TTYP into ?, TDRI into ? from TEAM where TGID = ?"_q, &row.source,
                          &row.type, &row.image, team));
            DB_TRY(SetupSlotWriteTeam(side, row));
        }
    return TeamDbLoad();
}

void TeamChoiceChanged(const tdb::DbRowChange& change)
{
    // Inserted and deleted rows are ignored; only an update of an existing set-up row counts as a
    // change of team.
    if (change.event != tdb::DbRowEvent::Updated)
        return;
    setup.chosenTeams[1] = SlotSourceTeam(1);
    const int32_t home = SlotSourceTeam(0);
    // The stadium follows the home team, so it is written just when that team differs from the one
    // held, not on each update of the table.
    if (home != setup.chosenTeams[0]) {
        setup.chosenTeams[0] = home;
        // A callback has nobody to report to: a stadium that can't be written leaves the one before.
        (void)WriteStadiumOf(home);
    }
    // Each failed read leaves the side's preset team, as a failed query does anywhere in the set-up.
    (void)AwayTeamForSetup();
    (void)HomeTeamForSetup();
    int32_t count = 0;
    (void)PickAwayUniform(count);  // the away side's uniform is kept in its record; the position is not needed here
}

DbResult TeamChoiceWatchOn()
{
    if (teamChoiceWatched)
        return DbResult::Ok;
    DB_TRY(DbTableBindCallback("STTM"_cc, TeamChoiceChanged));
    // Set only after the binding succeeded, so a failed attempt can be repeated.
    teamChoiceWatched = true;
    return DbResult::Ok;
}

DbResult TeamChoiceWatchOff()
{
    if (!teamChoiceWatched)
        return DbResult::Ok;
    // Cleared before the unbinding, so the watch counts as off even when that fails, and a second
    // call does nothing.
    teamChoiceWatched = false;
    return DbTableUnbindCallback("STTM"_cc, TeamChoiceChanged);
}

bool TeamChoiceWatched()
{
    return teamChoiceWatched;
}

DbResult SideSetupPrepareMatch()
{
    for (SideSetup& record : setup.sides)
        record.seenByte = kSeenNone;
    // A team type that can't be read leaves the preset, as every failed read of the set-up does.
    (void)AwayTeamForSetup();
    (void)HomeTeamForSetup();
    for (SideSetup& record : setup.sides) {
        // Stays at this value when no row matches, which is how a missing row is told from a row
        // that names a user.
        int32_t user = kNoUser;
        const DbResult read =
            DbExec("select UGID into ? from STTM where TGID = ? or TOID = ?"_q, &user, record.teamId, record.teamId);
        // A missing row is an expected case and the loop goes on; any other failure ends the
        // preparation before the online waits are started.
        if (!IsNoRow(read))
            DB_TRY(read);
        // A side whose row names a user keeps the user byte it already has; this function only
        // clears the byte and never fills it in.
        if (user == kNoUser)
            record.userByte = kNoUserByte;
    }
    if (!MatchSetupPaused())
        pending::OnlineStartWaits();
    return DbResult::Ok;
}

}  // namespace match
