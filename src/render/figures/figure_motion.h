// The motion of the skivor figures and head skivor characters: each plays one of the people's clips (idle, sit, talk,
// walk) on the figure skeleton through its own animation layers, which fade the clip before out as the next comes
// in, looped or held at its end as the clip says, and each step its pose becomes its character's bone matrices,
// which the figure draw skins the figure models by. A figure that was given no clip plays the idle clip. The skeleton
// is the figure skeleton of the animation data; without it, or without the people bank, figures keep their rest pose.
#pragma once

#include "anim/layers.h"
#include "anim/pose.h"
#include "anim/tracks.h"
#include "render/figures/character.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace render {

/// Takes the figure skeleton from its image; false, with figures left at rest, when the image is refused.
[[nodiscard]] bool FigureMotionsStart(std::span<const std::byte> skeletonImage);
void FigureMotionsStop();
[[nodiscard]] bool FigureMotionsRunning();

/// The record's figure plays the clip from its start; false when the people bank has no such clip.
bool FigureMotionPlay(uint32_t record, uint16_t clip);
/// The record's figure plays the clip of the bank in that slot (a scene's own bank) from its start; false when the
/// slot holds no bank or the bank no such clip. The bank must outlive the clip's play.
bool FigureMotionPlayFrom(uint32_t record, uint32_t bankSlot, uint16_t clip);
/// The record's figure starts idling again from the idle clip's first frame, whatever it played. Without the people
/// bank it stays at rest and starts idling at the first step that finds the bank.
void FigureMotionReset(uint32_t record);
/// The clip the record's figure plays; 0 before it plays one.
[[nodiscard]] uint16_t FigureMotionClip(uint32_t record);
/// The length in ticks of one pass of the clip that the record's figure plays, and its key frames; 0 when it plays
/// none.
[[nodiscard]] float FigureMotionLength(uint32_t record);
[[nodiscard]] uint32_t FigureMotionKeys(uint32_t record);
/// Moves the record's clip on by the ticks (60 a second) and poses the character; an idle figure starts idling.
void FigureMotionStep(uint32_t record, Character& character, float ticks);

/// The layers, track list and tracks of a character that carries his own (a head skivor, whose entity holds them).
struct MotionLayers {
    anim::AnimTrackList& list;
    anim::AnimTracks tracks;
    anim::AnimLayers& layers;
};
/// Plays the people bank's clip on those layers, as a figure's are played; the owner is told the tracks' events.
/// False when the bank has no such clip.
bool FigureMotionPlayOn(const MotionLayers& motion, uint16_t clip, void* owner);
/// The evaluated pose made the character's bone matrices on the figure skeleton, the pelvis's height kept and the
/// travel left to his placement; false, with the matrices as they were, without the skeleton.
bool FigureMotionPose(Character& character, const anim::PoseContext& context);

}  // namespace render
