// What the officials' commands share: starting and ending their clips, standing idle, walking to a point and
// turning toward it, and the animation ids and limits that several commands use. Only the officials' command
// sources include this.
#pragma once

#include "core/random/random_streams.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/command_tables.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/crew/referee_commands.h"
#include "match/engine/kicking/play_kind.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/officials.h"
#include "match/people/play_types.h"
#include "match/replay/replay_recorder.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"
#include "match/world/events/sound_hooks.h"
#include "match/world/people/motion.h"
#include "pending/match.h"
#include "pending/match_flow.h"
#include "pending/match_read.h"
#include "pending/match_steps.h"
#include <algorithm>
#include <array>
#include <cmath>

namespace match::referee_moves {

inline constexpr uint32_t kFlagAnimEnded = 0x4;
inline constexpr uint16_t kAnimIdle = 24;

// Without layers or a track list nothing is started. Callers set the official's links before they
// call this.
inline void StartAnim(FieldEntity& official, uint16_t animation)
{
    anim::AnimLayers* layers = official.Layers();
    anim::AnimTrackList* list = official.TrackList();
    if (layers != nullptr && list != nullptr)
        (void)anim::AnimLayersPlay(*layers, *list, official.Tracks(), animation, 1.0f, &official);
}

/// Standing idle: the idle clip, no steering and no speed.
inline void Idle(FieldEntity& official)
{
    official.links = {0xFF, 0xFF, 0xFF, 0xFF};
    StartAnim(official, kAnimIdle);
    RequestSteer(official, 0, official.heading, official.heading, 0.0f);
}

// Asking uses up the mark: it is true once for each end, and a second call on the same tick gives
// false. Clear the bit before starting a clip that will be waited for.
inline bool AnimEnded(FieldEntity& official)
{
    if ((official.flags & kFlagAnimEnded) == 0)
        return false;
    official.flags &= ~kFlagAnimEnded;
    return true;
}

inline constexpr uint16_t kAnimThrow = 29;
inline constexpr uint16_t kAnimReady = 27;
inline constexpr uint32_t kFlagAnimEvent = 0x1;
// At 46603.379 to the degree, ten degrees come to 466033.
inline constexpr core::Angle kTenDegrees = 466033;

inline core::Vec2T At(const FieldEntity& person)
{
    return {person.position.x, person.position.y};
}

// The mask brings the angle into a single turn, so that headings from different places can be
// compared and stored alike.
inline core::Angle Toward(const FieldEntity& person, core::Vec2T point)
{
    return core::AngleAtan2(point.y - person.position.y, point.x - person.position.x) & core::kAngleMask;
}

// True means that he has arrived. Callers ask again on every tick until then.
inline bool Walk(FieldEntity& official, core::Vec2T point, core::Angle heading)
{
    const float target[2] = {point.x, point.y};
    return WalkToPoint(official, target, heading);
}

// This reads the mark that a clip sets partway through, such as the release of a throw, and uses
// it up as AnimEnded does with the end.
inline bool Fired(FieldEntity& official)
{
    if ((official.flags & kFlagAnimEvent) == 0)
        return false;
    official.flags &= ~kFlagAnimEvent;
    return true;
}

// Both marks are cleared before the clip starts, so whatever is read later belongs to it. He is
// held still at his present heading, so a caller that wants another must set it first.
inline void PlayAction(FieldEntity& official, uint16_t animation, uint8_t link)
{
    official.links = {link, 0xFF, 0xFF, 0xFF};
    official.flags &= ~(kFlagAnimEvent | kFlagAnimEnded);
    RequestSteer(official, 0, official.heading, official.heading, 0.0f);
    StartAnim(official, animation);
}

}  // namespace match::referee_moves
