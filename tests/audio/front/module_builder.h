// Writes sound-program module images byte by byte in the layout that the loader reads, so that tests and the fuzz
// target can make good images and damage them one field at a time.
#pragma once

#include "audio/data_driven/sound_programs.h"
#include "audio/front/registry.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace audio::testing {

// Turns a plain description of a sound-program module into its binary image, all numbers
// little-endian. BuildModule lays out a header, the binding names and records, each program's
// words, code and variables, the optional bank, and last the program records. Offsets are noted as
// the pieces are appended and written into the header at the end, when they are all known. Nothing
// in a description is checked, so an inconsistent one gives an inconsistent image, and
// ModuleLayout with SetLe lets a caller overwrite single fields afterwards.
struct BindingSpec {
    ShrKind kind;
    // Stored with a closing zero byte and no length, so a zero inside the name would end it early
    // for a reader that stops there.
    std::string name;
    uint16_t blockId;
    uint16_t nameId;
};

// Encoded as six bytes (operation, word count, skip, a zero, two of result) and then two bytes a
// word, so three words make 12 bytes.
struct InstructionSpec {
    SndProgramOp op;
    uint16_t result;
    // The count is stored in one byte: 256 words would all be written but counted as 0.
    std::vector<uint16_t> words;
    uint8_t skip = 0;
};

// Becomes one 40-byte record in the program table, while its words, code and variables lie earlier
// in the image and are reached by offset.
struct ProgramSpec {
    uint16_t classBinding = 0;
    uint16_t maximum = 1;
    uint16_t flags = 0;  ///< 1 finish listener, 2 update listener
    std::vector<int32_t> words;
    std::vector<InstructionSpec> code;
    std::vector<std::pair<uint16_t, uint16_t>> variables;  ///< binding, word
    // Copied as given and not compared with the size of `words`, so a range outside them can be
    // built on purpose.
    uint16_t updateFirst = 0;
    uint16_t updateWords = 0;
    uint16_t heldObjects = 0;
};

struct ModuleSpec {
    std::vector<BindingSpec> bindings;
    std::vector<ProgramSpec> programs;
    // When empty, both the bank's offset and its size in the header are 0.
    std::vector<uint8_t> bank;
};

/// Where the fields of the first program and its code lie in the image, for damaging them.
struct ModuleLayout {
    // Offsets count from the start of the image. This one is the program table itself, whose first
    // record is the first program's.
    uint32_t programAt = 0;
    uint32_t codeAt = 0;
    uint32_t bindingsAt = 0;
};

// Appends the low `bytes` bytes, lowest first: 0x1234 in 2 bytes gives 34 12. Higher bits are
// dropped silently, and `bytes` must not exceed 8, the width of the value.
inline void PutLe(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Overwrites in place and never grows the image, so `at + bytes` must not pass its end.
inline void SetLe(std::vector<uint8_t>& out, size_t at, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

inline std::vector<uint8_t> BuildModule(const ModuleSpec& spec, ModuleLayout* layout = nullptr)
{
    // Zero-filled at full size first, so that SetLe can fill in fields later and those never set,
    // such as bytes 24 to 31, read as zero.
    std::vector<uint8_t> image(kSndModuleHeaderSize, 0);
    image[0] = 'S';
    image[1] = 'P';
    image[2] = 'R';
    image[3] = 'G';
    SetLe(image, 4, kSndModuleVersion, 2);
    SetLe(image, 6, spec.programs.size(), 2);
    std::vector<uint32_t> names;
    for (const BindingSpec& binding : spec.bindings) {
        names.push_back(static_cast<uint32_t>(image.size()));
        for (char c : binding.name)
            image.push_back(static_cast<uint8_t>(c));
        image.push_back(0);
    }
    // Names are not padded, so the records from here on can start at odd offsets: a two-letter
    // name takes three bytes.
    const auto bindings = static_cast<uint32_t>(image.size());
    // Each record takes 12 bytes, ending in the offset of its name, which is why the names had to
    // be written first.
    for (size_t i = 0; i < spec.bindings.size(); ++i) {
        image.push_back(static_cast<uint8_t>(spec.bindings[i].kind));
        image.push_back(0);
        PutLe(image, spec.bindings[i].blockId, 2);
        PutLe(image, spec.bindings[i].nameId, 2);
        PutLe(image, 0, 2);
        PutLe(image, names[i], 4);
    }
    std::vector<uint32_t> templates, codes, codeSizes, variables;
    for (const ProgramSpec& program : spec.programs) {
        templates.push_back(static_cast<uint32_t>(image.size()));
        for (int32_t word : program.words)
            PutLe(image, static_cast<uint32_t>(word), 4);
        codes.push_back(static_cast<uint32_t>(image.size()));
        for (const InstructionSpec& in : program.code) {
            image.push_back(static_cast<uint8_t>(in.op));
            image.push_back(static_cast<uint8_t>(in.words.size()));
            image.push_back(in.skip);
            image.push_back(0);
            PutLe(image, in.result, 2);
            for (uint16_t word : in.words)
                PutLe(image, word, 2);
        }
        // Measured before the variables are appended, otherwise their bytes would count as code.
        codeSizes.push_back(static_cast<uint32_t>(image.size()) - codes.back());
        variables.push_back(static_cast<uint32_t>(image.size()));
        for (auto [binding, word] : program.variables) {
            PutLe(image, binding, 2);
            PutLe(image, word, 2);
        }
    }
    uint32_t bankAt = 0;
    // Offset 0 can stand for no bank because the header occupies the start of the image.
    if (!spec.bank.empty()) {
        bankAt = static_cast<uint32_t>(image.size());
        image.insert(image.end(), spec.bank.begin(), spec.bank.end());
    }
    const auto programs = static_cast<uint32_t>(image.size());
    // Program p's record lies at `programs + 40 * p`; the offset vectors gained one entry per
    // program in the same order, so p indexes them all.
    for (size_t p = 0; p < spec.programs.size(); ++p) {
        const ProgramSpec& program = spec.programs[p];
        PutLe(image, program.classBinding, 2);
        PutLe(image, program.maximum, 2);
        PutLe(image, program.words.size(), 2);
        PutLe(image, program.flags, 2);
        PutLe(image, templates[p], 4);
        PutLe(image, codes[p], 4);
        PutLe(image, codeSizes[p], 4);
        PutLe(image, program.variables.size(), 2);
        PutLe(image, 0, 2);
        PutLe(image, variables[p], 4);
        PutLe(image, 0, 4);
        PutLe(image, program.updateFirst, 2);
        PutLe(image, program.updateWords, 2);
        PutLe(image, program.heldObjects, 2);
        PutLe(image, 0, 2);
    }
    SetLe(image, 8, bindings, 4);
    SetLe(image, 12, spec.bindings.size(), 4);
    SetLe(image, 16, bankAt, 4);
    SetLe(image, 20, spec.bank.size(), 4);
    SetLe(image, 32, programs, 4);
    // With no programs there is no code offset to give, so `codeAt` is 0 and `programAt` equals
    // the image's size.
    if (layout != nullptr)
        *layout = {programs, codes.empty() ? 0 : codes[0], bindings};
    return image;
}

}  // namespace audio::testing
