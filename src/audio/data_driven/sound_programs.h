// Sound-program modules: interactive sound logic that reacts to the shared-object registry's variables and
// messages. A module image holds up to two banks, the programs in a byte code of the library's own over the fixed
// table of program operations, and the tables that name the registry objects it binds. Programs are interpreted:
// no part of an image is ever executed as machine code. An instance runs once per callback period.
//
// The image (little-endian; every offset from the image's first byte):
//   header (36 bytes): "SPRG", u16 version 1, u16 program count, u32 binding table offset, u32 binding count,
//     u32/u32 offset and size of the first embedded bank, the same for the second (0 when none), u32 program table
//   binding (12 bytes): u8 kind (0 variable, 1 class, 2 message), u8 0, u16 block id, u16 name id, u16 0,
//     u32 offset of the zero-terminated name
//   program (40 bytes): u16 class binding, u16 instance maximum, u16 word count, u16 flags (1 finish listener,
//     2 update listener), u32 template offset (word count x i32), u32 code offset, u32 code size,
//     u16 variable inputs, u16 message inputs, u32 variable input table ({u16 binding, u16 word}),
//     u32 message input table ({u16 binding, u16 received-flag word, u16 first payload word, u16 payload words}),
//     u16 first update word, u16 update words, u16 held objects (at most 8), u16 0
//   instruction: u8 operation, u8 argument count, u8 skip, u8 0, u16 result word, then the arguments as u16 word
//     numbers; when the result is 0 the next `skip` instructions are passed over. Nothing jumps backwards, so a run
//     ends within its code.
// The loader checks every offset, count, operation, argument count and word number before anything is bound; each
// word a list operation reaches at run time is range-checked where it is used.
#pragma once

#include "core/resource/resource_file.h"

#include <cstdint>
#include <span>
#include <string_view>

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

inline constexpr uint32_t kSndModuleHeaderSize = 36;
inline constexpr uint32_t kSndModuleBindingSize = 12;
inline constexpr uint32_t kSndModuleProgramSize = 40;
inline constexpr uint16_t kSndModuleVersion = 1;
inline constexpr uint16_t kSndMaxPrograms = 64;
inline constexpr uint32_t kSndMaxBindings = 256;
inline constexpr uint16_t kSndMaxProgramWords = 1024;
inline constexpr uint16_t kSndMaxHeldObjects = 8;
inline constexpr int kSndMaxPayloadWords = 16;

/// The payload of the messages and objects that programs send: 32-bit words, zero past the values given, so that a
/// receiver reading up to 16 words stays inside it. A program reads a payload's first words; the game's own event
/// classes carry fewer, and the loader refuses a program that would read past them.
struct SndProgramPayload {
    int32_t words[kSndMaxPayloadWords]{};
};
/// How many payload words the game's own event objects carry; a name not listed is taken to carry a full payload.
[[nodiscard]] int SndKnownPayloadWords(std::string_view className);

/// Told how many bytes of the image the library keeps after a load (none: a module keeps its own decoded copy).
using SndModuleMemory = void (*)(uint32_t keptBytes, uint32_t word);
/// Turns a module's name into the resource item its streams read from; false when the name means nothing.
using SndModuleNameResolver = bool (*)(std::string_view name, core::ResFileT*& file, uint32_t& item);
void SndSetModuleNameResolver(SndModuleNameResolver resolver);

/// Checks a module image whole: kSndOk, or kSndDamagedData for the first thing that does not hold.
[[nodiscard]] int SndValidateModule(std::span<const uint8_t> image);
/// The module id, kSndNotRunning, kSndDamagedData, or a bank's registration error. The image may go once this
/// returns.
[[nodiscard]] int SndLoadModule(std::span<const uint8_t> image, const char* name, uint32_t word,
                                SndModuleMemory memory);
/// Instances of a loaded module's programs, for tests.
[[nodiscard]] int SndProgramInstances(int moduleId, int program);
/// A word of the first instance of a program, for tests; 0 when there is none.
[[nodiscard]] int32_t SndProgramWord(int moduleId, int program, int word);
/// Runs every instance once at once, as the periodic callback does.
void SndRunPrograms();
[[nodiscard]] int SndUnloadModule(int id);
void SndUnloadAllModules();
void SndStopAllPrograms();

}  // namespace audio
