// The animations that every person has, in the people bank of "animdata.dat": their set, ids and events, and where
// the bank and the skeletons lie in that file. The content compiler checks the clip texts against these ids, so
// that the code and the data name the same animations.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace anim {

inline constexpr uint16_t kPeopleSet = 1;
inline constexpr uint16_t kPeopleBankNumber = 0;

/// The three signal clips are the officials' signal scenes': both arms up, one arm out to the side, arms crossed.
enum PeopleAnim : uint16_t {
    kAnimIdle = 1,
    kAnimSit = 2,
    kAnimTalk = 3,
    kAnimWalk = 4,
    kAnimSignalArmsUp = 5,
    kAnimSignalArmOut = 6,
    kAnimSignalArmsCrossed = 7,
};

struct PeopleClip {
    std::string_view name;
    uint16_t id;
};
inline constexpr std::array<PeopleClip, 7> kPeopleClips = {{{"idle", kAnimIdle},
                                                            {"sit", kAnimSit},
                                                            {"talk", kAnimTalk},
                                                            {"walk", kAnimWalk},
                                                            {"signal_arms_up", kAnimSignalArmsUp},
                                                            {"signal_arm_out", kAnimSignalArmOut},
                                                            {"signal_arms_crossed", kAnimSignalArmsCrossed}}};

/// Event codes of the people clips (the script word is 0xC000 plus the code).
enum PeopleEvent : uint16_t {
    kEventLeftFootDown = 1,
    kEventRightFootDown = 2,
    kEventSeated = 3,   ///< the sit clip has reached the chair
    kEventGesture = 4,  ///< a talking beat: a hand at the top of its gesture
};

/// Items of "animdata.dat".
inline constexpr uint32_t kPeopleBankItem = 0;
/// The match's banks: the players', the officials' and the sideline people's clips.
inline constexpr uint32_t kMatchPlayerBankItem = 1;
inline constexpr uint32_t kMatchOfficialBankItem = 2;
inline constexpr uint32_t kMatchSidelineBankItem = 3;
/// The pair catalogue of the match (set 5): a row per catalogue class, a pair entry per variant.
inline constexpr uint32_t kMatchPairCatalogueItem = 4;
inline constexpr uint16_t kPairCatalogueSet = 5;
/// The catch moves of the players' catch banks and the route cut moves, measured on their clips; items that the
/// match's bank loads do not read.
inline constexpr uint32_t kMatchCatchBanksItem = 14;
inline constexpr uint32_t kMatchRouteCutsItem = 15;
inline constexpr uint32_t kPlayerSkeletonItem = 20;
inline constexpr uint32_t kFigureSkeletonItem = 21;
inline constexpr std::string_view kAnimDataFile = "animdata.dat";

}  // namespace anim
