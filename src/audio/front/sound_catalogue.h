// The catalogue of the game's own sounds: which cue is which sound, and which patch of which bank slot it plays.
// The cue table and the sound data file's synthesiser are both made from this one list, so a cue always names the
// patch that was synthesised for it. Code that triggers a sound names it here (`SndCueId::Whistle`), never by number.
#pragma once

#include <cstdint>

namespace audio {

/// The cues that code names directly, by what they sound like.
enum class SndCueId : int32_t {
    // The field (slots 0 to 2, the match's own banks).
    Whistle = 0,
    RainLoop = 1,
    WhistleLong = 2,
    PadHitLight = 3,
    PadHitHeavy = 4,
    HelmetClash = 5,
    TackleThud = 6,
    GroundThud = 7,
    Kick = 8,
    Punt = 9,
    BallCaught = 10,
    BallBounce = 11,
    FootstepA = 12,
    FootstepB = 13,
    ChainClack = 14,
    Snap = 15,
    PadRustle = 16,
    GoalPostHit = 17,
    HelmetSlap = 18,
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
    AlternatingA = 161,
    AlternatingB = 162,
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

}  // namespace audio
