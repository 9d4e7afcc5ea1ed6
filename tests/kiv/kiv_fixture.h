// A recording host for the movie runtime: memory from the system with a count of what is outstanding, traces and
// host calls kept as text, and helpers that assemble a script, load it through the real loader and run it on the
// level-0 root.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kiv/action_block.h"
#include "kiv/cih.h"
#include "kiv/interpreter.h"
#include "kiv/pool.h"
#include "kiv/runtime.h"
#include "support/kiv_actions.h"

namespace kiv_test {

struct RecordingHost {
    static inline int64_t outstanding = 0;
    static inline std::vector<std::string> traces;
    static inline std::vector<std::string> calls;

    static kiv::KivUserFunctions Functions();
};

/// Starts pools and runtime for each test, and checks that shutdown gave every host block back.
class KivRuntimeTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Loads the builder's image and runs its first block as frame code of `_level0`; the traces of the run.
    std::vector<std::string> RunScript(ActionBuilder& builder);
    /// Loads an image through the real loader; the loader's verdict.
    kiv::KivLoadError Load(ActionBuilder& builder, kiv::KivActionBlock& block);

    kiv::KivCIH* root_ = nullptr;
    std::vector<std::unique_ptr<std::vector<uint8_t>>> images_;
    std::vector<std::unique_ptr<kiv::KivActionProgram>> programs_;
};

}  // namespace kiv_test
