// Clip templates: the procedural generators of the match's animation banks. A template is a function that adds clips
// to a clip book. A clip is one animation id of one animation set (players, officials, sideline people) with one or
// more variants; a variant is a short motion on the shared figure skeleton (bone curves over the clip, the root's
// travel, turn and height, events on its keys) together with the rule data that the match reads of it
// (anim/clip_data.h: attribute bytes, turn window, step, blend list, align and pair entries).
//
// Each template lives in a file of its own beside this one (tools/content/anim/templates/) with a header that declares
// its function, and is registered by one row in MatchClipTemplates (match_templates.cpp). The book refuses a second
// clip of one id in one set, so two templates cannot both claim an id, and the content build names the template and
// the id. Blend entries name variants of the same clip by their index; the bank writer turns them into bank entries.
#pragma once

#include "anim/clip_data.h"
#include "content/anim/bank_writer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace content {

/// The animation sets of the match (the sets' numbers of the match's people), and the pair catalogue, whose rows are
/// the catalogue classes and whose variants are their pair entries.
enum class ClipSet : uint16_t { Players = 2, Officials = 3, Sideline = 4, PairCatalogue = 5 };

/// The event codes that the match's rules read (the script word is 0xC000 plus the code).
enum ClipEventCode : uint16_t {
    kClipPoseState = 0x00,  ///< operand: the pose state
    kClipDown = 0x01,       ///< the person is on the ground
    kClipUp = 0x02,         ///< the person is up again
    kClipRelease = 0x03,    ///< the hand lets go of the ball (the throw, the ball laid on the tee)
    kClipEnd = 0x04,        ///< the animation has done its work: ends the command that waits on it
    kClipActNow = 0x06,     ///< the moment of the action (release, hand-over, contact)
    kClipReady = 0x0C,      ///< set in the stance: the snap may come
    kClipHit = 0x0D,        ///< two operands: the engagement bytes
    kClipCarryArm = 0x15,   ///< operand: the carrying-arm rule
    kClipSlideMark = 0x22,  ///< operand: the start (1) or end (2) of the wet-field slide window
};

enum class CurveShape : uint8_t {
    Hold,  ///< the angle all through the clip
    Wave,  ///< degrees x sin(2 pi (cycles t + phase))
    Ease,  ///< from degrees to `to`, eased in and out
};

/// One angle of one bone over the clip; t runs from 0 at the first key to 1 at the last.
struct BoneCurve {
    std::string_view bone;  ///< a bone name of the figure skeleton
    uint8_t axis = 0;       ///< 0 x, 1 y, 2 z, about the bone's own axes
    CurveShape shape = CurveShape::Hold;
    float degrees = 0;
    float to = 0;
    float cycles = 0;
    float phase = 0;  ///< in turns
};

struct ClipEvent {
    uint32_t key = 0;  ///< the event plays just before this key
    uint16_t code = 0;
    std::vector<int32_t> operands;  ///< each a 12-bit value, or 28 bits in two words
};

struct ClipVariant {
    uint32_t keys = 16;   ///< 2 or more
    uint8_t period = 16;  ///< sixteenths of a tick per key (60 ticks a second)
    bool loop = false;
    /// The root's travel and turn are taken out as root motion, which moves the person. Clips whose travel the
    /// person's own steering makes (the run cycle, starts, stops, shuffles, the line-up steps) keep their roots in
    /// place instead.
    bool rootMotion = true;
    bool mirrored = false;  ///< the track plays left for right
    float height = 1.0f;    ///< the pelvis over the ground, yards, at the first key
    float heightTo = 1.0f;  ///< eased to by the last key
    float heightDip = 0;    ///< yards the pelvis sinks below that on the way, most at mid-clip
    float forward = 0;      ///< yards a second along the facing
    float side = 0;         ///< yards a second to the figure's left
    float turnDegrees = 0;  ///< the root's turn over the whole clip, to the left
    std::vector<BoneCurve> curves;
    std::vector<ClipEvent> events;
    anim::ClipData data;  ///< blend entries' `entry` is a variant index of this clip
};

struct ClipDef {
    ClipSet set = ClipSet::Players;
    uint16_t id = 0;
    std::string name;
    std::vector<ClipVariant> variants;
};

class ClipBook {
public:
    /// A new clip of the set; a second clip of that id in the set is a content error that names both templates.
    ClipDef& Add(ClipSet set, uint16_t id, std::string_view name);
    /// The clip of that id, or null.
    [[nodiscard]] const ClipDef* Find(ClipSet set, uint16_t id) const;
    [[nodiscard]] const std::vector<ClipDef>& Clips() const { return clips_; }
    /// The template that is adding clips now, named in content errors.
    void SetTemplate(std::string_view name) { template_ = name; }

private:
    std::vector<ClipDef> clips_;
    std::vector<std::string> owners_;
    std::string template_;
};

using ClipTemplate = void (*)(ClipBook& book);
struct ClipTemplateEntry {
    std::string_view name;
    ClipTemplate add;
};

/// Every template of the match's clips, in the order they run.
[[nodiscard]] std::span<const ClipTemplateEntry> MatchClipTemplates();
/// Runs every template into one book; a template's fault names it.
[[nodiscard]] ClipBook BuildMatchClips();
/// The book's bank of one set: key frames and scripts of every variant, one row per clip.
[[nodiscard]] BankDesc MatchClipBank(const ClipBook& book, ClipSet set);

// Shared pieces for templates.

/// An event on a key.
[[nodiscard]] ClipEvent Event(uint32_t key, uint16_t code, std::vector<int32_t> operands = {});
/// A looping stride of the legs and arms: `cycles` strides over the clip, `swing` degrees at the hip.
void AddStride(ClipVariant& variant, float cycles, float swing);
/// A crouched stance: hips, knees and torso bent by `crouch` (0 upright to 1 a three-point stance).
void AddCrouch(ClipVariant& variant, float crouch);
/// Degrees as a 24-bit binary angle.
[[nodiscard]] int32_t BinaryAngle(float degrees);

}  // namespace content
