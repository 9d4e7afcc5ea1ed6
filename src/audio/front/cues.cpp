/*
 * Turns a cue number into a sounding voice: the cue's row in the loaded set names a patch, the
 * row's category decides volume, pan and elevation, and the patch then starts from its bank slot.
 * The rows belong to the sound set, while hooks, categories, delayed cues and audio mode sit in
 * one state that lasts for the whole program. A row remembers its last voice and start, on which
 * the re-trigger gap, stop, fade and playing test depend. A category's level starts at 0, so its
 * cues stay silent until a level is set.
 */
#include "audio/front/cues.h"

#include "audio/front/sound_sets.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "core/system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace audio {
namespace {

constexpr int kMaxVolume = 127;
constexpr int kLevelScale = 255;
constexpr float kLevelPerSetting = 2.55f;
constexpr int kLargestSetting = 99;
constexpr int32_t kRetriggerBase = 10;
constexpr int32_t kRetriggerSpread = 15;
constexpr float kNearField = 5.0f;
// Stretches a distance of 0 to 5 onto 0 to 255. At the edge 5 x 51 = 255 leaves pan and elevation
// unchanged, so nothing jumps when a sound enters the near field.
constexpr float kNearFieldScale = 51.0f;
constexpr int32_t kPanCentre = 0x4000;
constexpr int kCategoryKeepsAudible = 4;
constexpr int32_t kFoldedCueFirst = 27;
constexpr int32_t kFoldedCueLast = 34;
constexpr int32_t kFoldedCueShift = 8;
constexpr int32_t kUnrecordedCueA = 35;
constexpr int32_t kUnrecordedCueB = 36;
constexpr int32_t kReplayVolumeKind = 2;
constexpr uint8_t kFixedStreamLevel = 252;

/// A delayed cue keeps its own copy of the place: the caller's may be gone when the cue is due.
struct DelayedCue {
    int32_t cue = 0;
    bool placed = false;
    core::Vec3T position;
    // Director frames until the cue is due. -1 marks the slot free, so a waiting cue must hold 1
    // or more.
    int32_t framesLeft = -1;
};

struct CueState {
    SndDirectorHooks hooks;
    std::array<SndCategory, kSndCategoryCount> categories{};
    std::array<DelayedCue, kSndDelayedCueSlots> delayed{};
    int audioMode = 0;
    uint8_t holdFlag = 0;
    // Must stay non-zero: the shifts in GapDraw turn 0 into 0 again, and every later gap would be
    // the shortest.
    uint32_t fallbackRandom = 0x2545F491u;
};

CueState& C()
{
    static CueState state;
    return state;
}

// An unbound hook counts as "no", so the callers need no null checks of their own.
bool Call(bool (*hook)())
{
    return hook != nullptr && hook();
}

/// The re-trigger gap's draw: random stream 1 when the game's streams exist, else the front end's own.
int32_t GapDraw()
{
    if (core::RandomStreamsExist())
        return core::RandomInRange(core::RandomStream::Scene, kRetriggerSpread);
    uint32_t& x = C().fallbackRandom;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return static_cast<int32_t>(x % kRetriggerSpread);
}

bool ValidCategory(int category)
{
    return category >= 0 && category < kSndCategoryCount;
}

uint32_t Now()
{
    return core::SysTicks60();
}

// A category has two ways to say "no stream". The marker is an all-ones address, so a test for
// null alone would let it through to the stream calls.
bool HasStream(const SndCategory& category)
{
    return category.stream != nullptr && category.stream != kSndNoCategoryStream;
}

// Volume falls in a straight line between the two distances. With full volume up to 20 and silence
// from 100, a volume of 127 at distance 60 becomes 127 x 40 / 80 = 63.5, then takes the factor and
// is truncated. The maximum is tested first, so equal distances never reach the division.
int Attenuate(const SndCategory& category, int volume, const core::Vec3T* position, float distance)
{
    const SndAttenuation* a = category.attenuation;
    if (a == nullptr)
        return volume;
    if (position == nullptr)
        return static_cast<int>(static_cast<float>(volume) * a->factorWithoutPosition);
    float v = static_cast<float>(volume);
    if (distance >= a->maximumDistance)
        v = 0;
    else if (distance > a->fullVolumeDistance)
        v = v * (a->maximumDistance - distance) / (a->maximumDistance - a->fullVolumeDistance);
    return static_cast<int>(v * a->factorWithPosition);
}

/// Pulls a pan toward the nearest of 0, 0x7FFF, 0x8000 and 0xFFFF by s / 255.
uint16_t NearFieldPan(uint32_t pan, int32_t s)
{
    // The part of the span that is left after the pull: s = 255 keeps all of it, s = 0 puts the
    // pan on the quarter's end. For pan 0x5000 and s = 102, the span to 0x7FFF is 12287, of which
    // 4914 remains, giving 27853.
    const auto scaled = [&](uint32_t span) { return span * static_cast<uint32_t>(s) / kLevelScale; };
    switch (pan >> 14) {
    case 0:
        return static_cast<uint16_t>(scaled(pan));
    case 1:
        return static_cast<uint16_t>(0x7FFF - scaled(0x7FFF - pan));
    case 2:
        return static_cast<uint16_t>(0x8000 + scaled(pan - 0x8000));
    default:
        return static_cast<uint16_t>(0xFFFF - scaled(0xFFFF - pan));
    }
}

// Mirrors the two middle quarters onto the outer ones, so the result is at most 0x4000 or at least
// 0xC000. 0x5000 becomes 0x3000, and 0x9000 becomes 0xEFFF through the wrap of the 16-bit cast.
uint16_t FoldFrontBack(uint16_t pan)
{
    if (pan >= 16385 && pan <= 32767)
        return static_cast<uint16_t>(0x8000 - pan);
    if (pan >= 0x8000 && pan <= 0xBFFF)
        return static_cast<uint16_t>(0x7FFF - pan);
    return pan;
}

// Works out the direction from the category's listener to the sound. A sound exactly along the
// listener's heading gets pan 0x4000, and the 24-bit angle loses its low 8 bits to fit the 16-bit
// pan. The volume in the placement is left alone.
void Aim(const SndCategory& category, const core::Vec3T& position, float distance, SndPlacement& placed)
{
    const float dx = position.x - category.listener.x;
    const float dy = position.y - category.listener.y;
    const float dz = position.z - category.listener.z;
    const core::Angle bearing = core::AngleAtan2(dy, dx) & core::kAngleMask;
    const auto relative = static_cast<uint32_t>(bearing - static_cast<core::Angle>(category.listenerHeading));
    uint32_t pan =
        static_cast<uint32_t>(kPanCentre - static_cast<int32_t>((relative & core::kAngleMask) >> 8)) & 0xFFFF;
    // The lift is measured from the height difference without its sign, which is put back below. A
    // sound straight above or below comes to a quarter turn, 0x4000 after the division by 256, and
    // so fits 16 bits.
    core::Angle lift = core::AngleAtan2(std::fabs(dz), std::sqrt(dx * dx + dy * dy)) & core::kAngleMask;
    if (lift > core::kHalfTurn)
        lift = core::kFullTurn - lift;
    int32_t elevation = lift / 256;
    if (dz < 0)
        elevation = -elevation;
    // Close to the listener a small step swings the bearing widely. Shrinking elevation and pan
    // with the distance calms that, and at distance 0, where no bearing exists, the elevation is
    // 0.
    if (distance < kNearField) {
        const auto s = static_cast<int32_t>(std::lround(distance * kNearFieldScale));
        elevation = elevation * s / kLevelScale;
        pan = NearFieldPan(pan, s);
    }
    placed.azimuth = FoldFrontBack(static_cast<uint16_t>(pan));
    placed.elevation = static_cast<int16_t>(std::clamp<int32_t>(elevation, INT16_MIN, INT16_MAX));
    placed.positioned = true;
}

// Expects a volume that has already been through the category. Only bank slot and patch are read
// from the row, so SndPlayBankPatch can pass a temporary one. Negative voices from the bank become
// kSndNothingPlayed, the one failure value the callers test.
int32_t StartPlaced(const SndCue& row, const SndPlacement& placed)
{
    SndBankSlot* bank = SndSetBank(static_cast<uint32_t>(row.bankSlot));
    if (bank == nullptr)
        return kSndNothingPlayed;
    SndPlayParams params;
    SndPlayParamsInit(params);
    params.volume = static_cast<uint8_t>(std::clamp(placed.volume, 0, kMaxVolume));
    // Without a position the angles keep what SndPlayParamsInit gave them.
    if (placed.positioned) {
        params.azimuth = placed.azimuth;
        params.elevation = placed.elevation;
    }
    const int32_t voice = SndBankPlayParams(params, bank, static_cast<uint32_t>(row.patch));
    return voice < 0 ? kSndNothingPlayed : voice;
}

/// The steps of a cue's start shared by the plain and the scaled forms.
int32_t PlayRow(SndCue& row, const core::Vec3T* position, int volume)
{
    const uint32_t now = Now();
    if (row.lastVoice != kSndNothingPlayed && SndVoiceIsDone(row.lastVoice) == 0) {
        const int32_t gap = GapDraw();
        // While the last voice sounds, the cue is refused until more than 10 ticks plus the draw
        // have passed: with a draw of 5, tick 15 is refused and tick 16 plays. The unsigned
        // subtraction stays right when the tick counter wraps.
        if (static_cast<uint32_t>(gap + kRetriggerBase) >= now - row.lastStart)
            return kSndNothingPlayed;
    }
    const SndPlacement placed = SndPlaceByCategory(row.category, volume, position);
    if (placed.volume == 0)
        return kSndNothingPlayed;
    const int32_t voice = StartPlaced(row, placed);
    if (voice == kSndNothingPlayed)
        return voice;
    // Written only after a successful start, so a refused attempt neither lengthens the gap nor
    // loses the voice that still sounds.
    row.lastVoice = voice;
    row.lastStart = now;
    return voice;
}

// Does nothing outside a match. The volume passed on is the one asked for, before category level
// and distance, not the one heard.
void RecordForReplay(int32_t cue, const core::Vec3T* position, int32_t volume, int32_t kind)
{
    CueState& c = C();
    if (Call(c.hooks.inMatch) && c.hooks.replayRecord != nullptr)
        c.hooks.replayRecord(cue, position, volume, kind);
}

// Without a binding each setting reads 99. For setting type 0 that gives audio mode 99, which is
// neither 2 nor 3.
int Setting(int32_t setting)
{
    const SndDirectorHooks& hooks = C().hooks;
    return hooks.gameSetting != nullptr ? hooks.gameSetting(setting) : kLargestSetting;
}

/// The game settings of the nine audio setting types, in type order.
constexpr std::array<int32_t, kSndAudioSettingCount> kAudioSettings{57, 58, 59, 188, 60, 61, 62, 63, 64};

}  // namespace

