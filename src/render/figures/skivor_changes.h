// The change system of skivor figures: when a figure's person or looks change, its part models, face shape and
// textures are rebuilt in the background, one figure at a time, while the figure is faded out. Requests wait in a
// queue ordered by priority; a figure goes out (a head skivor character over ten frames, a sideline figure at once),
// waits four frames, has its changed parts loaded and its textures streamed, and comes back in once all arrived.
// The service also exchanges the figures of a pair (skivor_pairs.h) once the spare has caught up, so that an edit
// is shown only when it is complete. Record n belongs to figure n; the head skivor characters follow the sideline
// figures. Everything runs on the main thread.
#pragma once

#include "render/figures/skivor_looks.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace render {

inline constexpr uint8_t kChangeDelayFrames = 4;
inline constexpr int32_t kNoFigureTint = 255;
inline constexpr uint8_t kPersonChangePriority = 100;
inline constexpr uint8_t kEditRefreshPriority = 15;

/// Turns the system on with one record for each of the `first` sideline figures and `heads` head skivor
/// characters; the queue starts empty.
void SkivorFigureServiceOn(uint32_t first, uint32_t heads);
/// Finishes the change under way and drops every record.
void SkivorFigureServiceOff();
[[nodiscard]] bool SkivorChangeActive();
/// The per-frame step: pair exchanges, then the change of the current figure and the fades of all.
void SkivorFigureService();

/// A new person (or name text) for the figure: its looks are read at once and its rebuild is queued; the same
/// person and name again queue nothing unless forced. `figure` is null for a head skivor character.
void SkivorFigureRequestChange(const SkivorChangeTarget& target, const SkivorFigureRef* figure, std::string_view name,
                               uint8_t priority, int32_t tint, bool force);
/// The figure shows the skivor: his looks are read and, while the system runs, rebuilt at person priority.
void SkivorFigureSetSkivor(uint32_t figure, int32_t skivor, int32_t tint, bool force);
/// Queues a rebuild of the figure's looks as they stand in its appearance record (an edit).
void SkivorChangeRequestRefresh(uint32_t figure, uint8_t priority);

/// False while the system is off or for an unknown figure.
[[nodiscard]] bool SkivorChangeQueued(uint32_t figure);
/// Whether the system runs and keeps a record for the figure, through which its looks change.
[[nodiscard]] bool SkivorChangeHasRecord(uint32_t figure);
/// Whether the figure may be drawn: true while the system is off or for a figure without a record.
[[nodiscard]] bool SkivorChangeReady(uint32_t figure);
/// The draw tells each frame that it drew the figure; a request for a figure not drawn hides it at once.
void SkivorChangeMarkDrawn(uint32_t figure);
/// A head skivor character's opacity, 0 to 1; none for a sideline figure or without a record.
[[nodiscard]] std::optional<float> SkivorChangeFadeOf(uint32_t figure);
/// Whether the figure is shown (the pair exchange hides the figure it takes out of view).
[[nodiscard]] bool SkivorFigureVisible(uint32_t figure);
void SkivorFigureSetVisible(uint32_t figure, bool on);
/// The figure whose change is under way; none when no change is.
[[nodiscard]] std::optional<uint32_t> SkivorChangeCurrent();

/// Texture streaming tells that a figure has no slot left to install.
void SkivorChangeTexturesDone(uint32_t figure);
/// Completes the change under way at once: its part loads and its texture reads are waited for.
void SkivorChangeFinish();

}  // namespace render
