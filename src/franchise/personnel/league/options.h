// Single options by their field code: the game mode's (MOPT), the system's (SOPT), the game's (GOPT) and each user's
// (UOPT). Only the tables are written, not the settings file that mirrors them.
#pragma once

#include "franchise/data/db.h"

#include <string_view>

namespace franchise {

DbResult ModeOptSet(FourCc field, int32_t value);
DbResult SysOptSet(FourCc field, int32_t value);
DbResult SysOptSetText(FourCc field, std::string_view text);
DbResult GameOptSet(FourCc field, int32_t value);
DbResult GameOptGet(FourCc field, int32_t& value);
DbResult UserOptSet(int32_t user, FourCc field, int32_t value);

}  // namespace franchise
