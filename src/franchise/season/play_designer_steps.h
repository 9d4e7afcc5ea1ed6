// The office's side of the play designer: which of the two editors (offence or defence) is open, the designer's
// four-word state block, and the routing of the designer screen's requests to the open editor. At most one editor
// is open; with none, every request has a fixed answer and changes nothing.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/playbook_hooks.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace franchise {

/// The designer state block's words.
enum class PlayDesignerWord : size_t { Flags = 0, FormationEntries = 1, CurrentPlay = 2, MoreFlags = 3 };
using PlayDesignerBlock = std::array<int32_t, 4>;

/// Whether selecting a formation keeps the editor on its formation list.
enum class FormationSelect { ShowPlays, KeepFormations };
enum class PlaySave { IfAllowed, Force };

/// Opens the editor of that kind on the playbook database; any other kind opens none. Either way the state block is
/// zeroed and the database becomes the designer's.
void PlayDesignerOpen(PlayDesignerKind kind, FourCc database);
/// Selects the formation in the open editor; nothing when none is open.
void PlayDesignerSelectFormation(int32_t formation, FormationSelect select);
/// Selects the play: true when it may be saved (the user saved it before, or its table has room for one more).
[[nodiscard]] bool PlayDesignerSelectPlay(int32_t play);
/// The open editor's save of its play; 0 when none is open.
[[nodiscard]] int32_t PlayDesignerSavePlay(PlaySave save);
/// The open editor's check of a new play name; Empty when none is open.
[[nodiscard]] PlayNameCheck PlayDesignerCheckName(std::string_view name);
/// Frees the open editor, zeroes the state block and leaves no editor open.
void PlayDesignerClose();

[[nodiscard]] PlayDesignerKind PlayDesignerOpenKind();
/// The open editor; null when none is.
[[nodiscard]] const PlayDesignerEditor* PlayDesignerOpenEditor();
[[nodiscard]] const PlayDesignerBlock& PlayDesignerState();
/// The designer's own flags (word 0), which it sets and clears.
void PlayDesignerSetFlags(int32_t flags);

}  // namespace franchise
