// The catalogue of the game's own sounds: which cue is which sound, and which patch of which bank slot it plays.
// The cue table and the sound data file's synthesiser are both made from this one list, so a cue always names the
// patch that was synthesised for it. Code that triggers a sound names it here (`SndCueId::Whistle`), never by number.
#pragma once

#include <cstdint>
#include <span>

namespace audio {

/// The cues that code names directly, by what they sound like.
enum class SndCueId : int32_t {
    // The field (slots 0 to 2, the match's own banks), as the effect listener plays them.
    Footstep = 0,
    RainLoop = 1,
    CrowdLoopFirst = 2,  ///< 2..5, the crowd's four loops
    CrowdLoopLast = 5,
    BallSoft = 6,
    BallMedium = 7,
    BallHard = 8,
    BallCaughtSoft = 9,
    BallCaughtHard = 10,
    PadHitLight = 11,
    PadHitHeavy = 12,
    BallTaken = 13,
    Kick = 14,
    KickSecond = 15,
    BounceHard = 16,
    BounceSoft = 17,
    GoalPostHit = 18,
    // Crowd cheers of four strengths in groups of four (slots 4 to 7), and the random cheers.
    CheerFirst = 19,
    CheerLast = 34,
    CrowdSwell = 35,
    CrowdSigh = 36,
    CrowdBedFirst = 37,  ///< 37..46, slot 3
    RandomCheerFirst = 40,
    RandomCheerLast = 42,
    // The menus and the office (slots 23 to 31).
    MenuFirst = 47,
    OfficeFocus = 58,
    OfficeComputer = 68,
    PhoneBackgroundA = 71,
    PhoneBackgroundB = 72,
    OfficeAmbience = 74,
    TrophyOpen = 79,
    TrophyMove = 80,
    TrophyDetail = 81,
    TrophyClose = 83,
    GroupMove = 84,
    MenuLast = 108,
    // The stadium: horns, announcer chimes and the band (slots 8, 11, 13).
    StadiumFirst = 109,
    HornHome = 109,
    HornAway = 110,
    ChimeUp = 111,
    ChimeDown = 112,
    HornShort = 113,
    PendingVoiceFirst = 114,  ///< 114..117, one at random after a pending voice ends
    PendingVoiceLast = 117,
    StadiumLast = 140,
    OnDemandCrowd = 141,  ///< slot 9, played once its bank is in
    // Crowd voices, weather and the stadium's other sounds (slots 7, 12, 14 to 22).
    AmbienceFirst = 142,
    RainFootstep = 160,
    Whistle = 161,  ///< the referee's two whistles, in turn
    WhistleLong = 162,
    WatchedWhistle = 163,  ///< sounded by the sound data's whistle variable
    Airhorn = 164,
    AmbienceLast = 167,
};

/// What a synthesised patch is made of: the synthesiser's recipe for each kind of sound.
enum class SndRecipe : uint8_t {
    Whistle,
    WhistleLong,
    RainLoop,
    PadHit,
    HelmetClash,
    Thud,
    Kick,
    Catch,
    Bounce,
    Footstep,
    ChainClack,
    Snap,
    Rustle,
    PostHit,
    CheerBurst,
    CrowdBed,
    Horn,
    ChimeUp,
    ChimeDown,
    MenuClick,
    MenuMove,
    MenuBack,
    MenuError,
    OfficeTone,
    PhoneRing,
    PaperShuffle,
    WindLoop,
    Silence,
};

/// One row of the catalogue: a cue, where it plays from, its volume and category, and the recipe of its patch.
struct SndCatalogueRow {
    int32_t cue;
    int32_t bankSlot;
    int32_t patch;
    uint8_t volume;
    uint8_t category;
    SndRecipe recipe;
    uint8_t variation;  ///< seeds the recipe's detail, so that rows of one recipe differ
};

/// The catalogue, one row per cue in cue order.
[[nodiscard]] std::span<const SndCatalogueRow> SndCatalogue();

/// Where a bank slot's bank comes from: an item of the sound data file, or of its nested match file.
struct SndBankSource {
    uint32_t item;
    int32_t bankSlot;
    bool nested;
};
/// Every bank item that some set or request loads, with the slot whose cues it serves.
[[nodiscard]] std::span<const SndBankSource> SndBankSources();

}  // namespace audio
