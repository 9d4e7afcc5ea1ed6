// A recording host for the movie runtime: memory from the system with a count of what is outstanding, traces and
// host calls kept as text, and helpers that assemble a script, load it through the real loader and run it on the
// level-0 root.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kiv/actions/action_block.h"
#include "kiv/actions/interpreter.h"
#include "kiv/display/cih.h"
#include "kiv/memory/pool.h"
#include "kiv/runtime/runtime.h"
#include "support/kiv_actions.h"

namespace kiv_test {

/// Appends little-endian words after the action code that a builder made, so that code pointers stay valid.
class ImageWriter {
public:
    explicit ImageWriter(ActionBuilder& code) : bytes_(code.Finish()), code_(code) {}
    uint32_t Here() const { return static_cast<uint32_t>(bytes_.size()); }
    uint32_t Words(const std::vector<uint32_t>& words)
    {
        const uint32_t at = Here();
        for (uint32_t word : words) {
            const size_t end = bytes_.size();
            bytes_.resize(end + 4);
            std::memcpy(bytes_.data() + end, &word, 4);
        }
        return at;
    }
    uint32_t Text(const std::string& text)
    {
        const uint32_t at = Here();
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        bytes_.push_back(0);
        while (bytes_.size() % 4 != 0)
            bytes_.push_back(0);
        return at;
    }
    void Patch(uint32_t at, uint32_t word) { std::memcpy(bytes_.data() + at, &word, 4); }
    static uint32_t FloatWord(float value)
    {
        uint32_t word = 0;
        std::memcpy(&word, &value, 4);
        return word;
    }
    std::vector<uint8_t>& Bytes() { return bytes_; }
    ActionBuilder& Code() { return code_; }

private:
    std::vector<uint8_t> bytes_;
    ActionBuilder& code_;
};

struct RecordingHost {
    static inline int64_t outstanding = 0;
    /// While set, the host has no memory to give.
    static inline bool refuseMemory = false;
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
