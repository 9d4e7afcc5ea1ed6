/*
 * Turns the hair colour worn by the editor's first figure into its name, read from the table CHHC.
 */
#include "ui/editor/skivor_look_items.h"

#include "tdb/query.h"

namespace ui::skivor_editor {

using namespace tdb::literals;

std::string HairColourItem::ValueText()
{
    std::string name;
    if (tdb::DbExec("select HCNM into ? from CHHC where CHCD = ?"_q, &name, Get()) != tdb::DbResult::Ok)
        return {};
    return name;
}

}  // namespace ui::skivor_editor
