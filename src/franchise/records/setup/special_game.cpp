/*
 * Stages a single game apart from the franchise and undoes it afterwards. SpecialGameBegin saves
 * the mode and option fields in MTGI, overwrites them and parks the franchise's two match slots;
 * SpecialGameFinish removes the game's team data, puts the fields back and returns the slots. The
 * game type in MTGI tells whether there is anything to undo, so a finish after a successful one
 * does nothing.
 */
#include "franchise/records/setup/special_game.h"

#include "franchise/records/setup/setup_slots.h"
#include "franchise/staff/league/season_records.h"

namespace franchise {
namespace {

struct ParkingPlace {
    int32_t slot;
    int32_t parked;
};

constexpr ParkingPlace kMatchSlots[] = {{0, 497}, {1, 498}};
constexpr uint32_t kGameTeamTables = kTeamDepthChart | kTeamInjuries | kTeamCustomUniforms | kTeamCustomLook |
                                     kTeamUniforms | kTeamStadium | kTeamStaff | kTeamPlayers | kTeamRow;

SpecialGame specialGame;

// The list serves twice: the select fills in its values, and the update writes them to the same
// columns of the other table.
DbResult CopyFields(FourCc from, FourCc to, DbValueList fields)
{
    DB_TRY(DbSelectFirst(from, {}, fields));
    return DbUpdate(to, {}, fields);
}

DbValueList ModeFields()
{
    return {"MTYP"_cc, "MCSA"_cc, "MPSA"_cc};
}

DbValueList OptionFields()
{
    return {"OIMR"_cc, "MOEN"_cc, "OBOX"_cc};
}

DbResult RenumberSlot(int32_t from, int32_t to)
{
    // A slot that isn't there is no failure; parking still adds the empty one in its place.
    return AllowNoRow(DbExec("update STTM set SLNU = ? where SLNU = ?"_q, to, from));
}

DbCond OfGameTeams()
{
    return DbBetween(DbCol("TGID"_cc), kHomeSlotTeam, kAwaySlotTeam);
}

DbResult RemoveGameTeamData()
{
    std::vector<int32_t> slots;
    DbScan rows("select * from STTM where ?"_q, OfGameTeams());
    while (rows.Next())
        slots.push_back(rows.Int("SLNU"_cc));
    DB_TRY(rows.Result());
    return SetupSlotsRemoveData(slots, kGameTeamTables);
}

}  // namespace

DbResult SpecialGameBegin(const SpecialGame& game)
{
    specialGame = game;
    if (!DbExists("select * from MTGI"_q))
        DB_TRY(DbExec("insert into MTGI set MTGT = ?"_q, SpecialGame{}.gameType));
    DB_TRY(CopyFields("MOIN"_cc, "MTGI"_cc, ModeFields()));
    DB_TRY(CopyFields("MOPT"_cc, "MTGI"_cc, OptionFields()));
    // Comes after both copies, so MTGT doesn't announce a game whose saved fields are incomplete.
    DB_TRY(DbExec("update MTGI set MTGT = ?"_q, game.gameType));
    DB_TRY(DbExec("update MOPT set OIMR = 0, MOEN = 0, OBOX = 0"_q));
    DB_TRY(DbExec("update MOIN set MTYP = ?"_q, game.modeType));
    return SetupSlotsPark();
}

const SpecialGame& SpecialGameValues()
{
    return specialGame;
}

DbResult SpecialGameEnd()
{
    specialGame.gameType = SpecialGame{}.gameType;
    // From here each step runs whatever the one before reported, and the first failure is
    // returned.
    DbResult result = CopyFields("MTGI"_cc, "MOIN"_cc, ModeFields());
    result = FirstFailure(result, CopyFields("MTGI"_cc, "MOPT"_cc, OptionFields()));
    result = FirstFailure(result, DbExec("update MTGI set MTGT = ?"_q, specialGame.gameType));
    result = FirstFailure(result, DbDelete("PLSU"_cc, OfGameTeams()));
    return FirstFailure(result, SetupSlotsRestore());
}

DbResult SpecialGameCleanup()
{
    const DbResult restored = OneOffGameRemove();
    return FirstFailure(restored, SpecialGameTeamsDrop());
}

DbResult SpecialGameFinish()
{
    int32_t gameType = SpecialGame{}.gameType;
    const DbResult read = DbExec("select MTGT into ? from MTGI"_q, &gameType);
    if (read == DbResult::NoRow || (read == DbResult::Ok && gameType == SpecialGame{}.gameType))
        return DbResult::Ok;
    DB_TRY(read);
    // The stand-ins' data is found through their set-up slots, which the end of the game gives back to the
    // franchise: it is dropped first, or it would stay in the franchise for good.
    const DbResult cleaned = SpecialGameCleanup();
    return FirstFailure(cleaned, SpecialGameEnd());
}

DbResult SpecialGameTeamsDrop()
{
    const DbResult removed = RemoveGameTeamData();
    return FirstFailure(removed, DbDelete("PLIA"_cc, OfGameTeams()));
}

DbResult SetupSlotsPark()
{
    for (const auto [slot, parked] : kMatchSlots) {
        // The number has to be free before the empty slot takes it: 0 becomes 497, then a new 0 is
        // added. The parked row keeps its team and marks.
        DB_TRY(RenumberSlot(slot, parked));
        DB_TRY(SetupSlotAddEmpty(slot));
    }
    return DbResult::Ok;
}

DbResult SetupSlotsRestore()
{
    for (const auto [slot, parked] : kMatchSlots) {
        // The game's slot goes first, so 497 can become 0 again without two rows of that number.
        DB_TRY(SetupSlotDelete(slot));
        DB_TRY(RenumberSlot(parked, slot));
    }
    return DbResult::Ok;
}

}  // namespace franchise
