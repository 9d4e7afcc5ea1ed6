/*
 * Scales the power, position and shed scores of a blocking contest and keeps the two route tables
 * that can replace a player's script. The contest factors multiply the scores in place, so they
 * compound on the same scores, and a quarterback scramble overrides the ordinary rule in two of
 * them. The route tables live in one file-level object: LoadRouteOptions has to succeed before a
 * lookup or InstallRouteOption finds a record, and a failed load leaves both tables empty. The
 * search for the nearest player ahead stands apart from both.
 */
#include "match/engine/blocking/contest_factors.h"

#include "match/assign/commands/assign_script.h"
#include "match/engine/coverage/defense_presnap.h"
#include "match/engine/players/run_lanes.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/setup/playbook_db.h"
#include "match/world/ball/ball.h"
#include "pending/match_steps.h"
#include "tdb/database.h"
#include "tdb/query.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace match {
namespace {

constexpr float kScrambleFactor = 0.67f;
constexpr float kScrambleTendency = 1.5f;
constexpr float kPlayChangeFactor = 0.75f;
constexpr uint8_t kRunWithBallCommand = 1;

/// The contest factor of a natural position; none for the others.
constexpr std::optional<float> NaturalPositionFactor(uint8_t position)
{
    switch (static_cast<PositionCode>(position)) {
    case PositionCode::QB:
    case PositionCode::WR:
    case PositionCode::CB:
    case PositionCode::FS:
    case PositionCode::K:
    case PositionCode::P:
        return 0.67f;
    case PositionCode::FB:
    case PositionCode::TE:
    case PositionCode::LT:
    case PositionCode::LG:
    case PositionCode::C:
    case PositionCode::RG:
    case PositionCode::RT:
    case PositionCode::LE:
    case PositionCode::RE:
    case PositionCode::DT:
    case PositionCode::MLB:
        return 1.33f;
    default:
        return std::nullopt;
    }
}

void Scale(ContestScores& scores, float factor)
{
    scores.power *= factor;
    scores.position *= factor;
    scores.shed *= factor;
}

}  // namespace

bool IsQuarterbackScramble()
{
    if (!PlayTypeOffenseIs14())
        return false;
    const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    if (holder == nullptr || holder->playingPosition != static_cast<uint8_t>(PositionCode::QB))
        return false;
    // Holding the ball is not enough; the quarterback's own script must also contain the run
    // command, so one who holds it for a pass does not count.
    return AssignFind(AssignKind::Player, holder->script.data(), kRunWithBallCommand, 0) != kAssignNotFound;
}

// The scramble test comes first and gives the same 0.67 whatever the player's position. Otherwise
// the roster position decides, not the playing position that the scramble test reads, and a
// position outside the table leaves the scores as they are.
void PositionContestFactor(ContestScores& scores, const FieldPlayer& player)
{
    if (IsQuarterbackScramble()) {
        Scale(scores, kScrambleFactor);
        return;
    }
    if (const std::optional<float> factor = NaturalPositionFactor(player.rosterPosition))
        Scale(scores, *factor);
}

// The scramble branch runs before the flag test, so it applies even with flag 0 set. A score that
// passes through both this and PositionContestFactor in a scramble ends near its old value: 100 *
// 0.67 * 1.5 = 100.5.
void TendencyContestFactor(ContestScores& scores)
{
    if (IsQuarterbackScramble()) {
        Scale(scores, kScrambleTendency);
        return;
    }
    if (ScrimFlag(0))
        return;
    switch (DefenseTendencyClass()) {
    case 1:
        Scale(scores, 1.5f);
        break;
    case 2:
        Scale(scores, 0.25f);
        break;
    default:
        break;
    }
}

// The sides are judged separately, so both, one or neither may drop to three quarters. A side
// without a controller is not tested for a changed call.
void PlayChangeContestFactor(ContestScores& blocker, ContestScores& defender)
{
    if (ScrimFlag(0))
        return;
    const int32_t defending = ScrimSnapDefenseSide();
    if (PctlSideController(defending) != kNoSideController && SidePlayCategoryChanged(defending, PlayCategory::Defense))
        Scale(defender, kPlayChangeFactor);
    const int32_t attacking = ScrimSnapOffenseSide();
    if (PctlSideController(attacking) != kNoSideController && SidePlayCategoryChanged(attacking, PlayCategory::Offense))
        Scale(blocker, kPlayChangeFactor);
}

FieldPlayer* NearestPlayerAhead(const FieldPlayer& player, int32_t side, int32_t first, int32_t end, int32_t halfWidth,
                                float& distance, bool skipEngaged)
{
    const int32_t centre = player.speed == 0.0f ? player.heading : player.movementDirection;
    return NearestInCone(player, side, first, end, centre, halfWidth, distance, skipEngaged);
}

}  // namespace match

