/*
 * Templates fill a clip book, the finished book is checked as a whole, and one set of it at a time
 * is then turned into a bank description for the bank writer. Each variant is sampled into key
 * frames and gets a script that plays those frames by their number in the bank, with its events
 * woven in between. Sampling and script building rely on the checks made after the templates have
 * run, such as the minimum of two keys. Small helpers at the end give templates ready-made curves,
 * events and angles.
 */
#include "content/anim/clip_template.h"

#include "anim/figure_skeleton.h"
#include "anim/script.h"
#include "anim/tracks.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace content {
namespace {

// A full turn is 65536 units, so 90 degrees is 16384.
constexpr float kUnitsPerDegree = 65536.0f / 360;
constexpr float kPositionUnits = 4096;
constexpr float kSixteenthsPerTick = 16;
constexpr float kBinaryPerDegree = 16777216.0f / 360;
// The signed 12-bit range, which fits in one script word; the limit below is that of a signed
// 28-bit value in two words.
constexpr int32_t kShortOperandMin = -2048;
constexpr int32_t kShortOperandMax = 2047;
constexpr int32_t kLongOperandMax = (1 << 27) - 1;
constexpr uint32_t kMaxKeys = 0x4000;

std::string ClipName(const ClipDef& clip)
{
    return "clip \"" + clip.name + "\" (id " + std::to_string(clip.id) + ")";
}

// The index is also the bone's place in a key frame's rotations, three angles to a bone. Names
// must match exactly.
uint8_t BoneIndex(const ClipDef& clip, std::string_view name)
{
    for (size_t i = 0; i < anim::kFigureBones.size(); ++i)
        if (anim::kFigureBones[i].name == name)
            return static_cast<uint8_t>(i);
    throw std::runtime_error(ClipName(clip) + " bends \"" + std::string(name) + "\", which the figure does not have");
}

// t is the fraction of the clip. A wave of 30 degrees with one cycle and no phase gives 30 at t =
// 0.25 and 0 at t = 0.5; an ease is halfway between its two angles at t = 0.5.
float CurveDegrees(const BoneCurve& c, float t)
{
    switch (c.shape) {
    case CurveShape::Hold:
        return c.degrees;
    case CurveShape::Wave:
        return c.degrees * std::sin(2 * std::numbers::pi_v<float> * (c.cycles * t + c.phase));
    case CurveShape::Ease:
        return c.degrees + (c.to - c.degrees) * (1 - std::cos(std::numbers::pi_v<float> * t)) / 2;
    }
    return 0;
}

// Half a cosine wave, so the change starts and ends at zero speed. From 1 to 0.5 it gives 0.75 at
// t = 0.5.
float Eased(float from, float to, float t)
{
    return from + (to - from) * (1 - std::cos(std::numbers::pi_v<float> * t)) / 2;
}

/// The key frames of a variant: the root turns evenly and travels along its turning facing.
std::vector<KeyFrameDesc> Keys(const ClipDef& clip, const ClipVariant& v)
{
    std::vector<KeyFrameDesc> keys;
    // A period of 16 is one tick per key, and 32 is two.
    const float stepSeconds = v.period / kSixteenthsPerTick / anim::kTicksPerSecond;
    // Dividing by the number of steps puts the last key exactly at the full turn: 90 degrees over
    // 5 keys is 22.5 a step. It needs at least 2 keys, which CheckVariant ensures.
    const float turnPerKey = v.turnDegrees / static_cast<float>(v.keys - 1);
    float x = 0;
    float z = 0;
    for (uint32_t i = 0; i < v.keys; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(v.keys - 1);
        const float degrees = turnPerKey * static_cast<float>(i);
        if (i > 0) {
            // Each step travels along the heading halfway through it, which follows the arc more
            // closely than the heading at either end. The first key stays at the origin. At
            // heading 0, forward is +z and side is +x.
            const float mid = (degrees - turnPerKey / 2) * std::numbers::pi_v<float> / 180;
            z += (v.forward * std::cos(mid) - v.side * std::sin(mid)) * stepSeconds;
            x += (v.forward * std::sin(mid) + v.side * std::cos(mid)) * stepSeconds;
        }
        KeyFrameDesc key;
        // The cast wraps to 16 bits, which suits an angle: 270 degrees is 49152 and is stored as
        // -16384, the same direction.
        key.heading = static_cast<int16_t>(std::lround(degrees * kUnitsPerDegree));
        // The running position stays in floating point and only the stored copy is rounded, so
        // rounding errors do not build up from key to key.
        key.x = static_cast<int32_t>(std::lround(x * kPositionUnits));
        key.z = static_cast<int32_t>(std::lround(z * kPositionUnits));
        // Half a sine wave: nothing at the first and last key, the whole dip at mid-clip. It is
        // subtracted from the eased height.
        const float dip = v.heightDip * std::sin(std::numbers::pi_v<float> * t);
        key.height = static_cast<int16_t>(std::lround((Eased(v.height, v.heightTo, t) - dip) * kPositionUnits));
        key.rotations.assign(anim::kFigureBoneCount * 3, 0);
        for (const BoneCurve& c : v.curves) {
            // A larger axis would land in the next bone's angles.
            if (c.axis > 2)
                throw std::runtime_error(ClipName(clip) + " turns a bone about an axis other than x, y or z");
            int16_t& value = key.rotations[BoneIndex(clip, c.bone) * 3u + c.axis];
            // Curves on the same bone and axis add up. AddStride depends on this when it gives a
            // knee both a constant bend and a wave.
            value = static_cast<int16_t>(value + std::lround(CurveDegrees(c, t) * kUnitsPerDegree));
        }
        keys.push_back(key);
    }
    return keys;
}

// A short value takes one word without the flag: -5 becomes 0xFFB. A longer one takes a flagged
// word with the upper 12 bits, then the lower 16, so 100000 (0x186A0) is split into 1 and 0x86A0.
void PushOperand(std::vector<uint16_t>& words, int32_t value, const ClipDef& clip)
{
    if (value >= kShortOperandMin && value <= kShortOperandMax) {
        words.push_back(static_cast<uint16_t>(value & anim::kWordEventCodeMask));
        return;
    }
    if (value < -kLongOperandMax - 1 || value > kLongOperandMax)
        throw std::runtime_error(ClipName(clip) + " has an event operand past 28 bits");
    const auto bits = static_cast<uint32_t>(value);
    words.push_back(static_cast<uint16_t>(((bits >> 16) & anim::kWordEventCodeMask) | anim::kWordHasOperand));
    words.push_back(static_cast<uint16_t>(bits));
}

// For each key the words go out as root mark, events, key number, which is what makes an event
// play just before its key.
ScriptDesc Script(const ClipDef& clip, const ClipVariant& v, uint16_t firstKey)
{
    ScriptDesc script;
    script.periodSixteenths = v.period;
    script.trackFlags = 0;
    // A root that neither travels nor turns gives no root motion, and its track asks the game for none.
    const bool moves = v.forward != 0 || v.side != 0 || v.turnDegrees != 0;
    const bool rootMotion = v.rootMotion && moves;
    if (rootMotion)
        script.trackFlags |= anim::kTrackRootShiftOut | anim::kTrackRootYawOut;
    if (v.mirrored)
        script.trackFlags |= anim::kTrackMirrored;
    const bool marks = v.loop && rootMotion;
    for (uint32_t i = 0; i < v.keys; ++i) {
        // Around a loop the root restarts from 0: mark A takes the wrap step as no travel, mark B ends that.
        if (marks && i == 0)
            script.words.push_back(anim::kWordRootMarkA);
        if (marks && i == 1)
            script.words.push_back(anim::kWordRootMarkB);
        // The whole list is scanned for each key, so events need not be sorted by key; those on
        // the same key keep their list order.
        for (const ClipEvent& e : v.events) {
            if (e.key != i)
                continue;
            const uint16_t operand = e.operands.empty() ? 0 : anim::kWordHasOperand;
            script.words.push_back(static_cast<uint16_t>(anim::kWordEventFirst | operand | e.code));
            for (int32_t value : e.operands)
                PushOperand(script.words, value, clip);
        }
        // Key numbers count through the whole bank, not the variant, hence the offset by the
        // variant's first key.
        script.words.push_back(static_cast<uint16_t>(firstKey + i));
    }
    script.words.push_back(v.loop ? anim::kWordRestart : anim::kWordEnd);
    return script;
}

void CheckVariant(const ClipDef& clip, const ClipVariant& v)
{
    if (v.keys < 2 || v.keys > kMaxKeys)
        throw std::runtime_error(ClipName(clip) + " has a variant of fewer than 2 or too many keys");
    if (v.period == 0)
        throw std::runtime_error(ClipName(clip) + " has a key period of 0");
    // Script would silently drop an event past the last key, and a code wider than the mask would
    // spill into the word's flag bits.
    for (const ClipEvent& e : v.events)
        if (e.key >= v.keys || e.code > anim::kWordEventCodeMask)
            throw std::runtime_error(ClipName(clip) + " has an event past its last key or with a code over 4095");
    // Needs the clip's final variant count, since a blend may name a variant added later. The
    // checks therefore wait until the templates are done.
    for (const anim::ClipBlendEntry& b : v.data.blend)
        if (b.entry >= clip.variants.size())
            throw std::runtime_error(ClipName(clip) + " blends a variant it does not have");
}

}  // namespace

