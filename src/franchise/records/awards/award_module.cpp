// The awards' scoring routines as the database knows them: registered when the franchise opens, each under the code
// of the table that its calculation fills, and unregistered when it closes.
#include "franchise/records/awards/all_stars.h"
#include "franchise/records/awards/award_tables.h"
#include "franchise/records/awards/awards.h"

#include <array>

namespace franchise {

namespace {

struct AwardRoutine {
    FourCc id;
    DbUpdateCallback routine;
};

/// In the order of AwardCalc.
const std::array<AwardRoutine, 3> kRoutines{{
    {"PPBS"_cc, [](DbValueList* row, int32_t slot) { return AwardScoreAllStar(row, slot); }},
    {"AWPL"_cc, [](DbValueList* row, int32_t kind) { return AwardScoreWeekly(row, kind); }},
    {"AYPL"_cc, [](DbValueList* row, int32_t type) { return AwardScoreSeason(row, type); }},
}};

/// The id of a routine that is not registered, which the database never finds.
constexpr FourCc kNoRoutine{0};

struct AwardModuleState {
    /// The id under which each routine is registered, kNoRoutine while it is not.
    std::array<FourCc, kRoutines.size()> ids{};
    std::array<bool, kRoutines.size()> registered{};
};
AwardModuleState module;

}  // namespace

void AwardModuleStart()
{
    // A franchise that was never closed still holds its registrations, which are made afresh.
    AwardModuleStop();
    for (size_t i = 0; i < kRoutines.size(); ++i) {
        module.registered[i] = DbRegisterUpdateCallback(kRoutines[i].routine, kRoutines[i].id) == DbResult::Ok;
        module.ids[i] = module.registered[i] ? kRoutines[i].id : kNoRoutine;
    }
}

void AwardModuleStop()
{
    for (size_t i = 0; i < kRoutines.size(); ++i) {
        // The engine may have been started afresh since, and with it forgotten the routine: nothing is left to undo.
        if (module.registered[i])
            static_cast<void>(DbUnregisterUpdateCallback(module.ids[i]));
        module.registered[i] = false;
        module.ids[i] = kNoRoutine;
    }
}

DbResult AwardCandidateTable(AwardCalc calc, const DbTableList& source, const DbCond& where, const DbValueList& columns,
                             std::span<const FourCc> inputs, int32_t kind, WorkingTable& table)
{
    DB_TRY(table.Fill(source, where, columns));
    DbValueList scored;
    for (const FourCc input : inputs)
        scored.Add(input);
    scored.Add(kScoreField);
    const FourCc id = module.ids[static_cast<size_t>(calc)];
    return AllowNoRow(DbUpdateByCallback(table.Id(), {}, id, std::move(scored), kind));
}

}  // namespace franchise
