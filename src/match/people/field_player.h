// A player's match record: the common entity header, then what the match knows of him (his body and appearance
// from the database, his 33 in-game ratings, his pending action, command script, animation sets and decision
// record). The 22 records lie in the players block, side 0's eleven first, and are found by (side, index).
#pragma once

#include "anim/layers.h"
#include "anim/tracks.h"
#include "match/assign/commands/assign_script.h"
#include "match/people/entity.h"
#include "match/world/contact/big_hit.h"
#include "match/world/contact/tackle_measures.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace match {

/// The 33 in-game ratings, by their index in a player's rating arrays; the comment is the database field.
enum class Rating : uint8_t {
    Strength = 0,          ///< PSTR
    Agility = 1,           ///< PAGI
    Speed = 2,             ///< PSPD
    Acceleration = 3,      ///< PACC
    Awareness = 4,         ///< PAWR
    Catching = 5,          ///< PCTH
    Carrying = 6,          ///< PCAR
    ThrowPower = 7,        ///< PTHP
    KickPower = 8,         ///< PKPR
    KickAccuracy = 9,      ///< PKAC
    BreakTackle = 10,      ///< PBTK
    Tackle = 11,           ///< PTAK
    PassBlock = 12,        ///< PPBK
    RunBlock = 13,         ///< PRBK
    Jumping = 14,          ///< PJMP
    KickReturn = 15,       ///< PKRT
    RouteRunning = 16,     ///< PRTA
    ManCoverage = 17,      ///< IZIF
    PlayActionPass = 18,   ///< IZIN
    PlayRecognition = 19,  ///< IZIJ
    Poise = 20,            ///< IQZF
    Press = 21,            ///< IZIH
    PressAvoidance = 22,   ///< IZIM
    ShortAccuracy = 23,    ///< IZIC
    MidAccuracy = 24,      ///< IZID
    DeepAccuracy = 25,     ///< IZIE
    RouteCuts = 26,        ///< IZIA
    ThrowingRun = 27,      ///< IZIB
    ZoneCoverage = 28,     ///< IZIG
    Importance = 29,       ///< PIMP
    Injury = 30,           ///< PINJ
    Stamina = 31,          ///< PSTA
    Toughness = 32,        ///< PTGH
};
inline constexpr size_t kRatingCount = 33;
using Ratings = std::array<int16_t, kRatingCount>;

/// Formation roles of a line-up, as a player's playing position and PPOS hold them.
enum class PositionCode : uint8_t {
    QB = 0,
    HB = 1,
    FB = 2,
    WR = 3,
    TE = 4,
    LT = 5,
    LG = 6,
    C = 7,
    RG = 8,
    RT = 9,
    LE = 10,
    RE = 11,
    DT = 12,
    LOLB = 13,
    MLB = 14,
    ROLB = 15,
    CB = 16,
    FS = 17,
    SS = 18,
    K = 19,
    P = 20,
    KR = 21,
    PR = 22,
    KOS = 23,
    LS = 24,
    ThirdDownBack = 25,
};

/// The eight game-state bits of a player's game record (PIEF): injury wraps on the figure, left and right.
enum PlayerGameFlag : uint8_t {
    kWrapKneeLeft = 0x01,
    kWrapKneeRight = 0x02,
    kWrapShoulderLeft = 0x04,
    kWrapShoulderRight = 0x08,
    kWrapWristLeft = 0x10,
    kWrapWristRight = 0x20,
    kWrapElbowLeft = 0x40,
    kWrapElbowRight = 0x80,
};

/// The 29 equipment bytes, PVIS to PTAR, by their place in FieldPlayer::equipment.
enum class Equipment : uint8_t {
    PVIS,
    PEYE,
    IZIS,
    PBRE,
    PTSL,
    TLEL,
    TLHA,
    TLWR,
    TREL,
    TRHA,
    TRWR,
    PGSL,
    PLEL,
    PLHA,
    PLWR,
    PREL,
    PRHA,
    PRWR,
    PNEK,
    PFMK,
    PJER,
    PLSH,
    PRSH,
    PMPC,
    PLTH,
    PRTH,
    PHLM,
    PTAL,
    PTAR,
};
inline constexpr size_t kEquipmentBytes = 29;
/// The 16 body bytes, PSBS to PLSS, in their stored order.
inline constexpr size_t kBodyBytes = 16;
inline constexpr size_t kNameRoom = 21;
inline constexpr size_t kPlayerTracks = 10;
inline constexpr size_t kSecondTracks = 4;
inline constexpr size_t kAuxiliaryTracks = 2;
inline constexpr uint16_t kNoPlayerId = 0x7FFF;
inline constexpr uint16_t kNoTeamId = 1023;

/// The block and contact state with an opposing player, owned by the blocking engine (state 0 = none, 1-7 the
/// engine's).
struct EngagementRecord {
    int32_t state = 0;
    EntityHandle opponent = kNoEntity;
    std::array<std::byte, 140> work{};

    template <typename T>
    [[nodiscard]] T& WorkAs()
    {
        static_assert(sizeof(T) <= sizeof(work) && std::is_trivially_copyable_v<T>);
        return *reinterpret_cast<T*>(work.data());
    }
};
static_assert(sizeof(EngagementRecord) == 148);

