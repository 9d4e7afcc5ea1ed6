// What an injury is: one of 230 types, and a length code that says how long the player is out or how hurt he plays.
// Nothing here touches the tables.
#pragma once

#include "franchise/personnel/players/attributes.h"
#include "franchise/personnel/players/positions.h"

#include <string>

namespace franchise {

enum class BodyPart : int32_t { Ankle, Arm, Back, Elbow, Foot, Hand, Hip, Knee, Leg, Chest, Shoulder, Head };
inline constexpr int32_t kBodyPartCount = 12;

/// How long it keeps him out.
enum class InjuryClass : int32_t { Plays, Quarters, Game, Weeks, Months, Season, Career };

/// INJT. Types are ordered by class.
using InjuryType = int32_t;
inline constexpr InjuryType kInjuryTypeCount = 230;
inline constexpr InjuryType kFirstCareerEndingInjury = 221;
inline constexpr InjuryType kNoInjuryType = 255;

/// INJL. Each of these codes begins a range that runs up to the next.
enum InjuryLength : int32_t {
    kInjuryHealed = 0,
    kInjuryLingering = 1,  ///< he plays hurt, the worse the higher the code
    kInjuryPlays = 10,
    kInjuryQuarters = 20,
    kInjuryGame = 23,
    kInjuryWeeks = 24,
    kInjurySeason = 254,
    kInjuryCareer = 255,
};

inline constexpr int32_t kInjuryUnitsPerWeek = 20;

struct Injury {
    InjuryType type = kNoInjuryType;
    int32_t length = kInjuryHealed;

    [[nodiscard]] constexpr bool Lingers() const { return length >= kInjuryLingering && length < kInjuryPlays; }
};

enum class InjuryStatus : int32_t { Fit, Probable, Questionable, Doubtful };

// A type that does not exist reads as a bruise without a name.

[[nodiscard]] BodyPart InjTypeBodyPart(InjuryType type);
[[nodiscard]] InjuryClass InjTypeClass(InjuryType type);
/// In capitals. The article is "A ", "AN " or empty.
[[nodiscard]] std::string InjTypeName(InjuryType type);
[[nodiscard]] std::string InjTypeArticle(InjuryType type);
[[nodiscard]] std::string InjTypeBodyPartName(InjuryType type);

/// "Questionable", "3 weeks"; and "QST", "3W".
[[nodiscard]] std::string InjStatusText(Injury injury);
[[nodiscard]] std::string InjStatusShort(Injury injury);

/// How much of himself a player is with a lingering injury, 0..1; 1 with any other.
[[nodiscard]] core::Real24 InjEffectiveness(Injury injury);
[[nodiscard]] InjuryStatus InjStatusStep(core::Real24 effectiveness);
/// The weeks that teams and the news reckon with, which are more than the texts show; 254 and 255 stay as they are.
[[nodiscard]] int32_t InjWeeksOut(int32_t length);

/// A draw from [low, end). All injuries draw from one source, by default the franchise's; null brings that back.
using InjuryRandom = int32_t (*)(int32_t low, int32_t end);
void InjSetRandom(InjuryRandom source);
/// A draw below `count`.
[[nodiscard]] int32_t InjDraw(int32_t count);

/// A type of that class, or the nearest lighter one that hurts the body part; kNoInjuryType when there is none.
[[nodiscard]] InjuryType InjPickType(InjuryClass severity, BodyPart part);
[[nodiscard]] int32_t InjLengthForClass(InjuryClass severity);
/// The class whose lengths hold the code: the inverse of InjLengthForClass's ranges; Plays for a lingering code.
[[nodiscard]] InjuryClass InjClassOfLength(int32_t length);
/// The code with which he returns: a lingering one, or healed.
[[nodiscard]] int32_t InjLingerStart(InjuryType type);
/// A lingering injury's code a week later.
[[nodiscard]] int32_t InjLingerHeal(Injury injury, int32_t toughness);

/// Scales the ratings that the body part affects, and returns the factor.
core::Real24 InjApplyToRatings(int32_t toughness, Injury injury, Ratings& ratings);
/// The same, and his resistance to injury; returns his overall as he now is.
int32_t InjApplyToPlayer(Position position, int32_t toughness, Injury injury, Ratings& ratings, int32_t& resistance);

}  // namespace franchise