void SndSetDirectorHooks(const SndDirectorHooks& hooks)
{
    C().hooks = hooks;
}

const SndDirectorHooks& SndGetDirectorHooks()
{
    return C().hooks;
}

SndCue* SndCueRow(int32_t cue)
{
    const std::span<SndCue> cues = SndSetCues();
    if (cue < 0 || static_cast<size_t>(cue) >= cues.size())
        return nullptr;
    return &cues[static_cast<size_t>(cue)];
}

// Two values mean failure: -1 when the match world is idle, kSndNothingPlayed for an unknown cue,
// a gap not yet over, a silent placement or a refused start. A caller that tests for only one of
// them misses the other.
int32_t SndPlayCue(int32_t cue, const core::Vec3T* position, int volume)
{
    if (Call(C().hooks.matchWorldIdle))
        return -1;
    SndCue* row = SndCueRow(cue);
    if (row == nullptr)
        return kSndNothingPlayed;
    const int32_t voice = PlayRow(*row, position, volume);
    if (voice == kSndNothingPlayed)
        return voice;
    int32_t recorded = cue;
    // Cues 27 to 34 enter the replay as 19 to 26, so 30 is recorded as 22. The voice itself was
    // started from the cue's own row.
    if (recorded >= kFoldedCueFirst && recorded <= kFoldedCueLast)
        recorded -= kFoldedCueShift;
    if (recorded != kUnrecordedCueA && recorded != kUnrecordedCueB)
        RecordForReplay(recorded, position, volume, 0);
    return voice;
}

