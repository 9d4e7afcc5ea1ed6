/*
 * Brings a franchise database up from a template file and takes it down again, with one file-wide
 * flag deciding whether an open has work to do. Opening loads the role weights before the database
 * and attaches the playbooks last; closing starts with the playbooks.
 */
#include "match/flow/standalone/front_end_db.h"

#include "franchise/data/databases/databases.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/schedule.h"
#include "match/people/play_selection.h"

namespace match {
namespace {

using namespace franchise;

/// The engine's memory while the database is opened.
constexpr core::MemHeapId kOpenHeap = core::MemHeapId::Fmv;
constexpr uint32_t kFrontEndHeapSize = 1228800;

struct FrontEndState {
    bool open = false;
};

FrontEndState state;

}  // namespace

DbResult FrontEndDbOpen(FrontEndDbMode mode)
{
    // A repeat call ignores its mode and returns Ok, even if the first reported a playbook
    // failure; switching from Resume to Restart needs a close between.
    if (state.open)
        return DbResult::Ok;
    FranDbSetSectionHeap(kOpenHeap);
    const FranOpenRecord record{.modeType = GameModeType::Franchise,
                                .sizeHint = kFrontEndHeapSize,
                                .templateFile = std::string(kTemplateFile),
                                .templateItem = static_cast<int32_t>(TemplateItem::None)};
    DB_TRY(FranLoadRoleWeights());
    if (mode == FrontEndDbMode::Resume) {
        DB_TRY(FranOpen(record, FranOpenMode::Resume));
        DB_TRY(SeasonSetSavedSlot(0));
    } else {
        DB_TRY(FranOpen(record, FranOpenMode::Restart));
    }
    // The database is open whatever the default books do; their open's status is the answer.
    const DbResult books = AttachUserPlaybooks(false);
    state.open = true;
    return books;
}

DbResult FrontEndDbClose()
{
    DetachFirstTeamPlaybooks();
    // Held rather than returned at once, so the weights and the flag are reset even when ending
    // the mode fails.
    const DbResult result = FranModeEnd();
    FranRoleWeightsInvalidate();
    state.open = false;
    return result;
}

bool FrontEndDbIsOpen()
{
    return state.open;
}

}  // namespace match