// The reference points into the book's vector, so it is good only until the next Add, which may
// move the clips. owners_ grows in step with clips_, which lets an index into one name the owner
// in the other.
ClipDef& ClipBook::Add(ClipSet set, uint16_t id, std::string_view name)
{
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].set == set && clips_[i].id == id)
            throw std::runtime_error("the clip id " + std::to_string(id) + " of set " +
                                     std::to_string(static_cast<uint16_t>(set)) + " comes from both \"" + owners_[i] +
                                     "\" and \"" + template_ + "\"");
    clips_.push_back({set, id, std::string(name), {}});
    owners_.push_back(template_);
    return clips_.back();
}

const ClipDef* ClipBook::Find(ClipSet set, uint16_t id) const
{
    for (const ClipDef& clip : clips_)
        if (clip.set == set && clip.id == id)
            return &clip;
    return nullptr;
}

ClipBook BuildMatchClips()
{
    ClipBook book;
    for (const ClipTemplateEntry& entry : MatchClipTemplates()) {
        // Must come before the template runs, because Add records this name as the owner of every
        // new clip.
        book.SetTemplate(entry.name);
        try {
            entry.add(book);
        } catch (const std::runtime_error& fault) {
            throw std::runtime_error("the clip template \"" + std::string(entry.name) + "\": " + fault.what());
        }
    }
    for (const ClipDef& clip : book.Clips()) {
        if (clip.variants.empty())
            throw std::runtime_error(ClipName(clip) + " has no variant");
        for (const ClipVariant& v : clip.variants)
            CheckVariant(clip, v);
    }
    return book;
}

