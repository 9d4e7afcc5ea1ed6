// The summary of a play just ended, for its play-by-play lines: the in-play events folded into who ran, threw,
// caught, kicked, tackled or fumbled, where the ball was snapped, caught and downed, the gain, and a word of flags.
// Spots along the field are kept in two frames: the start spot in the frame of the side that snapped, the end, catch
// and landing spots in the frame of the summary's end side (the side holding the ball at the end, or the receivers
// of a kick nobody holds), each attacking +y.
#pragma once

#include "match/people/play_by_play.h"

namespace match {

struct PlayResult;

/// Folds the events of the play just ended, and the result it was given, into the one summary, which it returns.
/// The end of each play asks for it once, outside practice drills.
const PlaySummary& PlaySummaryBuild(const PlayResult& result);
/// The summary as the last build left it: readers after the play (its play-by-play lines) see that play's.
[[nodiscard]] const PlaySummary& PlaySummaryGet();

}  // namespace match
