#include "ui/editor/skivor_profile_items.h"

#include "franchise/data/text/text_format.h"
#include "tdb/query.h"
#include "ui/editor/option_steps.h"

#include <algorithm>
#include <cstdio>

namespace ui::skivor_editor {

using namespace tdb::literals;

std::string ReadName(NameField field)
{
    std::string first;
    std::string last;
    if (!HasUser() || tdb::DbExec("select CRFN into ?, CRLN into ? from SKVR where CCID = ?"_q, &first, &last,
                                  User()) != tdb::DbResult::Ok)
        return {};
    return field == NameField::First ? first : last;
}

void StoreName(NameField field, const std::string& name)
{
    const tdb::DbResult stored = field == NameField::First
                                     ? tdb::DbExec("update SKVR set CRFN = ? where CCID = ?"_q, name, User())
                                     : tdb::DbExec("update SKVR set CRLN = ? where CCID = ?"_q, name, User());
    if (stored != tdb::DbResult::Ok)
        std::fprintf(stderr, "The skivor's name cannot be stored.\n");
    // The short name follows: the first name's letter, a point, a space and the last name, cut to its field.
    std::string shortName = franchise::InitialAndName(ReadName(NameField::First), ReadName(NameField::Last));
    shortName.resize(std::min(shortName.size(), kShortNameLimit));
    if (tdb::DbExec("update SKVR set CLNA = ? where CCID = ?"_q, shortName, User()) != tdb::DbResult::Ok)
        std::fprintf(stderr, "The skivor's short name cannot be stored.\n");
}

void PresetItem::Apply() const
{
    // The settings screens' template copy serves the editor as well, so that both make the same skivor.
    if (const tdb::DbResult copied = OptionSkivorTemplateApply(value); copied != tdb::DbResult::Ok) {
        std::fprintf(stderr, "The skivor template %d could not be copied (%d).\n", value, static_cast<int>(copied));
        return;
    }
}

}  // namespace ui::skivor_editor
