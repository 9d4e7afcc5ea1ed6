// Binds the shell's answers to the interface for the whole test program, as the game does at its start, so that
// the screens under test see the real module groups and input contexts.
#include "shell/modules/ui_hooks.h"

#include <gtest/gtest.h>

namespace {

class ShellBound : public testing::Environment {
public:
    void SetUp() override { shell::BindUiHooks(); }
};

[[maybe_unused]] testing::Environment* const kShellBound = testing::AddGlobalTestEnvironment(new ShellBound);

}  // namespace
