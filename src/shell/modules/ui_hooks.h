// The interface's ties to the shell above it: the module groups, the input contexts, the game mode, the movies, the
// career start and the display mode, as the interface asks for them. Binding is idempotent.
#pragma once

namespace shell {

/// Gives the interface the shell's answers.
void BindUiHooks();

}  // namespace shell
