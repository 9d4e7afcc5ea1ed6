#include "render/figures/skivor_changes.h"

#include "core/resource/resource_loading.h"
#include "render/figures/figure_motion.h"
#include "render/figures/skivor_figures.h"
#include "render/figures/skivor_pairs.h"
#include "render/figures/skivor_parts.h"
#include "render/figures/skivor_textures.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace render {

namespace {

/// The parts that a change may have to load, and the same loads once started.
enum PartFlag : uint16_t { kHatPart = 1, kHairPart = 2, kGlassesPart = 4, kFaceShapePart = 8 };
constexpr uint16_t kAllParts = kHatPart | kHairPart | kGlassesPart | kFaceShapePart;
constexpr uint16_t kStartedShift = 4;
/// The order in which a change loads its parts.
constexpr std::array<PartFlag, 4> kLoadOrder{kHairPart, kFaceShapePart, kHatPart, kGlassesPart};

/// Fades count in tenths, so that ten steps are exactly the whole way.
constexpr int32_t kFadeSteps = 10;
constexpr size_t kNameRoom = 27;

constexpr uint32_t kHairSwapGroup = 3;
constexpr uint32_t kGlassesSwapGroup = 7;
/// How many waits a finish spends on a part load before it gives up on it.
constexpr int32_t kFinishWaits = 64;

struct FigureChange {
    int32_t person = -1;
    uint16_t hairItem = kNoSkivorItem;
    uint16_t headItem = kNoSkivorItem;
    std::array<int16_t, kBodyShapeValues> body{};
    std::array<int16_t, kFaceShapeValues> face{};
    uint16_t hatItem = kNoSkivorItem;
    uint16_t glassesItem = kNoSkivorItem;
    bool applied = false;
    uint8_t priority = 0;
    uint8_t delay = 0;
    bool texturePhase = false;
    bool texturesDone = false;
    uint16_t parts = 0;
    bool queued = false;
    bool hasPerson = false;
    int32_t tint = kNoFigureTint;
    std::string name;
    SkivorChangeTarget target;
    std::optional<SkivorFigureRef> figure;
    bool headSkivor = false;
    int32_t fade = 0;  ///< tenths
    bool drawn = false;
    bool ready = false;
    bool visible = true;
};

struct ChangeState {
    bool on = false;
    std::vector<FigureChange> records;
    std::vector<uint32_t> queue;  ///< by falling priority
    std::optional<uint32_t> current;
};
ChangeState s;

FigureChange* RecordOf(uint32_t figure)
{
    return figure < s.records.size() ? &s.records[figure] : nullptr;
}

void Enqueue(uint32_t figure, uint8_t priority, bool changed)
{
    FigureChange& record = s.records[figure];
    record.priority = priority;
    if (record.queued)
        std::erase(s.queue, figure);
    else if (!changed)
        return;
    // A new entry goes behind every entry of its priority or higher.
    const auto at = std::find_if(s.queue.begin(), s.queue.end(),
                                 [&](uint32_t other) { return s.records[other].priority < priority; });
    s.queue.insert(at, figure);
    record.queued = true;
    if (!record.drawn) {
        record.fade = 0;
        record.ready = false;
    }
}

void StepChange();

/// A part load finished: the figure takes the part's variants and the next load starts.
void PartLoaded(PartFlag part)
{
    if (!s.current)
        return;
    FigureChange& record = s.records[*s.current];
    const uint32_t figure = record.target.figure;
    const SkivorAppearance* looks = SkivorAppearanceOf(figure);
    switch (part) {
    case kHatPart:
        record.hatItem = record.target.hat;
        SkivorSwapSet(figure, kHatSwapGroup, looks != nullptr && looks->hatType != 0 ? 0 : kSwapHidden);
        break;
    case kHairPart:
        record.hairItem = record.target.hair;
        SkivorSwapSet(figure, kHairSwapGroup, 0);
        break;
    case kGlassesPart:
        record.glassesItem = record.target.glasses;
        SkivorSwapSet(figure, kGlassesSwapGroup, looks != nullptr && looks->glasses != 0 ? 0 : kSwapHidden);
        break;
    case kFaceShapePart:
        if (looks != nullptr) {
            record.face = looks->face;
            SkivorFigureMorphSet(figure, MorphMode::Face, looks->face);
            SkivorFigureMorphSet(figure, MorphMode::Body, looks->body);
        }
        break;
    }
    record.parts &= static_cast<uint16_t>(~(part | part << kStartedShift));
    StepChange();
}

template <PartFlag kPart>
void PartLoadedCallback(void*)
{
    PartLoaded(kPart);
}

SkivorPartKind KindOf(PartFlag part)
{
    switch (part) {
    case kHatPart:
        return SkivorPartKind::Hat;
    case kGlassesPart:
        return SkivorPartKind::Glasses;
    default:
        return SkivorPartKind::Hair;
    }
}

uint16_t ItemOf(const SkivorChangeTarget& target, PartFlag part)
{
    switch (part) {
    case kHatPart:
        return target.hat;
    case kGlassesPart:
        return target.glasses;
    default:
        return target.hair;
    }
}

SkivorPartCallback CallbackOf(PartFlag part)
{
    switch (part) {
    case kHatPart:
        return PartLoadedCallback<kHatPart>;
    case kGlassesPart:
        return PartLoadedCallback<kGlassesPart>;
    default:
        return PartLoadedCallback<kHairPart>;
    }
}

/// Starts the first part load that the current change still needs, unless one is under way.
void StepChange()
{
    if (!s.current)
        return;
    FigureChange& record = s.records[*s.current];
    const auto todo = static_cast<uint16_t>(record.parts & kAllParts);
    if (todo == 0 || (record.parts >> kStartedShift) != 0)
        return;
    const auto next = *std::find_if(kLoadOrder.begin(), kLoadOrder.end(), [&](PartFlag part) { return todo & part; });
    record.parts |= static_cast<uint16_t>(next << kStartedShift);
    if (next == kFaceShapePart) {
        // The face-shape targets are the figure's own weights: they take the new shape at once.
        PartLoaded(next);
        return;
    }
    const uint32_t figure = record.target.figure;
    const PartReadResult result =
        SkivorPartLoadAsync(KindOf(next), figure, ItemOf(record.target, next), nullptr, CallbackOf(next));
    // A load that could not start never calls back: the figure keeps the part it has.
    if (result != PartReadResult::Ok && s.current && (s.records[*s.current].parts & next << kStartedShift) != 0 &&
        &s.records[*s.current] == &record)
        PartLoaded(next);
}

/// The current change is done; the figure comes back when nothing asked for it again.
void EndChange(FigureChange& record)
{
    record.texturesDone = true;
    record.applied = true;
    s.current.reset();
    if (record.queued || !record.hasPerson)
        return;
    record.ready = true;
    if (record.tint != kNoFigureTint)
        SkivorTexturesTint(record.target.figure, static_cast<uint8_t>(record.tint));
}

bool SlotsPending(uint32_t figure)
{
    const SkivorTextureSet* set = SkivorTextureSetOf(figure);
    return set != nullptr &&
           std::any_of(set->slots.begin(), set->slots.end(), [](const SkivorSlotState& slot) { return slot.needed; });
}

void StartTexturePhase(FigureChange& record)
{
    record.texturePhase = true;
    SkivorAppearanceTextures(record.target, record.name);
    SkivorOutfitApply(record.figure ? &*record.figure : nullptr, record.target);
    // With nothing left to stream the streaming never reports: the textures are done now.
    if (!SlotsPending(record.target.figure))
        EndChange(record);
}

void BeginChange(uint32_t figure)
{
    FigureChange& record = s.records[figure];
    record.parts = kAllParts;
    record.texturePhase = false;
    record.texturesDone = false;
    const SkivorAppearance* looks = SkivorAppearanceOf(record.target.figure);
    SkivorPartItemsChoose(record.target);
    const bool sameBody = looks != nullptr && record.applied && looks->body == record.body;
    if (looks != nullptr)
        record.body = looks->body;
    record.headItem = record.target.head;
    if (record.applied && record.target.hair == record.hairItem)
        record.parts &= static_cast<uint16_t>(~kHairPart);
    if (looks != nullptr && record.applied && looks->face == record.face) {
        record.parts &= static_cast<uint16_t>(~kFaceShapePart);
        if (!sameBody)
            SkivorFigureMorphSet(record.target.figure, MorphMode::Body, looks->body);
    }
    if (record.applied && record.target.hat == record.hatItem)
        record.parts &= static_cast<uint16_t>(~kHatPart);
    if (record.applied && record.target.glasses == record.glassesItem)
        record.parts &= static_cast<uint16_t>(~kGlassesPart);
    s.current = figure;
    StepChange();
}

/// A figure going out: a head skivor character fades, a sideline figure is gone at once. True once it is out.
bool GoOut(FigureChange& record)
{
    if (record.fade <= 0)
        return true;
    record.fade = record.headSkivor ? record.fade - 1 : 0;
    if (record.fade <= 0) {
        record.fade = 0;
        record.ready = false;
    }
    return false;
}

void StepFades()
{
    for (FigureChange& record : s.records) {
        if (record.queued) {
            if (GoOut(record) && record.fade == 0 && record.delay > 0)
                --record.delay;
        } else if (record.ready && record.hasPerson) {
            record.fade = record.headSkivor ? std::min(kFadeSteps, record.fade + 1) : kFadeSteps;
        } else if (record.ready) {
            (void)GoOut(record);
        }
        record.drawn = false;
    }
}

void StepQueue()
{
    if (!s.current) {
        if (s.queue.empty() || s.records[s.queue.front()].delay != 0)
            return;
        const uint32_t next = s.queue.front();
        s.queue.erase(s.queue.begin());
        s.records[next].queued = false;
        BeginChange(next);
        return;
    }
    FigureChange& record = s.records[*s.current];
    if ((record.parts & kAllParts) == 0 && !record.texturePhase)
        StartTexturePhase(record);
}

/// The exchange of a pair whose spare has caught up; a spare that shows another person is set to the shown one
/// and exchanged again once it is ready.
void StepPair(uint32_t pair)
{
    if (!SkivorPairEnabled(pair) || !SkivorPairSwapPending(pair))
        return;
    const uint32_t spare = SkivorPairSecondFigure(pair);
    if (SkivorChangeQueued(spare) || !SkivorChangeReady(spare))
        return;
    const uint32_t shown = SkivorPairFirstFigure(pair);
    if (!SkivorPairSwap(pair))
        return;
    SkivorFigureSetVisible(shown, false);
    if (SkivorPairShown(pair))
        SkivorFigureSetVisible(spare, true);
    const FigureChange* newFirst = RecordOf(spare);
    const FigureChange* newSpare = RecordOf(shown);
    if (newFirst != nullptr && newSpare != nullptr && newFirst->target.person != newSpare->target.person) {
        SkivorFigureSetSkivor(shown, newFirst->target.person, kNoFigureTint, false);
        SkivorPairRequestSwap(pair, false);
    }
}

}  // namespace

