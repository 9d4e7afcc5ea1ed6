// The list of the match's clip templates. A template that adds clips of its own is one row here (above the fallbacks)
// and a file of its own in templates/; the rows run in order, and the book refuses a second clip of one id in one set.
#include "content/anim/clip_template.h"
#include "content/anim/templates/catch_clips.h"
#include "content/anim/templates/exchange_clips.h"
#include "content/anim/templates/fallback_clips.h"
#include "content/anim/templates/gesture_clips.h"
#include "content/anim/templates/kick_clips.h"
#include "content/anim/templates/locomotion_clips.h"
#include "content/anim/templates/pair_clips.h"
#include "content/anim/templates/people_clips.h"
#include "content/anim/templates/pickup_clips.h"
#include "content/anim/templates/positioning_clips.h"
#include "content/anim/templates/throw_clips.h"
#include "content/anim/templates/upper_body_clips.h"

#include <array>

namespace content {
namespace {

// The fallbacks stay last: they fill only the clips that no template above gave.
constexpr std::array<ClipTemplateEntry, 12> kTemplates = {{
    {"locomotion", AddLocomotionClips},
    {"people", AddPeopleClips},
    {"pairs", AddPairClips},
    {"the exchange", AddExchangeClips},
    {"throw", AddThrowClips},
    {"catches and route cuts", AddCatchClips},
    {"kicks", AddKickClips},
    {"ground pick-ups", AddPickupClips},
    {"speaking gestures", AddGestureClips},
    {"head and upper body", AddUpperBodyClips},
    {"positioning moves", AddPositioningClips},
    {"fallbacks", AddFallbackClips},
}};

}  // namespace

std::span<const ClipTemplateEntry> MatchClipTemplates()
{
    return kTemplates;
}

}  // namespace content
