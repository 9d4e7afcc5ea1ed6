// The office conversations from content/dialogue/: which topics each conversation set opens to whom, and each
// topic's lines and replies with what the replies do. The readable text is turned into the rows of the
// conversation tables; docs/FORMATS.md describes it.
#pragma once

#include "content/common/job.h"
#include "core/four_cc.h"
#include "tdb/value.h"

#include <filesystem>
#include <map>
#include <vector>

namespace content::dialogue {

using DialogueTables = std::map<core::FourCc, std::vector<tdb::DbValueList>>;

/// Reads every .dlg file below the folder; a fault names its file and line.
[[nodiscard]] DialogueTables ReadDialogue(const std::filesystem::path& folder);

}  // namespace content::dialogue