/// A player's per-play decision record: his 11 strategy codes (255 empty), rebuilt at each snap, and the decision
/// code's working bytes.
inline constexpr uint8_t kNoStrategy = 255;
inline constexpr size_t kStrategyCodes = 11;
struct StrategyRecord {
    std::array<uint8_t, kStrategyCodes> codes{};
    uint8_t count = 0;
    std::array<std::byte, 32> work{};
};
static_assert(sizeof(StrategyRecord) == 44);

/// An animation channel that drives one of the figure's secondary channels.
struct AuxiliaryChannel {
    anim::AnimTrackList trackList{};
    std::array<anim::AnimTrack, kAuxiliaryTracks> tracks{};
    anim::AnimLayers layers{};
};

/// One of the two lean channels of a player's stance pose (the bend forward and the bend to the side): where it
/// leans now, where it is going, its weight in the pose and the row of the rise and fall rates it moves by.
struct LeanChannel {
    float value = 0;
    float target = 0;
    float weight = 1;
    uint8_t rate = 0;
};
inline constexpr size_t kLeanChannels = 2;
/// The channel of the bend forward, into which a stance leans.
inline constexpr size_t kForwardLean = 0;
/// The lean channels and whether their blend has been done since the targets were last set.
struct LeanState {
    std::array<LeanChannel, kLeanChannels> channels{};
    uint8_t blendDone = 1;
};

struct FieldPlayer : FieldEntity {
    EngagementRecord engagement{};
    anim::AnimTrackList trackList{};
    std::array<anim::AnimTrack, kPlayerTracks> tracks{};
    anim::AnimLayers layers{};
    float height = 0;  ///< inches (PHGT)
    float weight = 0;  ///< pounds: 160 + PWGT
    uint16_t faceModel = 0;
    uint16_t playerId = kNoPlayerId;  ///< PGID
    uint16_t teamId = kNoTeamId;
    std::array<int16_t, 4> gameStats{};   ///< PGPI, PGSI, PGYI, PGCI
    int16_t appearanceValue = 0;          ///< PCMT
    uint8_t jerseyNumber = 0;             ///< PJEN
    uint8_t jerseyNameLength = 0;         ///< PJTY
    uint8_t skin = 0;                     ///< PSKI
    uint8_t handedness = 0;               ///< PHAN; non-zero for a left-handed player
    uint8_t playingPosition = 0;          ///< the role he fills in the current line-up (PositionCode)
    uint8_t style = 0;                    ///< PSTY
    uint8_t rosterPosition = 0;           ///< PPOS (PositionCode)
    std::array<uint8_t, 5> appearance{};  ///< PTEN, PHCL, PHED, PCEL, PUCL
    uint8_t gameFlags = 0;                ///< PIEF (PlayerGameFlag)
    std::array<uint8_t, kEquipmentBytes> equipment{};
    std::array<uint8_t, kBodyBytes> body{};
    std::array<char, kNameRoom> firstName{};
    std::array<char, kNameRoom> lastName{};
    Ratings ratings{};      ///< current values
    Ratings baseRatings{};  ///< as loaded, before fatigue and the situation
    int16_t pendingTimer = 0;
    uint8_t pendingLock = 0;
    uint8_t brokenTackles = 0;  ///< tackles he has broken on this play, each making the next break harder
    uint8_t tackled = 0;        ///< set when the tackle contest knocked him down; a carrier down with it set is tackled
    TackleRecord tackle{};      ///< his momentum samples and the push of his last counted contact
    uint16_t pairActionId = 0xFFFF;      ///< the pair animation an interaction gave him; 0xFFFF none
    uint16_t pairActionVariant = 0;      ///< its variant in 15 bits; bit 15 set when it plays mirrored
    PendingHit pendingHit{};             ///< the hit the contact animation gave him, which his tackled command reads
    std::array<uint16_t, 2> stepClip{};  ///< the bank slot and entry of the turn or line-up step he last started
    uint8_t stepStarted = 0;             ///< set when a turn or line-up step starts on him
    AssignmentCommand pendingAction{};   ///< opcode 0 = none
    std::array<AssignmentCommand, kPlayerScriptSlots> script{};
    uint16_t collisionObject = 0xFFFF;  ///< his body in the players' collision group
    uint16_t dirtEntry = 0xFFFF;        ///< his entry in the uniform dirt block, or none
    anim::AnimTrackList secondTrackList{};
    std::array<anim::AnimTrack, kSecondTracks> secondTracks{};
    anim::AnimLayers secondLayers{};
    std::array<AuxiliaryChannel, 2> auxiliary{};
    StrategyRecord strategy{};
    LeanState lean{};

    [[nodiscard]] int16_t RatingOf(Rating rating) const { return ratings[static_cast<size_t>(rating)]; }
    [[nodiscard]] uint8_t EquipmentOf(Equipment item) const { return equipment[static_cast<size_t>(item)]; }
};
static_assert(std::is_trivially_copyable_v<FieldPlayer>);

/// The player of that side and index (side 0's 11, then side 1's); null while the players block does not exist.
[[nodiscard]] FieldPlayer* PlayerRecordAt(uint8_t side, uint8_t index);
/// The player an entity header belongs to; null when the entity is not a player.
[[nodiscard]] FieldPlayer* AsPlayer(FieldEntity* entity);
[[nodiscard]] const FieldPlayer* AsPlayer(const FieldEntity* entity);

}  // namespace match