int32_t SndPlayCueDefault(int32_t cue, const core::Vec3T* position)
{
    const SndCue* row = SndCueRow(cue);
    if (row == nullptr)
        return kSndNothingPlayed;
    return SndPlayCue(cue, position, row->volume);
}

int32_t SndPlayCueScaled(int32_t cue, const core::Vec3T* position, int scale)
{
    if (Call(C().hooks.matchWorldIdle))
        return -1;
    SndCue* row = SndCueRow(cue);
    if (row == nullptr)
        return kSndNothingPlayed;
    // A scale of 128 keeps the base volume and 64 halves it. A negative scale gives 0, which
    // starts nothing; a result above 127 is only limited in StartPlaced.
    const int volume = std::max(0, row->volume * scale / 128);
    const int32_t voice = PlayRow(*row, position, volume);
    // The scaled form goes into the replay under its own number, every cue alike.
    if (voice != kSndNothingPlayed)
        RecordForReplay(cue, position, volume, 0);
    return voice;
}

// Takes neither the idle check, the re-trigger gap nor the replay record of the other forms. It
// still notes voice and start in the row, so stopping the cue and the next gap test see this
// voice.
int32_t SndPlayCueAtPan(int32_t cue, int volume, uint16_t pan)
{
    SndCue* row = SndCueRow(cue);
    if (row == nullptr)
        return kSndNothingPlayed;
    SndPlacement placed = SndPlaceByCategory(row->category, volume, nullptr);
    if (placed.volume == 0)
        return kSndNothingPlayed;
    placed.positioned = true;
    placed.azimuth = pan;
    placed.elevation = 0;
    const int32_t voice = StartPlaced(*row, placed);
    if (voice != kSndNothingPlayed) {
        row->lastVoice = voice;
        row->lastStart = Now();
    }
    return voice;
}

