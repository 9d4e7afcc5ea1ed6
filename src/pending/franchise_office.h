// Stand-ins for the office rooms and their characters, which are not built yet. Each succeeds without doing anything.
#pragma once

#include <string_view>

#include "tdb/result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace pending {

/// Sets up the characters of an office meeting from the event's data.
tdb::DbResult MeetingCharacterSetup(uint32_t data);

/// The start or stop of an office module: the office rooms, their objects and the user's character are not written.
void OfficeModuleWork(std::string_view module, bool start);
/// An event of the match's contexts (cameras, game day, play call): nothing plays it while there is no match.
void MatchInputEvent(int32_t context, int32_t port, uint32_t type, float value);

/// The kind of office environment that is loaded (0 none); which kind has sounds of its own is not settled yet.
[[nodiscard]] int32_t OfficeEnvironmentKind();

/// Tells the office's environment manager to come up with the office's first room; there is no office yet.
void OfficeManagerComeUp();
/// The office scene around a full-screen movie: whether it exists, its pause and resume, and the release and reload
/// of the preloaded actor resources it keeps. The office scene is not built yet, so there is none.
[[nodiscard]] bool OfficeSceneExists();
void OfficeScenePause();
void OfficeSceneResume();
void OfficePreloadRelease();
void OfficePreloadLoad();

/// Rebuilds the office for the user's team after he took a job; there are no rooms to rebuild yet.
void OfficeRebuildForUserTeam();

}  // namespace pending
