// The texts of the save and load prompts, "mcdata.dat", from content/saves/messages.toml: one resource file whose
// item 0 is a table of UTF-16 texts, one language, looked up by message number.
#pragma once

#include "content/common/job.h"

namespace content {

void CompileSaveMessages(const Job& job);

}  // namespace content