// Uses a temporary row, so no cue remembers the voice: the caller must keep the returned handle to
// stop or fade it. Every failure is folded into -1.
int32_t SndPlayBankPatch(uint32_t slot, uint32_t patch, int category, const core::Vec3T* position, int volume)
{
    if (!SndSetLoaded() || !ValidCategory(category))
        return -1;
    const SndCue row{.cue = -1, .bankSlot = static_cast<int32_t>(slot), .patch = static_cast<int32_t>(patch)};
    const SndPlacement placed = SndPlaceByCategory(category, volume, position);
    if (placed.volume == 0)
        return -1;
    const int32_t voice = StartPlaced(row, placed);
    return voice == kSndNothingPlayed ? -1 : voice;
}

void SndCueStop(int32_t cue)
{
    if (const SndCue* row = SndCueRow(cue); row != nullptr && row->lastVoice != kSndNothingPlayed)
        (void)SndVoiceStop(row->lastVoice);  // a voice that has ended has nothing to stop
}

// Reaches only the cue's latest voice, and scales by the category without position even if the cue
// was placed on the field. The replay gets the unscaled volume, marked by its own kind.
void SndCueSetVolumeMirrored(int32_t cue, int ticks, int volume)
{
    const SndCue* row = SndCueRow(cue);
    if (row == nullptr || row->lastVoice == kSndNothingPlayed)
        return;
    const int scaled = SndCategoryVolume(row->category, volume);
    if (ticks == 0)
        (void)SndVoiceSetVolume(row->lastVoice, scaled);  // an ended voice keeps no volume
    else
        (void)SndVoiceFade(row->lastVoice, ticks, scaled);  // an ended voice has nothing to fade
    RecordForReplay(cue, nullptr, volume, kReplayVolumeKind);
}

bool SndCueIsPlaying(int32_t cue)
{
    const SndCue* row = SndCueRow(cue);
    return row != nullptr && row->lastVoice != kSndNothingPlayed && SndVoiceIsDone(row->lastVoice) == 0;
}

// Out-of-range numbers are clamped, so -1 yields category 0 and 14 yields 13. Functions that must
// refuse a bad number therefore check ValidCategory first.
SndCategory& SndGetCategory(int category)
{
    return C().categories[static_cast<size_t>(std::clamp(category, 0, kSndCategoryCount - 1))];
}

void SndCategoriesInit(std::span<const SndCategory> initial)
{
    CueState& c = C();
    for (size_t i = 0; i < c.categories.size(); ++i) {
        // The level comes from the user's settings, not from the static records, so it is carried
        // over the copy. Everything else is replaced, streams included, and categories beyond the
        // given records go back to defaults.
        const uint8_t level = c.categories[i].level;
        c.categories[i] = i < initial.size() ? initial[i] : SndCategory{};
        c.categories[i].level = level;
    }
}