void SkivorFigureServiceOn(uint32_t first, uint32_t heads)
{
    s.records.assign(first + heads, FigureChange{});
    for (uint32_t i = 0; i < s.records.size(); ++i) {
        FigureChange& record = s.records[i];
        record.target.figure = i;
        record.headSkivor = i >= first;
        // A figure made for a person already wears his looks: it is ready, and a change is asked only when he or
        // his looks change. A figure made for nobody waits for the person it is to show.
        if (const SkivorFigure* figure = i < first ? SkivorFigureAt(i) : nullptr;
            figure != nullptr && figure->person >= 0) {
            const int32_t kind = figure->role == kFigureOwnerRole ? kOwnerPersonKind : kSkivorPersonKind;
            record.person = figure->person;
            record.target.person = figure->person;
            record.target.kind = kind;
            record.name = SkivorNameTextOf(figure->person, kind).substr(0, kNameRoom);
            record.hasPerson = true;
            record.ready = true;
        }
    }
    s.queue.clear();
    s.current.reset();
    s.on = true;
    SkivorTexturesSetDoneHook(SkivorChangeTexturesDone);
}

void SkivorFigureServiceOff()
{
    SkivorChangeFinish();
    SkivorTexturesSetDoneHook(nullptr);
    s = ChangeState{};
}