namespace match {
namespace {

/// The two route tables as loaded: the option routes and the custom hot routes.
struct RouteOptionTables {
    std::array<std::vector<RouteOptionRecord>, 2> tables;
};
RouteOptionTables routeOptions;

}  // namespace

namespace {

using namespace tdb::literals;

constexpr uint8_t kEndOfSteps = 255;
constexpr uint8_t kLastStepMark = 0x80;
constexpr std::array<int32_t, 2> kRouteItems = {kOptionRoutesItem, kCustomHotRoutesItem};

/// The steps of a record's list in step order: a code of 255 ends them, at most ten; the last one carries the mark.
tdb::DbResult LoadRouteSteps(RouteOptionRecord& record)
{
    // The caller reuses one record for its rows, so the steps of the previous route have to be
    // cleared before a shorter list is read.
    record.steps = {};
    int32_t code = 0;
    int32_t val1 = 0;
    int32_t val2 = 0;
    int32_t val3 = 0;
    tdb::DbScan rows(
        "select code into ?, val1 into ?, val2 into ?, val3 into ? from PSAL where PSAL = ? order by step"_q, &code,
        &val1, &val2, &val3, record.stepListId);
    size_t loaded = 0;
    // The size is tested before Next, so a full record stops the scan without fetching an eleventh
    // row.
    while (loaded < record.steps.size() && rows.Next()) {
        if (code == kEndOfSteps)
            break;
        record.steps[loaded++] = {static_cast<uint8_t>(code), static_cast<uint8_t>(val1), static_cast<uint8_t>(val2),
                                  static_cast<uint8_t>(val3)};
    }
    // The mark goes on the last step actually stored: with three steps that is index 2, where a
    // code of 8 becomes 0x88. An empty list gets no mark, which also keeps the index from wrapping
    // below zero.
    if (loaded > 0)
        record.steps[loaded - 1][0] |= kLastStepMark;
    return rows.Result();
}

/// The routes of one open table in the order of their ids, each with its steps.
tdb::DbResult LoadRouteTable(FourCc database, std::vector<RouteOptionRecord>& records)
{
    // Neither query names a database, so this scope has to stay alive for the route scan and for
    // the step scans nested in it.
    tdb::DbUseScope use(database);
    DB_TRY(use.Result());
    RouteOptionRecord record{};
    std::string name;
    tdb::DbScan rows("select OPTI into ?, PSAL into ?, ARTL into ?, name into ? from OPTM order by OPTI"_q,
                     &record.optionId, &record.stepListId, &record.third, &name);
    while (rows.Next()) {
        // The fill clears the previous row's name, and at most 51 characters are copied over it,
        // so the text stays zero-terminated and a longer name is cut.
        record.name.fill('\0');
        std::memcpy(record.name.data(), name.data(), std::min(name.size(), record.name.size() - 1));
        DB_TRY(LoadRouteSteps(record));
        records.push_back(record);
    }
    return rows.Result();
}

}  // namespace

bool LoadRouteOptions()
{
    FreeRouteOptions();
    for (size_t table = 0; table < kRouteItems.size(); ++table) {
        FourCc database{};
        tdb::DbResult result = tdb::DbFreeDatabaseCode(database);
        if (result == tdb::DbResult::Ok)
            result = OpenGameDataFile(database, kRouteItems[table]);
        if (result == tdb::DbResult::Ok) {
            result = LoadRouteTable(database, routeOptions.tables[table]);
            // The table is read whole or not at all; closing it cannot lose what was read.
            (void)tdb::DbClose(database);
        }
        // A failure on the second table also drops the first, so no half-loaded pair remains.
        if (result != tdb::DbResult::Ok) {
            FreeRouteOptions();
            return false;
        }
    }
    return true;
}

void FreeRouteOptions()
{
    for (std::vector<RouteOptionRecord>& table : routeOptions.tables)
        table = {};
}

size_t RouteOptionCount(RouteOptionTable table)
{
    return routeOptions.tables[static_cast<size_t>(table)].size();
}

// The pointer leads into the table's own storage and must not be kept across LoadRouteOptions or
// FreeRouteOptions. A negative index also gives null.
const RouteOptionRecord* RouteOptionAt(RouteOptionTable table, int32_t record)
{
    const std::vector<RouteOptionRecord>& records = routeOptions.tables[static_cast<size_t>(table)];
    if (record < 0 || static_cast<size_t>(record) >= records.size())
        return nullptr;
    return &records[static_cast<size_t>(record)];
}

bool InstallRouteOption(RouteOptionTable table, int32_t record, FieldPlayer& player, bool prepare)
{
    const std::vector<RouteOptionRecord>& records = routeOptions.tables[static_cast<size_t>(table)];
    // Checked before the abort below, so a bad index leaves the player's running script untouched.
    if (record < 0 || static_cast<size_t>(record) >= records.size())
        return false;
    AssignEntity entity{player.script.data(), player.team, player.index, &player};
    AssignAbortAll(AssignKind::Player, player.script.data(), entity);
    const RouteOptionRecord& option = records[static_cast<size_t>(record)];
    // Goes through all ten slots, so the zeroed ones behind a short list are inserted too.
    for (uint16_t position = 0; position < option.steps.size(); ++position) {
        AssignmentCommand command{option.steps[position]};
        // The stored byte can carry the loader's last-step mark; only the opcode bits go into the
        // script.
        command.bytes[0] &= kAssignOpcodeMask;
        if (prepare)
            AssignPrepareCommand(AssignKind::Player, command);
        AssignInsertAt(AssignKind::Player, player.script.data(), command, entity, position);
    }
    return true;
}

}  // namespace match
