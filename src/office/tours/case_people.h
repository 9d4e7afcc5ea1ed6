// What the hall and the corridor share of the people they stand in their cases: the head-skivor figure slots (a slot
// shows a person, made when the scene's population has not made him already, and a room gives its slots back or has
// them built afresh as it leaves or redresses; a slot past the population's count is left alone), and a room's hold
// on the skivor ranking, which both rank their people by. Main thread only.
#pragma once

#include "franchise/data/ids.h"
#include "tdb/result.h"

#include <cstdint>
#include <span>

namespace office {

/// A room's hold on the shared skivor ranking, which counts its holders: the room builds it once while it holds it
/// and lets it go once.
struct RankingHold {
    bool held = false;

    /// Builds the ranking when the room does not hold it yet and sorts it by the total for the user's skivor;
    /// `ranked` gets the skivors, best first.
    [[nodiscard]] tdb::DbResult RankByTotal(std::span<const franchise::SkivorId>& ranked);
    /// Lets the ranking go when the room holds it.
    [[nodiscard]] tdb::DbResult Release();
};

/// The slot shows the person (-1 nobody) as a skivor, seen or not.
void FigureSlotShow(uint32_t slot, int32_t person, bool shown);
/// The first `count` slots show nobody any more: hidden, life size.
void FigureSlotsRelease(uint32_t count);
/// The figures' drawing data are built afresh, and none of the first `count` slots is held frozen.
void FigureSlotsRefresh(uint32_t count);

}  // namespace office
