// The game-mode script objects: the one object of the running mode ("FrontEnd_GS" in the front end, "OffField_GS" in
// the office, "OnField_GS" in a match) that carries the natives not tied to one widget. The widget registration
// builds it with the screen factory and forgets it with the factory; the runtime keeps it registered until a later
// object of the same name replaces it. The office's sim-log progress lines also pass through here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

enum class GameMode : uint8_t { None, OffField, FrontEnd, OnField };

/// Builds and registers the running mode's object, testing the office, then the front end, then a match.
void CreateGameModeObject();
/// Builds and registers the object of a given mode (None builds nothing), whichever group runs.
void CreateGameModeObjectFor(GameMode mode);
/// Forgets the running mode's object, without unregistering it.
void ForgetGameModeObject();
/// The mode whose object the last creation built; None when none was built or it was forgotten.
[[nodiscard]] GameMode GameModeObjectMode();

/// Which staff the skivor roster screen lists, as the office computer chooses it before opening the screen: list 1
/// the position skivors, list 2 the coordinators; any other list names none, and the screen's title says so.
void SkivorRosterSetList(int32_t list);
/// The roster's kind: 8 the position skivors, 16 the coordinators, 0 none.
[[nodiscard]] int32_t SkivorRosterKind();

/// A progress line of a simulation for the sim-log screen: sent at once while the screen is registered (after the
/// lines that waited), else kept while fewer than 16 wait.
void SimLogAddLine(int32_t number, std::string_view text);
void SimLogNotifyComplete(bool autoSave);
void SimLogNotifyButton();
[[nodiscard]] int32_t SimLogWaitingLines();
/// The text of a line that waits for the screen, in the order of their coming; empty past the last.
[[nodiscard]] std::string SimLogWaitingLine(size_t index);
[[nodiscard]] bool SimLogRegistered();

}  // namespace ui
