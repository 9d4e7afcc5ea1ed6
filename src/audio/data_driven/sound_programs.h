// Sound-program modules: interactive sound logic that reacts to the shared-object registry's variables and
// messages. A module image holds up to two banks, the programs in a byte code of the library's own over the fixed
// table of program operations, and the tables that name the registry objects it binds. Programs are interpreted:
// no part of an image is ever executed as machine code. An instance runs once per callback period.
#pragma once

#include <cstdint>
#include <span>

namespace audio {

/// The program operations that the byte code calls, by number.
enum class SndProgramOp : uint8_t {
    ReturnClearMessage = 0,
    ReturnWord = 1,
    ReturnVariable = 2,
    ReturnClearWord = 3,
    EndInstance = 4,
    SendMessage = 5,
    Counter = 6,
    RandomValue = 7,
    ShufflePick = 8,
    WeightedPick = 9,
    BandTrigger = 10,
    Timer = 11,
    FirstNonZero = 12,
    AnyFlag = 13,
    Envelope = 14,
    TableLookup = 15,
    DelayLine = 16,
    ListGet = 17,
    ListSet = 18,
    MinimumOf = 19,
    MaximumOf = 20,
    ProductScaled = 21,
    SumOf = 22,
    Subtract = 23,
    Multiply = 24,
    Divide = 25,
    Modulo = 26,
    SoundObject = 27,
    Oscillator = 28,
    Glide = 29,
    LimitedSum = 30,
    MaxOfDifference = 31,
    MinOfProduct = 32,
    Minimum = 33,
    Maximum = 34,
    Product3 = 35,
    Add = 36,
    ReturnClearFlag = 37,
    UpdateObject = 38,
    SetVariable = 39,
};
inline constexpr int kSndProgramOpCount = 40;

/// Where a loaded module is to live: the memory callback's answer.
using SndModuleMemory = uint8_t* (*)(uint32_t size, uint32_t word);

/// The module id, kSndNotRunning, kSndNoMemory for a missing memory block, or kSndDamagedData.
[[nodiscard]] int SndLoadModule(std::span<const uint8_t> image, const char* name, uint32_t word,
                                SndModuleMemory memory);
[[nodiscard]] int SndUnloadModule(int id);
void SndUnloadAllModules();
void SndStopAllPrograms();

}  // namespace audio
