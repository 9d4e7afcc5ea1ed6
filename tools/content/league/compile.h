// The `databases` kind of content: the schema, the fixed rows, the texts and the generated league, compiled into the
// images that the game opens: db_templates.dat, db_teams.dat, the yearly draft classes (db_draft.dat) and the three
// data files of tables on demand.
#pragma once

#include "content/common/job.h"

namespace content::league {

void CompileDatabases(const Job& job);

}  // namespace content::league
