// The office's two modules as the shell runs them: the office objects, which keep "envobjs.dat" (the rooms' object
// sets and models) open while the office is up, and the office environment, which loads the rooms (reading
// "dynobjs.dat" for the length of the load) with their surface textures and the team textures of "ofteam.dat",
// enters the room asked for, and takes everything down again. Stopping what did not start does nothing.
#pragma once

#include "office/rooms/environment.h"

#include "core/last_error.h"

#include <cstdint>

namespace office {

inline constexpr const char* kOfficeObjectsFile = "envobjs.dat";
inline constexpr const char* kOfficeDressingsFile = "dynobjs.dat";
/// The package of the team textures that dress the office for the user's team; the office is plain without it.
inline constexpr const char* kOfficeTeamFile = "ofteam.dat";
/// The package of the surface textures that the office models' materials name.
inline constexpr const char* kOfficeTexturesFile = "offtex.dat";

/// Opens the object file; FsNotFound when it cannot be opened.
[[nodiscard]] core::ErrorCode OfficeObjectsStart();
void OfficeObjectsStop();
[[nodiscard]] core::ResFileT* OfficeObjectsFile();

/// Loads the rooms of the mask for the environment bit, which the office manager's start then enters; false when a
/// room could not be built.
[[nodiscard]] bool OfficeEnvStart(uint32_t mask, uint32_t environment);
void OfficeEnvStop();
/// The environment that the office environment was started with; 0 while it is not up.
[[nodiscard]] uint32_t OfficeEnvironmentKind();

}  // namespace office
