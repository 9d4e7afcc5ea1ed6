// Sound events: everything on the field that may make a sound is announced once, as one record handed to the
// listeners of the sound-event channel, a record log of 50 records with 3 listener slots. Posting never advances the
// log: every post zeroes the current record, fills it, stamps it and commits it with the log staying where it is, so
// the log is one scratch record and a listener must copy what it keeps.
//
// Also here: the game's holders of the three shared event classes that the sound data declares (the crowd's bed, a
// crowd reaction, the pause), each created through the shared-object registry with its payload clamped first, and the
// watcher of the four registry variables through which the sound data sounds the stadium horn and the whistle.
//
// Always: sound reads the match and never changes it; nothing here draws from the game's random stream.
#pragma once

#include "audio/front/sound_catalogue.h"
#include "core/math/vector.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace audio {

inline constexpr size_t kSndEventCapacity = 50;
inline constexpr size_t kSndEventListenerSlots = 3;
/// Sound event ids from here on are an in-play event of the match's event list: 64 plus its code.
inline constexpr uint16_t kSndInPlayEventBase = 64;
/// The object of an event that names nobody.
inline constexpr uint32_t kSndNoObject = 0;

/// The sound events that the audio director tells apart by name. Ids of 64 and above are in-play events.
enum class SndEventId : uint16_t {
    BallFlight = 0,       ///< the ball near a player: p1 the player, p2 its speed x 65536, p3 close to a kind-1 holder
    BallTaken = 1,        ///< p1 1 for a clean take
    KickFoot = 2,         ///< the kick, at the ball
    KickSecond = 3,       ///< a second kick sound, at the ball
    PlayContext = 4,      ///< the ball holder of the play's context
    Snap = 5,             ///< the snap: the crowd's snap reaction, and the stadium music fades
    Bounce = 7,           ///< p1 the impulse x 65536
    PostHit = 8,          ///< the ball hit a goal post or a net
    PlayerCollision = 9,  ///< two players met: p2 the collision's force
    PlayerEffort = 10,    ///< a tackle's contact: the player's effort sound and a cheer
    PlayReset = 11,       ///< a new play: the play context is taken
    AmbientCrowd = 13,    ///< the weather's random crowd cue
    Whistle = 14,         ///< the referee's whistle after a play
    CrowdBankRefresh = 15,
    PrePlay = 17,  ///< before the snap: the slot-8 bank, the reference spot
    FollowUpCheer = 19,
    CheerStart = 20,
    CheerLoud = 21,
    Celebration = 22,  ///< p1 the reaction's value
    Cadence = 23,
    OfficialSignal = 24,
    PenaltySide = 25,
    DiveStart = 28,
    ClockSecond = 30,  ///< the game clock's seconds changed
    LookBack = 32,
    PasserPressured = 34,
    ChallengeResult = 39,
    TurnoverCount = 50,  ///< counted for the offense's side
    PlayerFall = 60,
};

/// One sound event, zero-filled before each post. `object` is the entity handle of the on-field person, or 0.
struct SndEvent {
    uint32_t object = kSndNoObject;
    float x = 0;
    float y = 0;
    float z = 0;
    int32_t p1 = 0;
    int32_t p2 = 0;
    int32_t p3 = 0;
    int32_t stamp = 0;  ///< the game clock's tick count when a clock source is installed, else 0
    uint16_t id = 0;
};

/// Called for every post with the scratch record, on the posting thread.
using SndEventListener = void (*)(const SndEvent& event);

/// Opens the channel (the match's in-game state module does it at its start); false when the log cannot be had.
[[nodiscard]] bool SndEventChannelOpen();
void SndEventChannelClose();
[[nodiscard]] bool SndEventChannelIsOpen();
/// Adds a listener to the first free of the three slots; false when all are taken or there is no channel.
bool SndEventAddListener(SndEventListener listener);
/// The source of the events' time stamps: the game clock in a match, none (stamp 0) elsewhere.
void SndSetEventClock(int32_t (*clock)());

