#include "ui/editor/skivor_option_base.h"

#include "franchise/data/people_queries.h"
#include "franchise/season/season_manager.h"
#include "render/figures/skivor_changes.h"
#include "render/figures/skivor_pairs.h"
#include "tdb/query.h"

#include <cstdio>

namespace ui::skivor_editor {

using namespace tdb::literals;

EditorState& Editor()
{
    static EditorState editor;
    return editor;
}

franchise::SkivorId User()
{
    return franchise::FranUserSkivorId();
}

bool HasUser()
{
    return User() >= 0 && User() != franchise::kNoSkivor;
}

int32_t ReadUser(UserColumn column)
{
    int32_t value = 0;
    if (!HasUser())
        return 0;
    const tdb::DbResult read = tdb::DbExec("select ? into ? from SKVR where CCID = ?"_q,
                                           kUserColumns[static_cast<size_t>(column)], &value, User());
    return read == tdb::DbResult::Ok ? value : 0;
}

void WriteUser(UserColumn column, int32_t value)
{
    if (!HasUser())
        return;
    const tdb::DbResult written =
        tdb::DbExec("update SKVR set ? = ? where CCID = ?"_q, kUserColumns[static_cast<size_t>(column)], value, User());
    if (written != tdb::DbResult::Ok)
        std::fprintf(stderr, "A choice of the skivor editor cannot be stored (%d).\n", static_cast<int>(written));
}

/// Rebuilds the spare figure of the pair with the edited looks; the pair shows it once it is complete.
void Refresh()
{
    render::SkivorChangeRequestRefresh(render::SkivorPairSecondFigure(kEditorPair), render::kEditRefreshPriority);
    render::SkivorPairRequestSwap(kEditorPair, false);
}

/// Figure reads use the first figure of the editor's pair; changes go to both.
uint32_t FirstFigure()
{
    return render::SkivorPairFirstFigure(kEditorPair);
}

void SetLooks(render::LooksValue look, int32_t to)
{
    render::SkivorLooksSet(render::SkivorPairFirstFigure(kEditorPair), look, to);
    render::SkivorLooksSet(render::SkivorPairSecondFigure(kEditorPair), look, to);
}

/// Puts the garment on both figures and shows it.
void Dress(uint32_t type, int32_t number)
{
    render::SkivorPairSetGarment(kEditorPair, type, number);
    Refresh();
}

}  // namespace ui::skivor_editor
