// The office rooms from one readable description: each object is a few coloured boxes turned into a model, and each
// room is a set of named locators (where objects stand, where hotspots are, where the camera stops and what it looks
// at). The result is "envobjs.dat", whose item n is object set n (the room's locators) and whose later items are the
// object models, found by name; "dynobjs.dat", one dressing document for each locator that shows an object; and
// "offtex.dat", the package of the textures that the objects' materials name. Beside them it writes "ofteam.dat",
// the team textures that dress the office for the user's team, from the league's teams.
#pragma once

#include "content/common/job.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace content {

struct CompiledOffice {
    std::vector<std::byte> objects;    ///< "envobjs.dat"
    std::vector<std::byte> dressings;  ///< "dynobjs.dat"
    std::vector<std::byte> textures;   ///< "offtex.dat"
};

/// Reads content/office/office.toml; faults name the file and line.
[[nodiscard]] CompiledOffice CompileOfficeDescription(const std::filesystem::path& file);

/// Writes the four files when the content has an office.
void CompileOffice(const Job& job);

}  // namespace content