void SndPostEvent(uint16_t id, const core::Vec3T* position);
void SndPostEventParams(uint16_t id, const core::Vec3T* position, int32_t p1, int32_t p2, int32_t p3);
void SndPostEventObj(uint16_t id, const core::Vec3T* position, uint32_t object, int32_t p1, int32_t p2, int32_t p3);
/// The scratch record, for a poster that fills it field by field before `SndEventCommit`; null without a channel.
[[nodiscard]] SndEvent* SndEventCurrent();
void SndEventClear();
/// Stamps the scratch record and runs the listeners on it.
void SndEventCommit();

/// The frame callback that posts event 30 whenever the game clock's seconds change.
void SndClockStep(int32_t timeStep);

/// Binds the match's sound hooks to the director: its events reach the channel, a play's track reaches the stadium
/// music. The shell calls it as the match's sound starts, and `SndUnbindMatchHooks` as it stops.
void SndBindMatchHooks();
void SndUnbindMatchHooks();

/// Registers the forwarder of the match's in-play events with the event list, once per match set-up: each event
/// goes on as sound event 64 plus its code while forwarding is on.
bool SndInPlayForwarderRegister();
/// The match flow switches forwarding off and on (a replay, a drill).
void SndInPlayForwardEnable(bool enable);

// The shared event objects.

struct ShrObject;

/// One segment of a reaction's envelope: how long, in ms, and to which level, 0..100.
struct ReactionSegment {
    int32_t time = 0;
    int32_t level = 0;
};

/// A crowd reaction as the sound data's reaction class takes it.
struct ReactionPayload {
    int32_t kind = 0;     ///< 0..2
    int32_t variant = 0;  ///< 0..2
    int32_t delay = 0;    ///< 0..500
    int32_t flagA = 0;
    int32_t flagB = 0;
    std::array<ReactionSegment, 4> segments{};
    int32_t intensity = 0;  ///< 0..32767
};
static_assert(sizeof(ReactionPayload) == 56);

struct CrowdEventHolder {
    ShrObject* object = nullptr;
    int32_t intensity = 0;
};
struct ReactionEventHolder {
    ShrObject* object = nullptr;
    ReactionPayload payload{};
};
struct PauseEventHolder {
    ShrObject* object = nullptr;
    int32_t unused = 0;
};

inline constexpr int32_t kCrowdIntensityMax = 32767;

/// Each returns a holder whose object may be null when the class cannot be resolved; null when no holder can be had.
[[nodiscard]] CrowdEventHolder* CrowdEventCreate(int32_t intensity);
[[nodiscard]] ReactionEventHolder* ReactionEventCreate(const ReactionPayload& payload);
[[nodiscard]] PauseEventHolder* PauseEventCreate();
/// Finishes the shared object (when there is one) and frees the holder; null does nothing.
void CrowdEventDestroy(CrowdEventHolder* holder);
void ReactionEventDestroy(ReactionEventHolder* holder);
void PauseEventDestroy(PauseEventHolder* holder);
/// Sends the holder's intensity, clamped to 0..32767, to the crowd object's listeners.
void CrowdEventUpdate(CrowdEventHolder& holder);
/// The payload as the class receives it: every value clamped to its range.
[[nodiscard]] ReactionPayload ReactionPayloadClamped(const ReactionPayload& payload);

/// Resolves the four horn and whistle variables and watches each; the current values are taken over at once.
void SndWatchHornVariables();
void SndUnwatchHornVariables();
/// What a watched variable's change does: user 0 the horn trigger, 1 its volume, 2 the whistle trigger, 3 its
/// volume. A trigger of 1 plays the horn (cue 164) or the whistle (cue 163) at the remembered volume.
void SndHornWatcher(const int32_t* value, uint32_t user);

inline constexpr int32_t kCueWhistleWatched = static_cast<int32_t>(SndCueId::WatchedWhistle);
inline constexpr int32_t kCueAirhorn = static_cast<int32_t>(SndCueId::Airhorn);

}  // namespace audio