int SndCategoryVolume(int category, int volume)
{
    if (!ValidCategory(category))
        return 0;
    const SndCategory& c = SndGetCategory(category);
    float v = static_cast<float>(volume);
    if (c.attenuation != nullptr)
        v *= c.attenuation->factorWithoutPosition;
    const int result = static_cast<int>(v * static_cast<float>(c.level) / kLevelScale);
    // The floor of 1 matters to SndCategoryStep, which stops a category 4 stream at volume 0: a
    // low level alone does not end that stream.
    return result == 0 && category == kCategoryKeepsAudible ? 1 : result;
}

SndPlacement SndPlaceByCategory(int category, int volume, const core::Vec3T* position)
{
    SndPlacement placed;
    if (!ValidCategory(category))
        return placed;
    const SndCategory& c = SndGetCategory(category);
    float distance = 0;
    if (position != nullptr) {
        const float dx = position->x - c.listener.x;
        const float dy = position->y - c.listener.y;
        const float dz = position->z - c.listener.z;
        distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    const int attenuated = Attenuate(c, volume, position, distance);
    // Truncated a second time after Attenuate, and without the floor that SndCategoryVolume gives
    // category 4. A result of 0 tells the callers not to start a voice, so no direction is worked
    // out for it.
    placed.volume = attenuated * c.level / kLevelScale;
    if (position != nullptr && placed.volume > 0)
        Aim(c, *position, distance, placed);
    return placed;
}

void SndCategorySetLevel(int category, int value)
{
    if (!ValidCategory(category))
        return;
    SndCategory& c = SndGetCategory(category);
    // Setting 45 becomes 114.75, stored as 114, and the top setting 99 becomes 252. The level must
    // be stored before the stream's volume is set, because SndCategoryVolume reads it.
    c.level = static_cast<uint8_t>(static_cast<float>(std::clamp(value, 0, kLargestSetting)) * kLevelPerSetting);
    if (HasStream(c))
        (void)SndStreamSetVolume(c.stream, SndCategoryVolume(category, kMaxVolume));  // refused only silent
}

void SndCategoryFade(int category, int ticks, int volume)
{
    if (!ValidCategory(category) || !HasStream(SndGetCategory(category)))
        return;
    // An asked volume of 0 bypasses SndCategoryVolume, whose floor would turn it into 1 in
    // category 4. Only a true 0 lets SndCategoryStep stop the stream once the fade is over.
    const int target = volume == 0 ? 0 : SndCategoryVolume(category, volume);
    (void)SndStreamFade(SndGetCategory(category).stream, ticks, target);  // refused only with no sound
}

bool SndCategoryStreamBusy(int category)
{
    return ValidCategory(category) && HasStream(SndGetCategory(category)) &&
           SndStreamBusy(SndGetCategory(category).stream);
}

// May hand back the kSndNoCategoryStream marker as it is, so a non-null answer is not proof of a
// stream.
SndStream* SndGetStream(int category)
{
    return ValidCategory(category) ? SndGetCategory(category).stream : nullptr;
}

void SndSetCategoryStream(int category, SndStream* stream)
{
    if (ValidCategory(category))
        SndGetCategory(category).stream = stream;
}

void SndStopCategoryStreamOf(int which)
{
    constexpr int kSpeechCategory = 4;
    constexpr int kSecondCategory = 6;
    constexpr int kOtherCategory = 5;
    const int category = which == 0 ? kSpeechCategory : which == 1 ? kSecondCategory : kOtherCategory;
    if (HasStream(SndGetCategory(category)))
        (void)SndStreamStop(SndGetCategory(category).stream);  // a stream stopped already is what is wanted
}

void SndCategoryStep(int32_t)
{
    // A stream faded to nothing would otherwise stay busy, so the ones in categories 4 and 5 are
    // ended here.
    for (int category : {4, 5}) {
        SndCategory& c = SndGetCategory(category);
        if (HasStream(c) && SndStreamBusy(c.stream) && SndStreamGetVolume(c.stream) == 0)
            (void)SndStreamStop(c.stream);  // a stream stopped already is what is wanted
    }
    for (SndCategory& c : C().categories)
        if (c.attenuation != nullptr && c.step != nullptr)
            c.step(*c.attenuation);
}

bool SndDelayCue(int32_t cue, const core::Vec3T* position, int32_t frames)
{
    for (DelayedCue& slot : C().delayed) {
        if (slot.framesLeft != -1)
            continue;
        // The minimum of 1 keeps the cue alive: a count of 0 would drop to -1 in the director
        // frame, which reads as a free slot, and the cue would never play.
        slot = {cue, position != nullptr, position != nullptr ? *position : core::Vec3T{}, std::max(frames, 1)};
        return true;
    }
    return false;
}

void SndClearDelayedCues()
{
    for (DelayedCue& slot : C().delayed)
        slot.framesLeft = -1;
}

// The set's callbacks run before the delayed cues are counted down, so a cue delayed by 1 frame
// from a callback plays in this same frame. One delayed by 2 outside the frame goes 2, 1, 0 and
// plays in the second frame.
void SndDirectorFrame(int32_t timeStep)
{
    SndSetRunFrameCallbacks(timeStep);
    SndSetQueueStep();
    for (DelayedCue& slot : C().delayed) {
        if (slot.framesLeft == -1 || --slot.framesLeft != 0)
            continue;
        slot.framesLeft = -1;
        // The row is looked up when the cue falls due, so base volume and patch come from the set
        // loaded now. A number that set does not have is dropped silently.
        if (const SndCue* row = SndCueRow(slot.cue); row != nullptr)
            (void)SndPlayCue(slot.cue, slot.placed ? &slot.position : nullptr, row->volume);  // refused: not heard
    }
    (void)SndTick();  // its answer is the front end's tick callback's, which the director does not use
}

void SndApplyAudioSetting(int type, int value)
{
    CueState& c = C();
    value = std::min(value, kLargestSetting);
    const bool mainFrontEnd = Call(c.hooks.mainFrontEndRuns);
    // Category 5 has two masters: setting type 4 in modes 2 and 3, type 6 otherwise. A change of
    // mode does not rescale it by itself; types 4 and 6 have to be applied again afterwards.
    const bool modeTwoOrThree = c.audioMode == 2 || c.audioMode == 3;
    switch (type) {
    case 0:
        c.audioMode = value;
        c.holdFlag = 0;
        break;
    case 2:
        (void)SndSetMasterVolume(value * 120 / kLargestSetting);  // refused only with no sound, which hears none
        break;
    case 3:
        SndCategorySetLevel(3, value * 45 / kLargestSetting);
        break;
    case 4:
        // While the main menus are up, categories 4 and 9, and 12 under type 7, keep the level
        // they had.
        if (!mainFrontEnd) {
            SndCategorySetLevel(4, value);
            SndCategorySetLevel(9, value);
        }
        if (modeTwoOrThree)
            SndCategorySetLevel(5, value);
        break;
    case 5:
        SndCategorySetLevel(2, value * 75 / kLargestSetting);
        break;
    case 6:
        for (int category : {1, 10, 6})
            SndCategorySetLevel(category, value * 30 / kLargestSetting);
        if (!modeTwoOrThree)
            SndCategorySetLevel(5, value * 30 / kLargestSetting);
        break;
    case 7:
        SndCategorySetLevel(11, value);
        if (!mainFrontEnd)
            SndCategorySetLevel(12, value);
        break;
    case 8:
        SndCategorySetLevel(0, value * 45 / kLargestSetting);
        break;
    default:
        break;
    }
    // Told of each type, even one the switch ignores such as 1, with the value already limited to
    // 99.
    if (c.hooks.mediaVolume != nullptr)
        c.hooks.mediaVolume(type, value);
}

void SndApplyAudioSettings()
{
    // Type order matters: type 0 sets the mode that types 4 and 6 read.
    for (int type = 0; type < kSndAudioSettingCount; ++type)
        SndApplyAudioSetting(type, Setting(kAudioSettings[static_cast<size_t>(type)]));
    for (int category : {7, 8}) {
        SndCategory& c = SndGetCategory(category);
        // Categories 7 and 8 follow no user setting. 252 is the level that setting 99 would give,
        // and with a factor of 1 the stream ends at 127 x 252 / 255 = 125.
        c.level = kFixedStreamLevel;
        if (!HasStream(c))
            continue;
        const float factor = c.attenuation != nullptr ? c.attenuation->factorWithoutPosition : 1.0f;
        // Refused only with no sound running, which hears no stream anyway.
        (void)SndStreamFade(
            c.stream, 0, static_cast<int>(static_cast<float>(kMaxVolume) * factor * kFixedStreamLevel / kLevelScale));
    }
}

int SndAudioMode()
{
    return C().audioMode;
}

uint8_t SndHoldFlag()
{
    return C().holdFlag;
}

void SndClearHoldFlag()
{
    C().holdFlag = 0;
}

}  // namespace audio
