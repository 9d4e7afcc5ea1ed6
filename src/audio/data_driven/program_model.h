// The decoded form of a sound-program module, shared by its loader and its interpreter: native records built from a
// checked image, so that neither ever reads the image's bytes again.
#pragma once

#include "audio/data_driven/sound_programs.h"
#include "audio/front/registry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audio::program {

inline constexpr int kMaxArguments = 25;

struct Instruction {
    SndProgramOp op = SndProgramOp::ReturnWord;
    uint8_t skip = 0;
    uint16_t result = 0;
    std::vector<uint16_t> arguments;
};

struct Binding {
    ShrKind kind = ShrKind::Variable;
    std::string name;
    ShrQuery query;
    ShrHandle handle;
};

struct VariableInput {
    uint16_t binding = 0;
    uint16_t word = 0;
};

struct MessageInput {
    uint16_t binding = 0;
    uint16_t flagWord = 0;
    uint16_t firstWord = 0;
    uint16_t words = 0;
};

enum ProgramFlag : uint16_t { kFinishListener = 1, kUpdateListener = 2 };

struct Module;
struct Program;

/// What a sound object of operation 27 holds between runs.
struct SoundObjectState {
    int32_t handle = -1;  ///< voice handle or pool entry
    bool stream = false;
};

/// One listener node of an instance, with the way back to its instance and which input it serves.
struct InstanceNode {
    ShrListener node;
    struct Instance* instance = nullptr;
    uint16_t input = 0;
};

struct Instance {
    Program* program = nullptr;
    ShrObject* object = nullptr;
    std::vector<int32_t> words;
    InstanceNode finish;
    InstanceNode update;
    std::vector<std::unique_ptr<InstanceNode>> watchers;
    std::vector<std::unique_ptr<InstanceNode>> handlers;
    std::array<ShrObject*, kSndMaxHeldObjects> held{};
    std::vector<SoundObjectState> sounds;
    bool ended = false;
};

struct Program {
    Module* module = nullptr;
    uint16_t classBinding = 0;
    uint16_t maximum = 0;
    uint16_t flags = 0;
    std::vector<int32_t> templateWords;
    std::vector<Instruction> code;
    std::vector<VariableInput> variables;
    std::vector<MessageInput> messages;
    uint16_t updateFirst = 0;
    uint16_t updateWords = 0;
    uint16_t heldObjects = 0;
    ShrListener hook;
    std::vector<std::unique_ptr<Instance>> instances;
};

struct Module {
    int id = 0;
    std::string name;
    uint32_t word = 0;
    std::vector<Binding> bindings;
    std::vector<std::unique_ptr<Program>> programs;
    std::array<std::vector<uint8_t>, 2> banks;
    std::array<int, 2> bankSlots{-1, -1};
};

/// Decodes a checked image; false (with the module untouched) when it does not hold.
[[nodiscard]] bool DecodeModule(std::span<const uint8_t> image, Module& module);
/// Runs an instance's code once.
void RunInstance(Instance& instance);
/// Stops an instance's sounds and finishes its held objects.
void ReleaseInstanceResources(Instance& instance);
/// The period of a run in ms, by which timers and delays count.
[[nodiscard]] float RunPeriodMs();
[[nodiscard]] SndModuleNameResolver NameResolver();

}  // namespace audio::program