BankDesc MatchClipBank(const ClipBook& book, ClipSet set)
{
    BankDesc bank;
    bank.setKey = static_cast<uint16_t>(set);
    bank.bankNumber = 0;
    for (const ClipDef& clip : book.Clips()) {
        if (clip.set != set)
            continue;
        RowDesc row;
        row.animId = clip.id;
        // The bank entry of the clip's first variant. Entries are numbered through the whole bank,
        // in book order, skipping other sets' clips.
        const auto firstEntry = static_cast<uint16_t>(bank.scripts.size());
        for (const ClipVariant& v : clip.variants) {
            const auto firstKey = static_cast<uint16_t>(bank.keyFrames.size());
            // Tested before the keys are added, so every key number stays below the limit and fits
            // the 16-bit firstKey.
            if (firstKey + v.keys > anim::kWordKeyLimit)
                throw std::runtime_error("the bank of set " + std::to_string(bank.setKey) +
                                         " holds more key frames than a script can number");
            for (KeyFrameDesc& key : Keys(clip, v))
                bank.keyFrames.push_back(std::move(key));
            row.entries.push_back(static_cast<uint16_t>(bank.scripts.size()));
            bank.scripts.push_back(Script(clip, v, firstKey));
            anim::ClipData data = v.data;
            // Blends name variants within the clip, while the bank needs entry numbers. If the
            // clip's first variant is entry 12, variant 1 becomes 13. The change is made on a
            // copy, leaving the book as it was.
            for (anim::ClipBlendEntry& b : data.blend)
                b.entry = static_cast<uint16_t>(firstEntry + b.entry);
            row.entryData.push_back(anim::ClipDataEncode(data));
        }
        bank.rows.push_back(std::move(row));
    }
    return bank;
}

