// The modules that keep a game data file open while a part of the game runs: their start opens the file (or a
// quick-load pack) and their stop closes it, and the rest of the game asks them for the open file. A missing file is
// noted and leaves the module's handle empty, which its users receive; a file that is there but damaged names
// itself and ends the run. Main thread only.
#pragma once

#include "core/resource/resource_file.h"
#include "shell/modules/module_catalogue.h"

namespace shell {

/// Opens or closes the files of a data-file module; false for a module that holds none.
bool DataFileModuleStart(ModuleId module);
bool DataFileModuleStop(ModuleId module);
/// Whether the module is one of the data-file modules.
[[nodiscard]] bool IsDataFileModule(ModuleId module);

/// The module's main open file ("pladata.dat", "gamedata.dat", "animdata.dat"); none while it is not open.
[[nodiscard]] core::ResFileT* GetFile(ModuleId module);
/// The stadium module's three files: "stadiums.dat", "fieldart.dat" and "stadata.dat".
[[nodiscard]] core::ResFileT* GetStadiums();
[[nodiscard]] core::ResFileT* GetFieldArt();
[[nodiscard]] core::ResFileT* GetStadiumData();
/// The player module's second file, "uniforms.dat".
[[nodiscard]] core::ResFileT* GetUniforms();
/// Opens again each of the player module's two files that is not open now, as after another part closed one.
void PlaDataReopen();

}  // namespace shell