bool SkivorChangeActive()
{
    return s.on;
}

void SkivorFigureService()
{
    if (!s.on)
        return;
    for (uint32_t pair = 0; pair < kSkivorPairs; ++pair)
        StepPair(pair);
    StepChange();
    SkivorPartLoadsService();
    StepFades();
    StepQueue();
}

void SkivorFigureRequestChange(const SkivorChangeTarget& target, const SkivorFigureRef* figure, std::string_view name,
                               uint8_t priority, int32_t tint, bool force)
{
    FigureChange* record = RecordOf(target.figure);
    if (!s.on || record == nullptr)
        return;
    const std::string cut(name.substr(0, kNameRoom));
    const bool changed = force || record->person != target.person || record->name != cut;
    if (changed) {
        record->person = target.person;
        record->delay = kChangeDelayFrames;
        record->tint = tint;
        record->name = cut;
    }
    record->hasPerson = target.person >= 0;
    record->target = target;
    record->figure = figure ? std::optional<SkivorFigureRef>(*figure) : std::nullopt;
    SkivorAppearanceLoad(figure, target);
    Enqueue(target.figure, priority, changed);
}

void SkivorFigureSetSkivor(uint32_t figure, int32_t skivor, int32_t tint, bool force)
{
    FigureChange* record = RecordOf(figure);
    const SkivorChangeTarget target{skivor, kSkivorPersonKind, figure};
    if (SkivorFigure* object = SkivorFigureAt(figure))
        object->person = skivor;
    // A new person starts from the idle stance, not midway through what the figure played for the last one.
    FigureMotionReset(figure);
    // The front end shows one head skivor for each side, figure n for side n, each in his side's looks; elsewhere
    // the figures that show a chosen person stand for the user's side.
    const int32_t side = SkivorFiguresScene() == SkivorSceneKind::FrontEnd ? static_cast<int32_t>(figure) : 0;
    const SkivorFigureRef ref{figure, side};
    if (record == nullptr || !s.on) {
        SkivorAppearanceLoad(&ref, target);
        return;
    }
    SkivorFigureRequestChange(target, record->headSkivor ? nullptr : &ref, SkivorNameTextOf(skivor, kSkivorPersonKind),
                              kPersonChangePriority, tint, force);
}

