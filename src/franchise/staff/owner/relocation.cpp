#include "franchise/staff/owner/relocation.h"

#include "franchise/data/on_demand.h"

namespace franchise {
namespace {

/// How cities and the public judge a request, read at the franchise's open.
struct RelocationState {
    RelocationConstants constants;
};
RelocationState state;

}  // namespace

DbResult RelocationConstantsLoad()
{
    state.constants = RelocationConstants{};
    RelocationConstants read;
    DbResult unloaded = DbResult::Ok;
    for (const FourCc table : {"ORAD"_cc, "ORBA"_cc}) {
        const bool present = DbTableExists(table);
        if (!present && DbLoadTable(table) != DbResult::Ok)
            continue;
        if (table == "ORAD"_cc) {
            if (DbExec("select ORCB into ?, ORCT into ?, ORTP into ?, ORSL into ? from ORAD"_q, &read.approvalBase,
                       &read.courtingThisTeam, &read.courtingAnother, &read.sponsorShare) == DbResult::Ok) {
                state.constants.approvalBase = read.approvalBase;
                state.constants.courtingThisTeam = read.courtingThisTeam;
                state.constants.courtingAnother = read.courtingAnother;
                state.constants.sponsorShare = read.sponsorShare;
            }
        } else if (DbExec("select ORCP into ?, OFRO into ? from ORBA"_q, &read.voteWithoutSupport,
                          &read.voteAtFullSupport) == DbResult::Ok) {
            state.constants.voteWithoutSupport = read.voteWithoutSupport;
            state.constants.voteAtFullSupport = read.voteAtFullSupport;
        }
        if (!present)
            unloaded = FirstFailure(unloaded, DbUnloadTable(table));
    }
    return unloaded;
}

void RelocationConstantsClear()
{
    state.constants = RelocationConstants{};
}

const RelocationConstants& RelocationConstantsGet()
{
    return state.constants;
}

int32_t RelocationSponsorBase()
{
    return OwnerMoneyIndexed(static_cast<int32_t>(state.constants.sponsorShare));
}

}  // namespace franchise
