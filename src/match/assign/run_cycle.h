// The run cycle's variant choice: the run group and run set by role and situation, the variant's hands and blend
// lists, and its lean.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace anim {
struct AnimTrackList;
struct AnimTrack;
struct AnimLayers;
struct BlendSourceList;
enum class HandlerCode : uint8_t;
}  // namespace anim

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

/// The per-person work of the run animation, kept in the person's layer set.
struct RunBlendRange {
    float lowest = 0;
    float highest = 0;
    uint8_t dataId = 0;
};
struct RunCycleWork {
    uint8_t firstTrack = 0;
    uint8_t secondTrack = 0;
    float weight = 0;
    uint8_t currentList = 0;
    std::array<RunBlendRange, 3> lists{};
    uint8_t leanTrack = 255;
    uint8_t leanAttribute = 0;
    uint16_t leanAnim = 0;
    float factor = 0;
    int16_t bracket = -1;
    uint8_t fadeLength = 0;
    uint8_t fadeCountdown = 0;
    uint8_t dataId = 0;
    uint8_t group = 0;
    uint8_t set = 0;
    uint8_t frames = 0;
};

[[nodiscard]] uint8_t RunGroupChoose(FieldEntity& person, int32_t offenseSide, uint8_t& runClass, bool notLive);
[[nodiscard]] uint8_t RunSetChoose(FieldEntity& person, uint8_t runClass, FieldEntity* holder, int32_t offenseSide,
                                   bool notLive);
void RunSetAfterPlay(bool notLive, uint8_t& group, uint8_t& set, FieldEntity& person, FieldEntity* holder);
[[nodiscard]] bool RunHurry(FieldEntity& person, FieldEntity* holder, int32_t offenseSide, bool notLive);
[[nodiscard]] bool EngagedWithinReach(FieldEntity& person, bool notLive);
[[nodiscard]] bool RunMirrorChoice(bool fallback, FieldEntity& person, int32_t draw);
void RunVariantStart(const anim::BlendSourceList& variants, FieldEntity& person, RunCycleWork& work, bool mirrored);
bool RunSetUpdate(const anim::BlendSourceList& variants, RunCycleWork& work, FieldEntity& person, FieldEntity* holder,
                  bool mirrored);
bool RunListSwitch(RunCycleWork& work, FieldEntity& person, uint8_t& fadeLength);
void RunLean(FieldEntity& person, RunCycleWork& work, const anim::BlendSourceList& variants, uint16_t animation);
[[nodiscard]] float PlayerFatigueValue(FieldPlayer& player);

}  // namespace match