ClipEvent Event(uint32_t key, uint16_t code, std::vector<int32_t> operands)
{
    return {key, code, std::move(operands)};
}

// The right side runs half a cycle after the left, and each arm swings against the leg on its
// side. A whole number of cycles makes the last key's pose equal the first, as a loop needs.
void AddStride(ClipVariant& v, float cycles, float swing)
{
    const auto add = [&](std::string_view bone, uint8_t axis, float degrees, float phase) {
        v.curves.push_back({bone, axis, CurveShape::Wave, degrees, 0, cycles, phase});
    };
    add("lhip", 0, -swing, 0);
    add("rhip", 0, -swing, 0.5f);
    // The constant bend equals the size of the knee's wave added below, so the knee never bends
    // backwards: a swing of 30 gives 18 plus or minus 18, from 0 to 36 degrees.
    v.curves.push_back({"lknee", 0, CurveShape::Hold, swing * 0.6f});
    v.curves.push_back({"rknee", 0, CurveShape::Hold, swing * 0.6f});
    add("lknee", 0, swing * 0.6f, 0.3f);
    add("rknee", 0, swing * 0.6f, 0.8f);
    add("lankle", 0, swing * 0.3f, 0.75f);
    add("rankle", 0, swing * 0.3f, 0.25f);
    add("lshoulder", 0, swing * 0.8f, 0);
    add("rshoulder", 0, swing * 0.8f, 0.5f);
    v.curves.push_back({"lelbow", 0, CurveShape::Hold, -20 - swing});
    v.curves.push_back({"relbow", 0, CurveShape::Hold, -20 - swing});
    add("low_torso", 1, swing * 0.2f, 0);
    add("up_torso", 1, -swing * 0.15f, 0);
}

// The angles are added to the variant's other curves, but both heights are overwritten, so a
// template that wants its own must set them afterwards. A crouch of 0.5 bends the hips by -40 and
// the knees by 47.5 degrees and puts the pelvis at 0.775 yards.
void AddCrouch(ClipVariant& v, float crouch)
{
    v.curves.push_back({"lhip", 0, CurveShape::Hold, -80 * crouch});
    v.curves.push_back({"rhip", 0, CurveShape::Hold, -80 * crouch});
    v.curves.push_back({"lknee", 0, CurveShape::Hold, 95 * crouch});
    v.curves.push_back({"rknee", 0, CurveShape::Hold, 95 * crouch});
    v.curves.push_back({"lankle", 0, CurveShape::Hold, -20 * crouch});
    v.curves.push_back({"rankle", 0, CurveShape::Hold, -20 * crouch});
    v.curves.push_back({"low_torso", 0, CurveShape::Hold, 45 * crouch});
    v.curves.push_back({"neckhi", 0, CurveShape::Hold, -30 * crouch});
    v.height = 1.0f - 0.45f * crouch;
    v.heightTo = v.height;
}

// 90 degrees gives 4194304, which as an event operand takes the two-word form. The result is not
// wrapped: negative angles stay negative and more than a full turn exceeds 24 bits.
int32_t BinaryAngle(float degrees)
{
    return static_cast<int32_t>(std::lround(degrees * kBinaryPerDegree));
}

}  // namespace content
