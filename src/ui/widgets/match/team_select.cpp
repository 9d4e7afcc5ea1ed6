#include "ui/widgets/match/team_select.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "franchise/data/databases/databases.h"
#include "franchise/data/text/text_format.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/league/game_info.h"
#include "franchise/personnel/league/week_engine.h"
#include "franchise/season/phases.h"
#include "match/flow/standalone/team_slots.h"
#include "render/figures/skivor_changes.h"
#include "render/figures/skivor_figures.h"
#include "tdb/query.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_script_object.h"
#include "ui/script/script_params.h"
#include "ui/shell_hooks.h"
#include "ui/widgets/framework/widget_registry.h"

namespace ui {
namespace {

using namespace tdb::literals;
using franchise::TeamId;
using W = WidgetClass;

constexpr size_t kPathLimit = 256;
constexpr int32_t kSides = 2;

kiv::KivValue* Undefined()
{
    return kiv::KivExtObject::GetUndefinedValue();
}

TeamSelectController* Calling()
{
    return dynamic_cast<TeamSelectController*>(
        WidgetInstanceController(W::SkivorTeamSelectMain, TextParam(0, kPathLimit)));
}

/// Argument `index` as a match side; none when it is missing, not whole or not 0 or 1.
std::optional<int32_t> SideParam(int32_t index)
{
    int32_t side = 0;
    if (!IntegerParam(index, side) || side < 0 || side >= kSides)
        return std::nullopt;
    return side;
}

size_t SlotOf(int32_t side)
{
    return static_cast<size_t>(match::TeamSlotSide(side));
}

int32_t UniformCountOf(TeamId team)
{
    return tdb::DbCount("select * from TUNI where TGID = ?"_q, team);
}

/// ULTF of the team's uniform of that number; none when the team has no such uniform.
std::optional<int32_t> LightFlag(TeamId team, int32_t uniform)
{
    int32_t design = 0;
    if (tdb::DbExec("select UFID into ? from TUNI where TGID = ? and TUCO = ?"_q, &design, team, uniform) !=
        tdb::DbResult::Ok)
        return std::nullopt;
    int32_t light = 0;
    if (tdb::DbExec("select ULTF into ? from UNIF where UFID = ?"_q, &light, design) != tdb::DbResult::Ok)
        return std::nullopt;
    return light;
}

/// A team without uniforms counts as one that has one, so that the steps stay in range.
int32_t Count(const TeamSelectController& select, size_t slot)
{
    return std::max(select.uniformCount[slot], 1);
}

bool SlotsContrast(const TeamSelectController& select, size_t slot)
{
    const size_t other = 1 - slot;
    return UniformsContrast(select.team[slot], select.uniform[slot], select.team[other], select.uniform[other]);
}

/// Steps the slot's uniform until the two slots can be told apart, for at most one round; after a full round
/// without contrast the first uniform stays.
void SeekContrast(TeamSelectController& select, size_t slot, int32_t step, bool stepFirst)
{
    const int32_t count = Count(select, slot);
    int32_t& uniform = select.uniform[slot];
    if (stepFirst)
        uniform = (uniform + step + count) % count;
    if (!select.ready[1 - slot])
        return;
    for (int32_t tried = 0; tried < count; ++tried) {
        if (SlotsContrast(select, slot))
            return;
        uniform = (uniform + step + count) % count;
    }
    if (!stepFirst)
        uniform = 0;
}

std::string StyleText(int32_t style)
{
    struct Style {
        int32_t code;
        const char* textId;
    };
    constexpr Style kStyles[] = {{0, "PH04"}, {1, "PH05"}, {2, "PH06"}, {3, "PH01"}, {4, "PH02"},
                                 {5, "PH08"}, {6, "PH09"}, {7, "PH07"}, {8, "PH11"}, {9, "PH10"}};
    for (const Style& row : kStyles)
        if (row.code == style)
            return franchise::LookupUiText(row.textId);
    return "ERROR";
}

/// The side's head skivor figure in the menus' scene (figure n is side n's) shows that skivor; nothing while the
/// menus have no figures.
void ShowSideHeadSkivor(int32_t side, int32_t skivor)
{
    const auto figure = static_cast<uint32_t>(side);
    if (render::SkivorFiguresRunning() && render::SkivorFigureAt(figure) != nullptr)
        render::SkivorFigureSetSkivor(figure, skivor, render::kNoFigureTint, false);
}

/// The devices that chose a side go into that side's slot; each one counts.
kiv::KivValue* OnInit(kiv::KivValue*, int32_t)
{
    TeamSelectController* select = Calling();
    if (!select)
        return Undefined();
    // False only tells that a side's state was so already or is held; either way it is the state wanted.
    (void)render::SideFigureStateSet(0, {1, 0, 1});
    (void)render::SideFigureStateSet(1, {1, 2, 3});
    select->device = {kNoDevice, kNoDevice};
    select->assignedDevices = 0;
    int32_t setupSlot = 0;
    int32_t controller = 0;
    tdb::DbScan chosen("select SLNU into ?, lgid into ? from TMCO"_q, &setupSlot, &controller);
    while (chosen.Next()) {
        if (setupSlot < 0 || setupSlot >= kSides)
            continue;
        select->device[SlotOf(setupSlot)] = controller;
        ++select->assignedDevices;
    }
    if (chosen.Result() != tdb::DbResult::Ok)
        std::fprintf(stderr, "The controllers' sides could not be read.\n");
    const int32_t devices = select->assignedDevices;
    return kiv::KivNewArray(std::vector<kiv::KivValue*>{
        kiv::KivNewInteger(devices), kiv::KivNewString(franchise::LookupUiText(devices >= 1 ? "TS06" : "TS07")),
        kiv::KivNewString(franchise::LookupUiText(devices < 2 ? "TS07" : "TS08")),
        kiv::KivNewInteger(select->device[0]), kiv::KivNewInteger(select->device[1]),
        kiv::KivNewInteger(match::TeamSlotSide(0))});
}

/// The team a side looks at: its ratings, its head skivor's football and his name, from the side's database.
kiv::KivValue* OnUpdate(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> side = SideParam(1);
    int32_t team = 0;
    if (!Calling() || !side || !IntegerParam(2, team))
        return Undefined();
    match::SetTeamSlotTeam(*side, team);
    ShowSideHeadSkivor(*side, match::TeamSlotHeadSkivorId(*side, team));
    match::TeamRatings ratings;
    if (match::TeamSlotTeamRatings(*side, team, ratings) != tdb::DbResult::Ok)
        return Undefined();
    match::SkivorAuq styles;
    std::string name;
    const tdb::DbResult styleRead = match::TeamSlotHeadSkivorAuq(*side, team, styles);
    const tdb::DbResult nameRead = match::TeamSlotHeadSkivorName(*side, team, name);
    const bool skivor = styleRead == tdb::DbResult::Ok && nameRead == tdb::DbResult::Ok;
    return kiv::KivNewArray(std::vector<kiv::KivValue*>{
        kiv::KivNewInteger(ratings.overall), kiv::KivNewInteger(ratings.offence), kiv::KivNewInteger(ratings.defence),
        kiv::KivNewString(skivor ? StyleText(styles.quarterbacks) : "ERROR"),
        kiv::KivNewString(skivor ? StyleText(styles.backs) : "ERROR"), kiv::KivNewString(name)});
}

kiv::KivValue* OnSelect(kiv::KivValue*, int32_t)
{
    TeamSelectController* select = Calling();
    const std::optional<int32_t> side = SideParam(1);
    int32_t team = 0;
    if (!select || !side || !IntegerParam(2, team))
        return Undefined();
    const size_t slot = SlotOf(*side);
    match::SetTeamSlotTeam(*side, team);
    select->ready[slot] = true;
    select->team[slot] = team;
    select->uniformCount[slot] = UniformCountOf(team);
    if (select->ready[1 - slot]) {
        select->uniform[slot] = 0;
        SeekContrast(*select, slot, +1, false);
    } else {
        select->uniform[slot] = static_cast<int32_t>(slot);
    }
    return Undefined();
}

kiv::KivValue* OnUnselect(kiv::KivValue*, int32_t)
{
    TeamSelectController* select = Calling();
    if (const std::optional<int32_t> side = SideParam(1); select && side)
        select->ready[SlotOf(*side)] = false;
    return Undefined();
}

/// The team select sits on this overlay level; the match loads once it has closed.
constexpr int32_t kTeamSelectLevel = 2;

void LeaveForTheMatch()
{
    ui::Shell().LeaveFrontEndToMatch();
}

/// The game between the two slots' teams goes into the current week and is set up, home in slot 0; the season moves
/// on to the match, the league file is let go and the front end leaves for the match. A step that fails stops there,
/// with the front end still up and a note saying which.
void KickOff(franchise::ExhibitionSide home, franchise::ExhibitionSide away)
{
    const auto failed = [](franchise::DbResult result, const char* what) {
        if (result == franchise::DbResult::Ok)
            return false;
        std::fprintf(stderr, "The game could not be started: %s (%s).\n", what,
                     std::string(tdb::ToString(result)).c_str());
        return true;
    };
    if (failed(franchise::ExhibitionGameSetup(away, home), "setting the game up") ||
        failed(franchise::PhaseAdvance(), "moving the season on") ||
        failed(franchise::LeagDbClose(), "closing the league"))
        return;
    (void)ScreenCloseLevel(kTeamSelectLevel, LeaveForTheMatch);  // an empty level calls back at once
}

/// Both ready, the game is set up and the match kicks off; with one side ready and one player, the movie is asked to
/// choose the computer's team.
kiv::KivValue* OnReadyPressed(kiv::KivValue*, int32_t)
{
    TeamSelectController* select = Calling();
    if (!select || !SideParam(1))
        return Undefined();
    if (select->ready[0] && select->ready[1]) {
        using franchise::MatchSide;
        if (franchise::GameInfoSetUniform(MatchSide::Home, select->uniform[0]) != tdb::DbResult::Ok ||
            franchise::GameInfoSetUniform(MatchSide::Away, select->uniform[1]) != tdb::DbResult::Ok)
            std::fprintf(stderr, "The chosen uniforms could not be kept for the game.\n");
        const auto ownRoster = [](size_t slot) {
            return match::TeamSlotSource(match::TeamSlotSide(0) == static_cast<int32_t>(slot) ? 0 : 1) !=
                   match::TeamSource::Franchise;
        };
        KickOff({select->team[0], ownRoster(0)}, {select->team[1], ownRoster(1)});
        return Undefined();
    }
    if (select->assignedDevices == 1)
        (void)kiv::KivCallFunctionValues("P1SelectCPUTeam", {}, select->Path().c_str(), {});
    return Undefined();
}

kiv::KivValue* OnCancelPressed(kiv::KivValue*, int32_t)
{
    TeamSelectController* select = Calling();
    const std::optional<int32_t> side = SideParam(1);
    if (!select || !side)
        return Undefined();
    select->ready[SlotOf(*side)] = false;
    const std::array<kiv::KivValue*, 1> arguments{kiv::KivNewInteger(*side + 1)};
    (void)kiv::KivCallFunctionValues("OnReEnableInput", {}, select->Path().c_str(), arguments);
    return Undefined();
}

kiv::KivValue* UniformText(kiv::KivValue*, int32_t)
{
    const TeamSelectController* select = Calling();
    const std::optional<int32_t> side = SideParam(1);
    if (!select || !side)
        return Undefined();
    const int32_t uniform = select->uniform[SlotOf(*side)];
    if (uniform == 0)
        return kiv::KivNewString(franchise::LookupUiText("VO01"));
    if (uniform == 1)
        return kiv::KivNewString(franchise::LookupUiText("VO02"));
    return kiv::KivNewString(franchise::FormatText("%s %d", franchise::LookupUiText("VO04"), uniform - 1));
}

void StepUniform(int32_t step)
{
    TeamSelectController* select = Calling();
    if (const std::optional<int32_t> side = SideParam(1); select && side)
        SeekContrast(*select, SlotOf(*side), step, true);
}

kiv::KivValue* UniformLeft(kiv::KivValue*, int32_t)
{
    StepUniform(-1);
    return Undefined();
}

kiv::KivValue* UniformRight(kiv::KivValue*, int32_t)
{
    StepUniform(+1);
    return Undefined();
}

struct TeamSelectRow {
    std::string_view native;
    kiv::KivHostFunction handler;
};
constexpr TeamSelectRow kNatives[] = {
    {"OnInit", OnInit},
    {"OnUpdate", OnUpdate},
    {"OnSelect", OnSelect},
    {"OnUnselect", OnUnselect},
    {"OnReadyPressed", OnReadyPressed},
    {"OnCancelPressed", OnCancelPressed},
    {"GetUniformToggleText", UniformText},
    {"MoveUniformToggleLeft", UniformLeft},
    {"MoveUniformToggleRight", UniformRight},
};

}  // namespace

TeamSelectController::TeamSelectController(ControllerKind kind, std::string path)
    : WidgetController(kind, std::move(path))
{
    for (int32_t side = 0; side < kSides; ++side) {
        const size_t slot = SlotOf(side);
        const TeamId chosen = match::TeamSlotDefaultTeam(side);
        match::SetTeamSlotTeam(side, chosen);
        team[slot] = chosen;
        source[slot] = static_cast<int32_t>(match::TeamSlotSource(side));
        uniformCount[slot] = UniformCountOf(chosen);
        uniform[slot] = static_cast<int32_t>(slot);
    }
}

bool UniformsContrast(TeamId first, int32_t firstUniform, TeamId second, int32_t secondUniform)
{
    const std::optional<int32_t> a = LightFlag(first, firstUniform);
    const std::optional<int32_t> b = LightFlag(second, secondUniform);
    return a && b && *a != *b;
}

kiv::KivHostFunction TeamSelectNative(WidgetClass widgetClass, std::string_view native)
{
    if (widgetClass != W::SkivorTeamSelectMain)
        return nullptr;
    for (const TeamSelectRow& row : kNatives)
        if (row.native == native)
            return row.handler;
    return nullptr;
}

}  // namespace ui
