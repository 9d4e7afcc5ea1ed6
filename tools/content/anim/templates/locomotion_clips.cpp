#include "content/anim/templates/locomotion_clips.h"

#include <array>

namespace content {
namespace {

constexpr uint16_t kRunCycle = 74;
/// The run sets of the run cycle: the second level that its one first-level variant links to.
constexpr uint16_t kRunCycleSets = 8192 + kRunCycle;
constexpr uint16_t kLean = 221;
constexpr uint16_t kStartRun = 33;
constexpr uint16_t kTurn = 100;
constexpr uint16_t kTurnInPlace = 115;
constexpr uint8_t kAny = anim::kClipAnyAttribute;
constexpr float kTicksPerKey = 1.0f;  ///< a key period of 16 sixteenths

/// A gait of a blend list: its speed in yards a tick, its playback rate, keys, strides over the clip and hip swing.
struct Gait {
    float speed;
    float rate;
    uint32_t keys;
    float strides;
    float swing;
};
/// Standing, walking, jogging, running and sprinting: a sprinter covers 0.17723578 yards a tick.
constexpr std::array<Gait, 5> kRunGaits = {{
    {0.0f, 1.0f, 32, 0, 0},
    {0.04f, 1.0f, 32, 1, 20},
    {0.09f, 1.0f, 26, 1, 30},
    {0.13f, 1.0f, 22, 1, 38},
    {0.17723578f, 1.0f, 20, 1, 46},
}};
/// The two speeds of a turn or stop blend.
constexpr std::array<Gait, 3> kBlendGaits = {{
    {0.0f, 1.0f, 24, 0, 0},
    {0.08f, 1.0f, 20, 1, 28},
    {0.17723578f, 1.0f, 20, 1, 44},
}};

/// A gait runs on the spot: the person's motion carries him at the speed that picks the gait, so a root that
/// travelled too would take him twice as far.
ClipVariant GaitVariant(const Gait& gait)
{
    ClipVariant v;
    v.keys = gait.keys;
    v.loop = true;
    v.rootMotion = false;
    v.height = 0.98f;
    v.heightTo = v.height;
    if (gait.strides > 0) {
        AddStride(v, gait.strides, gait.swing);
    } else {
        v.curves.push_back({"mid_torso", 0, CurveShape::Wave, 1.5f, 0, 2, 0});
    }
    return v;
}

/// A clip whose variant 0 carries the blend list of the gaits, the other variants being the gaits.
template <size_t N>
void AddBlendClip(ClipDef& clip, const std::array<Gait, N>& gaits, uint8_t kind, std::array<uint8_t, 4> attributes)
{
    const auto first = static_cast<uint16_t>(clip.variants.size());
    for (const Gait& gait : gaits)
        clip.variants.push_back(GaitVariant(gait));
    ClipVariant& carrier = clip.variants[first];
    carrier.data.attributes = attributes;
    for (uint16_t i = 0; i < gaits.size(); ++i)
        carrier.data.blend.push_back({static_cast<uint16_t>(first + i), kind, gaits[i].rate, gaits[i].speed});
    // The gaits other than the carrier are never chosen by a key.
    for (size_t i = first + 1; i < clip.variants.size(); ++i)
        clip.variants[i].data.attributes = {0, 0, 0, 0};
}

void AddRunCycle(ClipBook& book)
{
    ClipDef& cycle = book.Add(ClipSet::Players, kRunCycle, "run cycle");
    ClipVariant group = GaitVariant(kRunGaits[0]);
    group.data.linked = kRunCycleSets;
    cycle.variants.push_back(group);
    ClipDef& sets = book.Add(ClipSet::Players, kRunCycleSets, "run sets");
    AddBlendClip(sets, kRunGaits, 1, {kAny, kAny, kAny, kAny});

    ClipDef& lean = book.Add(ClipSet::Players, kLean, "run lean");
    for (const float side : {8.0f, -8.0f}) {
        ClipVariant v = GaitVariant(kRunGaits[3]);
        v.curves.push_back({"low_torso", 2, CurveShape::Hold, side});
        v.curves.push_back({"up_torso", 2, CurveShape::Hold, side});
        v.data.attributes = {kAny, static_cast<uint8_t>(side > 0 ? 3 : 6), 1, kAny};
        lean.variants.push_back(v);
    }
}

/// The officials' and sideline people's run cycle: walking and running.
void AddOfficialRuns(ClipBook& book)
{
    for (const uint16_t id : {uint16_t{24}, uint16_t{30}}) {
        ClipDef& run = book.Add(ClipSet::Officials, id, id == 24 ? "official run" : "sideline run");
        ClipVariant group = GaitVariant(kRunGaits[0]);
        group.data.linked = static_cast<uint16_t>(8192 + id);
        run.variants.push_back(group);
        ClipDef& sets = book.Add(ClipSet::Officials, static_cast<uint16_t>(8192 + id), "official run sets");
        AddBlendClip(sets, kRunGaits, 1, {kAny, kAny, kAny, kAny});
    }
}

/// A one-shot turn of the whole figure: the root turns `degrees` over the clip, which ends with the end event.
ClipVariant TurnVariant(float degrees, float minimum, float maximum, uint32_t keys)
{
    ClipVariant v;
    v.keys = keys;
    v.turnDegrees = degrees;
    v.height = 0.97f;
    v.heightTo = 0.98f;
    AddStride(v, 1, 12);
    v.data.ownTurn = BinaryAngle(degrees);
    v.data.turnMin = BinaryAngle(minimum);
    v.data.turnMax = BinaryAngle(maximum);
    v.data.factor = static_cast<float>(keys - 1) * kTicksPerKey;
    v.events.push_back(Event(keys - 1, kClipEnd));
    return v;
}

/// Turns in place and turn steps: one variant for each side and size of turn, each for a window of wanted turns.
void AddTurns(ClipBook& book, ClipSet set, uint16_t id, const char* name)
{
    struct Window {
        float degrees, minimum, maximum;
    };
    constexpr std::array<Window, 6> kWindows = {
        {{45, 0, 67.5f}, {90, 67.5f, 135}, {180, 135, 180}, {-45, -67.5f, 0}, {-90, -135, -67.5f}, {-180, -180, -135}}};
    ClipDef& clip = book.Add(set, id, name);
    for (const Window& w : kWindows)
        clip.variants.push_back(
            TurnVariant(w.degrees, w.minimum, w.maximum, w.degrees == 45 || w.degrees == -45 ? 16 : 24));
}

void AddStartRun(ClipBook& book)
{
    ClipDef& clip = book.Add(ClipSet::Players, kStartRun, "start to run");
    // The first strides on the spot: the motion accelerates him.
    ClipVariant v;
    v.keys = 14;
    v.rootMotion = false;
    v.height = 0.96f;
    v.heightTo = 0.98f;
    AddStride(v, 1, 30);
    v.curves.push_back({"low_torso", 0, CurveShape::Ease, 20, 6});
    v.events.push_back(Event(13, kClipEnd));
    clip.variants.push_back(v);
}

/// The turn blends (207, 220) and the stop blends (208, 209, 218, 219): blend lists of three speeds.
void AddBlends(ClipBook& book)
{
    struct Blend {
        uint16_t id;
        const char* name;
        float lean;
    };
    constexpr std::array<Blend, 6> kBlends = {{{207, "look turn", 10},
                                               {220, "cut", 14},
                                               {208, "stop", -12},
                                               {209, "stop and turn", -10},
                                               {218, "sharp stop", -16},
                                               {219, "back stop", 12}}};
    for (const Blend& b : kBlends) {
        ClipDef& clip = book.Add(ClipSet::Players, b.id, b.name);
        AddBlendClip(clip, kBlendGaits, 1, {kAny, kAny, kAny, kAny});
        for (ClipVariant& v : clip.variants) {
            v.curves.push_back({"low_torso", 0, CurveShape::Hold, b.lean});
            v.loop = false;
            v.events.push_back(Event(v.keys - 1, kClipEnd));
        }
    }
}

/// Shuffles: side steps that keep the facing.
void AddShuffles(ClipBook& book)
{
    struct Shuffle {
        uint16_t id;
        const char* name;
        bool loop;
    };
    constexpr std::array<Shuffle, 4> kShuffles = {{{73, "shuffle", false},
                                                   {84, "pocket shuffle", true},
                                                   {88, "line shuffle", true},
                                                   {166, "block shuffle", false}}};
    for (const Shuffle& s : kShuffles) {
        ClipDef& clip = book.Add(ClipSet::Players, s.id, s.name);
        for (const float side : {1.6f, -1.6f}) {
            // The step to the side is the motion's: the clip keeps its root in place and picks its side by the
            // attribute byte alone.
            ClipVariant v;
            v.keys = 24;
            v.loop = s.loop;
            v.rootMotion = false;
            AddCrouch(v, 0.25f);
            v.curves.push_back({"lhip", 2, CurveShape::Wave, 12, 0, 2, 0});
            v.curves.push_back({"rhip", 2, CurveShape::Wave, -12, 0, 2, 0});
            v.data.attributes = {static_cast<uint8_t>(side > 0 ? 2 : 1), kAny, kAny, kAny};
            if (!s.loop)
                v.events.push_back(Event(v.keys - 1, kClipEnd));
            clip.variants.push_back(v);
        }
    }
}

/// The line-up steps (140 to 145): a short step that ends with the end event. The step's handler carries the person
/// to his spot and turns him to its facing, so the clip's root stays in place; its step length and turn are rule data
/// that choose the step.
void AddSteps(ClipBook& book)
{
    struct StepClip {
        uint16_t id;
        const char* name;
        float turn;
    };
    constexpr std::array<StepClip, 5> kStepClips = {{{140, "line-up step", 0},
                                                     {141, "line-up step to the line", 0},
                                                     {143, "settle step", 0},
                                                     {144, "turn step", 90},
                                                     {145, "lean step", 0}}};
    for (const StepClip& s : kStepClips) {
        ClipDef& clip = book.Add(ClipSet::Players, s.id, s.name);
        for (const float side : {1.0f, -1.0f}) {
            ClipVariant v;
            v.keys = 20;
            v.rootMotion = false;
            AddStride(v, 1, 14);
            v.data.stepX = 1.2f * 19 / 60;  // forward, as every clip's step
            v.data.ownTurn = BinaryAngle(s.turn * side);
            v.events.push_back(Event(19, kClipEnd));
            clip.variants.push_back(v);
        }
    }
}

}  // namespace

void AddLocomotionClips(ClipBook& book)
{
    AddRunCycle(book);
    AddOfficialRuns(book);
    AddStartRun(book);
    AddTurns(book, ClipSet::Players, kTurn, "turn");
    AddTurns(book, ClipSet::Players, kTurnInPlace, "turn in place");
    AddTurns(book, ClipSet::Officials, 35, "official turn");
    AddBlends(book);
    AddShuffles(book);
    AddSteps(book);
}

}  // namespace content
