// The set-up of a match's control before it starts and its undoing after: the teams into their set-up slots, the
// controllers bound to the two sides in the team control table, the ready flags and messages of a linked match, the
// uniform option and the uniforms, and the playbook codes of both sides back into the game-info row.
#include "match/control/match_control_setup.h"

#include "franchise/data/game_state.h"
#include "franchise/data/settings/settings.h"
#include "franchise/personnel/league/options.h"
#include "franchise/records/league/team_lookups.h"
#include "franchise/records/setup/setup_slots.h"
#include "franchise/season/team_control.h"
#include "match/flow/phases/play_phase.h"
#include "match/setup/game_options.h"
#include "match/setup/side_setup.h"

#include "pending/match.h"
#include "pending/online.h"

#include <cstring>
#include <optional>

namespace match {
namespace {

using namespace franchise;

constexpr int32_t kSides = 2;
constexpr int32_t kNoController = -1;
constexpr int32_t kNoUser = -1;
/// The pads that a match's leave frees from the team control table when nobody holds them.
constexpr int32_t kLeavePads = 8;
/// The scan mode of the controller scan while a match is set up.
constexpr int32_t kSetupScanMode = 2;
/// A playbook code that names no playbook of its list.
constexpr int32_t kAbsentCode = 63;
constexpr int32_t kNoLink = -1;
constexpr int32_t kHostLinkState = 1;

struct ControlSetup {
    bool started = false;
    /// Each side's offensive and defensive playbook codes, which its end writes into the game-info row; a side whose
    /// codes no screen gave keeps the playbooks that the row names.
    std::array<std::optional<std::array<int32_t, 2>>, kSides> codes{};
};
ControlSetup control;

bool TwoSlotMode(GameModeType mode)
{
    return mode == GameModeType::Practice || mode == GameModeType::Online;
}

/// The set-up slot of the side's team for the team control table: fixed slots where the game mode has two, else
/// the slot whose row names the team.
DbResult SlotForSide(int32_t side, int32_t& slot)
{
    if (TwoSlotMode(GetGameModeType())) {
        slot = side;
        return DbResult::Ok;
    }
    slot = kNoSetupSlot;
    return DbExec("select SLNU into ? from STTM where TGID = ?"_q, &slot, SideSetupOf(side).teamId);
}

/// Each bound controller is taken out of the team control table and added again for its side's slot.
DbResult BindControllers()
{
    for (int32_t side = 0; side < kSides; ++side) {
        const int32_t controller = SideSetupOf(side).controller;
        if (controller == kNoController)
            continue;
        DB_TRY(TeamControlRemove(controller));
        int32_t slot = 0;
        DB_TRY(SlotForSide(side, slot));
        DB_TRY(TeamControlAdd(slot, controller));
    }
    SideControllerSummary();
    return DbResult::Ok;
}

void DropAwayDuplicate()
{
    SideSetup& away = SideSetupOf(1);
    if (away.controller != kNoController && away.controller == SideSetupOf(0).controller)
        away.controller = kNoController;
}

/// Whether this machine owns the slot on the peer link: the host the home slot, the other machine the away slot.
bool OwnsSlot(int32_t slot)
{
    const int32_t link = pending::PeerLinkState();
    return link != kNoLink && (slot == 0 ? link == kHostLinkState : link == 0);
}

/// The slot's ready flag is cleared; a slot that has no row yet is not ready either.
DbResult ClearReady(int32_t slot)
{
    const DbResult cleared = DbExec("update NWST set NWRP = 0 where SLNU = ?"_q, slot);
    return IsNoRow(cleared) ? DbResult::Ok : cleared;
}

void SendReady(int32_t slot)
{
    // The message is the four-letter code and the slot, in two bytes.
    std::array<uint8_t, 6> bytes{};
    std::memcpy(bytes.data(), "redy", 4);
    const uint16_t body = static_cast<uint16_t>(slot);
    std::memcpy(bytes.data() + 4, &body, sizeof(body));
    // Without a link up there is nobody to tell; the peer reads the flag when it joins.
    (void)pending::NetGameMessageQueue(bytes);
}

int32_t CodeOrAbsent(int32_t code)
{
    return code >= 0 && code < kAbsentCode ? code : kAbsentCode;
}

}  // namespace

tdb::DbResult MatchSetupTeams()
{
    TeamListCloseAll();
    DB_TRY(SideSetupTeamsInit());
    for (int32_t side = 0; side < kSides; ++side) {
        SetupTeam row;
        row.team = SideTeamId(side);
        row.source = row.team;
        DB_TRY(DbExec("select TDRI into ? from TEAM where TGID = ?"_q, &row.image, row.team));
        DB_TRY(SetupSlotWriteTeam(side, row));
    }
    DB_TRY(ControllersPublish());
    DB_TRY(TeamChoiceWatchOn());
    SetMatchQuitRequested(false);
    for (int32_t slot = 0; slot < kSides; ++slot) {
        DB_TRY(ClearReady(slot));
        if (OwnsSlot(slot))
            SendReady(slot);
    }
    return DbResult::Ok;
}

tdb::DbResult MatchSetupStart()
{
    control.started = true;
    for (int32_t side = 0; side < kSides; ++side)
        SideSetupOf(side).uniformIndex = 0;
    UniformCursorsClose();
    DB_TRY(SideSetupPrepareMatch());
    DB_TRY(UniformCursorOpen(0));
    DB_TRY(UniformCursorOpen(1));
    int32_t option = 0;
    DB_TRY(GameOptGet("OFMC"_cc, option));
    SideSetupOf(0).uniformOption = option;
    SideSetupOf(1).uniformOption = option;
    DB_TRY(GameOptSet("OFMC"_cc, option));
    int32_t slots = 0;
    DB_TRY(DbExec("select count(TGID) into ? from STTM"_q, &slots));
    for (int32_t slot = slots - 1; slot >= 0; --slot) {
        const DbResult cleared = DbExec("update STTM set UGID = ? where SLNU = ?"_q, kNoUser, slot);
        if (!IsNoRow(cleared))
            DB_TRY(cleared);
    }
    DB_TRY(TeamControlForMatch());
    if (const MatchSetupHooks& hooks = MatchSetupHooksOf(); hooks.controllerScanRestart != nullptr)
        hooks.controllerScanRestart(kSetupScanMode);
    return DbResult::Ok;
}

tdb::DbResult TeamControlForMatch()
{
    if (MatchSetupPaused())
        return DbResult::Ok;
    DB_TRY(TeamControlClear());
    const GameModeType mode = GetGameModeType();
    SideSetup& home = SideSetupOf(0);
    SideSetup& away = SideSetupOf(1);
    if (mode == GameModeType::Exhibition || mode == GameModeType::Franchise || mode == GameModeType::PracticeDrill) {
        bool homeUser = false;
        bool awayUser = false;
        DB_TRY(StaffGetMemberField(home.teamId, homeUser));
        DB_TRY(StaffGetMemberField(away.teamId, awayUser));
        // The home team's head skivor is the user's and the away team's is not: the home side's controller is
        // bound to the away side, and the home side is left with none.
        if (homeUser && !awayUser) {
            away.controller = home.controller;
            home.controller = kNoController;
        }
    } else {
        DropAwayDuplicate();
    }
    return BindControllers();
}

tdb::DbResult TeamControlForAll()
{
    if (MatchSetupPaused())
        return DbResult::Ok;
    const MatchSetupHooks& hooks = MatchSetupHooksOf();
    for (int32_t pad = 0; pad < kPadCount; ++pad)
        if (hooks.padPresent != nullptr && hooks.padPresent(pad))
            DB_TRY(TeamControlRemove(pad));
    SideControllerSummary();
    DropAwayDuplicate();
    return BindControllers();
}

int32_t MatchSetupRun()
{
    // Each step reports nothing to the shell, which reads only the link state: a step that fails leaves its rows as
    // they stood, and the match starts with the teams and controllers it has.
    (void)MatchSetupStart();
    (void)TeamControlForAll();
    (void)ControllersPublish();
    pending::SideSetupStrings();
    control.started = false;
    const int32_t link = pending::PeerLinkState();
    return link != 0 ? link - 1 : 0;
}

tdb::DbResult MatchSetupEnd()
{
    const GameModeType mode = GetGameModeType();
    for (int32_t side = 0; side < kSides; ++side) {
        const DbResult released =
            TwoSlotMode(mode) ? DbExec("update STTM set UGID = ? where SLNU = ?"_q, kNoUser, side == 0 ? 1 : 0)
                              : DbExec("update STTM set UGID = ? where TGID = ?"_q, kNoUser, SideSetupOf(side).teamId);
        if (!IsNoRow(released))
            DB_TRY(released);
    }
    DB_TRY(GameOptSet("OFMC"_cc, SideSetupOf(0).uniformOption));
    if (!MatchSetupPaused()) {
        const int32_t homeUniform = SideSetupOf(0).uniformIndex;
        int32_t awayUniform = SideSetupOf(1).uniformIndex;
        if (IsOnlineMatchMode() && UniformShade(0) == UniformShade(1)) {
            int32_t count = 0;
            (void)PickAwayUniform(count);  // the pick lands in the away record, read below
            awayUniform = SideSetupOf(1).uniformIndex;
        }
        DB_TRY(DbExec("update GINF set GHUN = ?, GAUN = ?"_q, homeUniform, awayUniform));
    }
    if (const auto& home = control.codes[0])
        DB_TRY(DbExec("update GINF set GHPI = ?, GHDP = ?"_q, (*home)[0], (*home)[1]));
    if (const auto& away = control.codes[1])
        DB_TRY(DbExec("update GINF set GAPI = ?, GADP = ?"_q, (*away)[0], (*away)[1]));
    SideSettingsFromSetup(0);
    SideSettingsFromSetup(1);
    return DbResult::Ok;
}

tdb::DbResult MatchSetupLeave()
{
    const GameModeType mode = GetGameModeType();
    const MatchSetupHooks& hooks = MatchSetupHooksOf();
    if (mode != GameModeType::Practice && mode != GameModeType::PracticeDrill)
        for (int32_t pad = 0; pad < kLeavePads; ++pad) {
            const bool present = hooks.padPresent != nullptr && hooks.padPresent(pad);
            const bool held = hooks.padHeld != nullptr && hooks.padHeld(pad);
            if (!present && !held)
                DB_TRY(TeamControlRemove(pad));
        }
    if (hooks.musicFadeOut != nullptr)
        hooks.musicFadeOut();
    DB_TRY(MatchSetupEnd());
    SideSetupOf(0).controller = kNoController;
    SideSetupOf(1).controller = kNoController;
    DB_TRY(SetGameSetting(Setting::SkillLevel, 1));
    return SetGameSetting(Setting::QuarterLength, 0);
}

tdb::DbResult MatchSetupCancel()
{
    if (MatchSetupPaused())
        return DbResult::Ok;
    DB_TRY(TeamChoiceWatchOff());
    return MatchSetupLeave();
}

tdb::DbResult MatchSetupAfterOnline()
{
    DB_TRY(TeamChoiceWatchOff());
    DB_TRY(SideSetupTeamRows());
    DB_TRY(TeamChoiceWatchOn());
    if (MatchSetupPaused())
        return DbResult::Ok;
    DB_TRY(TeamChoiceWatchOff());
    return MatchSetupLeave();
}

void SideSettingCodes(int32_t side, int32_t a, int32_t b)
{
    if (side != 0 && side != 1)
        return;
    control.codes[static_cast<size_t>(side)] = std::array<int32_t, 2>{CodeOrAbsent(a), CodeOrAbsent(b)};
}

}  // namespace match
