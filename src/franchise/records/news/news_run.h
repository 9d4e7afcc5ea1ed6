// The weekly news: a look at the whole league, after which the best story of each news list is published.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/phases.h"
#include "franchise/season/weeks.h"

#include <string_view>

namespace franchise {

/// Names the file of story definitions, which is "strydata.dat" until then.
void StoryDefsSetSource(std::string_view fileName);
/// Without the definitions no story is ever offered.
DbResult StoryDefsLoad();
void StoryDefsFree();

DbResult StoryNewsRun(WeekType type, int32_t week, Phase phase);
/// In the current phase.
DbResult StoryNewsRunNow(int32_t week, WeekType type);
DbResult StoryNewsRunCurrentWeek();

}  // namespace franchise
