/*
 * Keeps a one-entry playlist with a place in it, and plays the entry through the shell when asked;
 * AttractReset prepares both.
 */
#include "ui/input/attract_mode.h"

#include "core/random/random_streams.h"
#include "ui/shell_hooks.h"

#include <array>
#include <string_view>
#include <utility>

namespace ui {
namespace {

constexpr int32_t kAttractMovie = 0;
constexpr std::string_view kAttractMovieFile = "attractm.dat";
constexpr int32_t kNoUserValue = 0;

struct AttractState {
    std::array<int32_t, 1> playlist{kAttractMovie};
    uint8_t position = 0;
};
AttractState attract;

}  // namespace

void AttractReset()
{
    attract.position = 0;
    attract.playlist[0] = kAttractMovie;
    // With a single entry the swap leaves the list as it was, but the number is still drawn from
    // the scene stream.
    const int32_t swapWith =
        core::RandomInRange(core::RandomStream::Scene, static_cast<int32_t>(attract.playlist.size()));
    std::swap(attract.playlist[0], attract.playlist[static_cast<size_t>(swapWith)]);
}

void AttractPlayNext()
{
    // The range check comes first, so the place never indexes past the list.
    if (attract.position < attract.playlist.size() && attract.playlist[attract.position] == kAttractMovie)
        (void)Shell().PlayMovie(kAttractMovieFile, kNoUserValue, MovieSkip::Skippable);
    attract.position = 0;
}

std::span<const int32_t> AttractPlaylist()
{
    return attract.playlist;
}

uint8_t AttractPosition()
{
    return attract.position;
}

}  // namespace ui