void SkivorChangeRequestRefresh(uint32_t figure, uint8_t priority)
{
    FigureChange* record = RecordOf(figure);
    if (!s.on || record == nullptr)
        return;
    record->delay = kChangeDelayFrames;
    record->hasPerson = true;
    Enqueue(figure, priority, true);
}

bool SkivorChangeHasRecord(uint32_t figure)
{
    return s.on && RecordOf(figure) != nullptr;
}

bool SkivorChangeQueued(uint32_t figure)
{
    const FigureChange* record = RecordOf(figure);
    return s.on && record != nullptr && record->queued;
}

bool SkivorChangeReady(uint32_t figure)
{
    const FigureChange* record = RecordOf(figure);
    return !s.on || record == nullptr || record->ready;
}

void SkivorChangeMarkDrawn(uint32_t figure)
{
    if (FigureChange* record = RecordOf(figure))
        record->drawn = true;
}

std::optional<float> SkivorChangeFadeOf(uint32_t figure)
{
    const FigureChange* record = RecordOf(figure);
    if (record == nullptr || !record->headSkivor)
        return std::nullopt;
    return static_cast<float>(record->fade) / static_cast<float>(kFadeSteps);
}

bool SkivorFigureVisible(uint32_t figure)
{
    const FigureChange* record = RecordOf(figure);
    return record == nullptr || record->visible;
}

void SkivorFigureSetVisible(uint32_t figure, bool on)
{
    if (FigureChange* record = RecordOf(figure))
        record->visible = on;
}

std::optional<uint32_t> SkivorChangeCurrent()
{
    return s.current;
}

void SkivorChangeTexturesDone(uint32_t figure)
{
    if (!s.current || *s.current != figure)
        return;
    FigureChange& record = s.records[figure];
    if (record.texturePhase)
        EndChange(record);
}

void SkivorChangeFinish()
{
    for (int32_t wait = 0; wait < kFinishWaits && s.current && (s.records[*s.current].parts & kAllParts) != 0; ++wait) {
        (void)core::ResWaitIdle(core::ResWaitMode::Wait);
        SkivorPartLoadsService();
        StepChange();
    }
    if (!s.current)
        return;
    FigureChange& record = s.records[*s.current];
    if (!record.texturePhase)
        StartTexturePhase(record);
    if (s.current) {
        SkivorTexturesDrain();
        SkivorTexturesFlush();
    }
    if (s.current)
        EndChange(s.records[*s.current]);
}

}  // namespace render
