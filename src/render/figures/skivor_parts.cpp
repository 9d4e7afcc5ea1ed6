#include "render/figures/skivor_parts.h"

#include "core/file/file_system.h"
#include "core/resource/resource_loading.h"

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <string>

namespace render {
namespace {

struct PartSpec {
    uint16_t defaultItem;
    uint32_t bufferSize;
    std::string_view file;
};
/// By part kind: hair lives in the shared file with the bodies and heads.
constexpr std::array<PartSpec, kSkivorPartKinds> kParts = {{
    {166, 22720, kSkivorModelFile},
    {115, 22784, kHeadsetModelFile},
    {kNoGlassesItem, 7904, kGlassesModelFile},
    {1, 21504, kHatModelFile},
}};

constexpr std::array<std::string_view, 4> kHatWords = {"None", "Baseball", "Fedora", "Visor"};
constexpr std::array<std::string_view, 5> kHeadShapeWords = {"Base", "Fat", "Ogre", "Oval", "Square"};
constexpr uint8_t kHairVariants = 3;

// Name buffers, terminator included: a name that does not fit is not looked up.
constexpr size_t kHeadNameRoom = 43;
constexpr size_t kPartNameRoom = 47;
constexpr size_t kHairNameRoom = 62;
constexpr size_t kGenericHairRoom = 36;

constexpr uint8_t kVisorHairVariant = 2;
constexpr uint8_t kHatHairVariant = 1;

struct PartFilesState {
    std::array<core::ResFileT*, kSkivorPartKinds> files{};
};
PartFilesState& Files()
{
    static PartFilesState state;
    return state;
}

std::string_view FirstWord(std::string_view name)
{
    return name.substr(0, name.find(' '));
}

/// The pieces joined, when the name fits its buffer.
std::optional<std::string> Bounded(size_t room, std::initializer_list<std::string_view> pieces)
{
    std::string name;
    for (std::string_view piece : pieces)
        name += piece;
    if (name.size() + 1 > room)
        return std::nullopt;
    return name;
}

std::optional<uint16_t> Find(SkivorPartKind kind, const std::optional<std::string>& name)
{
    core::ResFileT* file = SkivorModelFile(kind);
    if (file == nullptr || !name)
        return std::nullopt;
    const int32_t item = core::ResFindItem(file, *name);
    if (item < 0 || item >= kNoSkivorItem)
        return std::nullopt;
    return static_cast<uint16_t>(item);
}

const PartSpec& Row(SkivorPartKind kind)
{
    return kParts[static_cast<size_t>(kind)];
}

}  // namespace

uint16_t SkivorPartDefaultItem(SkivorPartKind kind)
{
    return Row(kind).defaultItem;
}

uint32_t SkivorPartBufferSize(SkivorPartKind kind)
{
    return Row(kind).bufferSize;
}

uint8_t SkivorHairVariant(SkivorHatType hat)
{
    switch (hat) {
    case SkivorHatType::None:
        return 0;
    case SkivorHatType::Visor:
        return kVisorHairVariant;
    default:
        return kHatHairVariant;
    }
}

bool SkivorModelFilesOpen()
{
    PartFilesState& s = Files();
    bool all = true;
    for (size_t kind = 0; kind < kSkivorPartKinds; ++kind) {
        if (s.files[kind] == nullptr)
            s.files[kind] = core::ResOpen(kParts[kind].file, core::kFsDefaultDevice);
        all = all && s.files[kind] != nullptr;
    }
    return all;
}

void SkivorModelFilesClose()
{
    for (core::ResFileT*& file : Files().files) {
        if (file != nullptr)
            (void)core::ResClose(file);  // the hair row shares the shared file: closing counts its opens down
        file = nullptr;
    }
}

core::ResFileT* SkivorModelFile(SkivorPartKind kind)
{
    return Files().files[static_cast<size_t>(kind)];
}

uint16_t SkivorHeadItemByName(std::string_view name)
{
    return Find(SkivorPartKind::Hair, Bounded(kHeadNameRoom, {"SKIVORHEAD_", FirstWord(name), "_L1"}))
        .value_or(kNoSkivorItem);
}

uint16_t SkivorHeadsetItemByName(std::string_view name)
{
    return Find(SkivorPartKind::Headset, Bounded(kPartNameRoom, {"SKIVORHEADSETS_", FirstWord(name), "_L1"}))
        .value_or(kNoSkivorItem);
}

uint16_t SkivorHairItemByName(std::string_view name, uint8_t variant)
{
    const uint16_t fallback = SkivorPartDefaultItem(SkivorPartKind::Hair);
    if (variant >= kHairVariants)
        return fallback;
    const std::string_view word = FirstWord(name);
    std::optional<std::string> formed;
    switch (variant) {
    case 0:
        formed = Bounded(kHairNameRoom, {"SKIVORHAIR_", word, "_HAIR_L1"});
        break;
    case kHatHairVariant:
        formed = Bounded(kHairNameRoom, {"SKIVORHAIR_", word, "_HATHAIR_L1"});
        break;
    default:
        formed = Bounded(kHairNameRoom, {"SKIVORHAIR_", word, "_VISORHAIR_L1"});
        break;
    }
    return Find(SkivorPartKind::Hair, formed).value_or(fallback);
}

uint16_t SkivorGenericHairItem(SkivorHeadShape shape, std::string_view hairColour, uint8_t variant)
{
    const std::optional<std::string> name =
        Bounded(kGenericHairRoom, {"Generic", kHeadShapeWords[static_cast<size_t>(shape)], "_", FirstWord(hairColour)});
    if (!name)
        return SkivorPartDefaultItem(SkivorPartKind::Hair);
    return SkivorHairItemByName(*name, variant);
}

uint16_t SkivorHatItem(std::string_view name, SkivorHatType hat, SkivorHeadShape shape)
{
    if (hat == SkivorHatType::None)
        return kEmptyHatItem;
    const std::string_view hatWord = kHatWords[static_cast<size_t>(hat)];
    std::string generic;
    std::string_view word = FirstWord(name);
    if (word.empty()) {
        generic = std::string("Generic") + std::string(kHeadShapeWords[static_cast<size_t>(shape)]);
        word = generic;
    }
    return Find(SkivorPartKind::Hat, Bounded(kPartNameRoom, {"SKIVORHAT_", word, hatWord, "_L1"}))
        .value_or(kEmptyHatItem);
}

GlassesChoice SkivorGlassesItemByName(std::string_view name)
{
    const std::string_view word = FirstWord(name);
    if (word.empty())
        return {};
    const std::optional<uint16_t> item =
        Find(SkivorPartKind::Glasses, Bounded(kPartNameRoom, {"SKIVORGLASSES_", word, "_L1"}));
    if (!item)
        return {};
    return {*item, true};
}

PartReadResult SkivorPartRead(SkivorPartKind kind, uint16_t item, std::span<std::byte> buffer)
{
    core::ResFileT* file = SkivorModelFile(kind);
    if (file == nullptr)
        return PartReadResult::NoFile;
    if (item == kNoSkivorItem || item >= core::ResItemCount(file))
        return PartReadResult::NoItem;
    const uint32_t size = core::ResGetItemSize(file, item);
    if (size == 0)
        return PartReadResult::NoItem;
    if (size > buffer.size() || size > SkivorPartBufferSize(kind))
        return PartReadResult::TooLarge;
    if (core::ResReadItem(file, item, buffer.first(size)) != core::ErrorCode::Ok)
        return PartReadResult::ReadFailed;
    return PartReadResult::Ok;
}

}  // namespace render

namespace render {
namespace {

constexpr uint8_t kRequestIdle = 0;
constexpr uint8_t kRequestArrived = 1;
constexpr uint8_t kRequestLoading = 2;

struct FigurePart {
    std::vector<std::byte> buffer;
    uint32_t filled = 0;  ///< bytes of the buffer the last read placed
    std::array<LodEntry, 2> entries;
    LodSet set;
    uint16_t item = kNoSkivorItem;
    bool bound = false;
    bool batched = false;  ///< the batch read placed data not yet bound
};

struct PartRow {
    std::atomic<uint8_t> state{kRequestIdle};
    std::atomic<bool> readOk{false};
    uint32_t figure = 0;
    SkivorPartCallback callback = nullptr;
    void* argument = nullptr;
    std::vector<FigurePart> figures;
    std::vector<std::pair<uint16_t, uint32_t>> batch;  ///< (item, figure) in item order
};

struct RowsState {
    std::array<PartRow, kSkivorPartKinds> rows;
    uint32_t figures = 0;
    bool inGame = false;
    const SkeletonChunk* skeleton = nullptr;
};
RowsState& Rows()
{
    static RowsState state;
    return state;
}

PartRow& RowOf(SkivorPartKind kind)
{
    return Rows().rows[static_cast<size_t>(kind)];
}

FigurePart* FigureOf(SkivorPartKind kind, uint32_t figure)
{
    PartRow& row = RowOf(kind);
    return figure < row.figures.size() ? &row.figures[figure] : nullptr;
}

/// Binds the figure's set from what its buffer holds.
void BindFromBuffer(SkivorPartKind kind, FigurePart& part)
{
    LodSetRelease(part.set);
    part.entries = {};
    part.entries[0].threshold = kSkivorPartThreshold;
    part.entries[0].item = part.item;
    part.entries[1].item = kLodListEndItem;
    std::array<std::vector<std::byte>, 1> image{
        std::vector<std::byte>(part.buffer.begin(), part.buffer.begin() + part.filled)};
    (void)LodSetLoadFrom(part.set, part.entries, "SKIVORPART", 0, SkivorModelFile(kind), Rows().skeleton, image, false);
    part.bound = part.entries[0].hasView;
}

PartReadResult ReadInto(SkivorPartKind kind, FigurePart& part, uint16_t item)
{
    const PartReadResult result = SkivorPartRead(kind, item, part.buffer);
    if (result == PartReadResult::Ok)
        part.filled = core::ResGetItemSize(SkivorModelFile(kind), item);
    return result;
}

/// The on-demand body's arrived read, bound first in each service step.
void ServiceOnDemand();

bool NeedsRead(const FigurePart& part, uint16_t item)
{
    return item != kNoSkivorItem && (item != part.item || !part.bound);
}

}  // namespace

void SkivorPartsStart(uint32_t figures, bool inGame, const SkeletonChunk* skeleton)
{
    SkivorPartsStop();
    RowsState& s = Rows();
    s.figures = figures;
    s.inGame = inGame;
    s.skeleton = skeleton;
    for (size_t kind = 0; kind < kSkivorPartKinds; ++kind) {
        PartRow& row = s.rows[kind];
        row.figures.resize(figures);
        for (FigurePart& part : row.figures) {
            part.buffer.resize(SkivorPartBufferSize(static_cast<SkivorPartKind>(kind)));
            part.item = SkivorPartDefaultItem(static_cast<SkivorPartKind>(kind));
        }
    }
}

void SkivorPartsStop()
{
    RowsState& s = Rows();
    if (s.figures != 0)
        (void)core::ResWaitIdle(core::ResWaitMode::Wait);  // no read may land in a freed buffer
    for (PartRow& row : s.rows) {
        for (FigurePart& part : row.figures)
            LodSetRelease(part.set);
        row.figures.clear();
        row.batch.clear();
        row.state = kRequestIdle;
        row.callback = nullptr;
    }
    s.figures = 0;
}

uint32_t SkivorPartFigures()
{
    return Rows().figures;
}

const LodSet* SkivorPartSet(SkivorPartKind kind, uint32_t figure)
{
    const FigurePart* part = FigureOf(kind, figure);
    return part != nullptr && part->bound ? &part->set : nullptr;
}

uint16_t SkivorPartItem(SkivorPartKind kind, uint32_t figure)
{
    const FigurePart* part = FigureOf(kind, figure);
    return part != nullptr && part->bound ? part->item : kNoSkivorItem;
}

PartReadResult SkivorPartBind(uint32_t figure, uint16_t item, SkivorPartKind kind)
{
    FigurePart* part = FigureOf(kind, figure);
    if (part == nullptr)
        return PartReadResult::NoItem;
    if (RowOf(kind).state != kRequestIdle) {
        (void)core::ResWaitIdle(core::ResWaitMode::Wait);
        SkivorPartLoadsService();
    }
    PartReadResult result = PartReadResult::Ok;
    if (part->batched) {
        BindFromBuffer(kind, *part);
    } else if (NeedsRead(*part, item)) {
        result = ReadInto(kind, *part, item);
        if (result == PartReadResult::Ok) {
            part->item = item;
            BindFromBuffer(kind, *part);
        }
    }
    part->batched = false;
    return result;
}

PartReadResult SkivorPartLoadAsync(SkivorPartKind kind, uint32_t figure, uint16_t item, void* argument,
                                   SkivorPartCallback callback)
{
    PartRow& row = RowOf(kind);
    FigurePart* part = FigureOf(kind, figure);
    if (part == nullptr)
        return PartReadResult::NoItem;
    if (row.state != kRequestIdle) {
        (void)core::ResWaitIdle(core::ResWaitMode::Wait);
        SkivorPartLoadsService();
    }
    row.figure = figure;
    row.callback = callback;
    row.argument = argument;
    core::ResFileT* file = SkivorModelFile(kind);
    const uint32_t size = file != nullptr && item != kNoSkivorItem ? core::ResGetItemSize(file, item) : 0;
    if (NeedsRead(*part, item) && size != 0 && size <= part->buffer.size()) {
        part->item = item;
        part->filled = size;
        row.readOk = false;
        row.state = kRequestLoading;
        const std::byte* started =
            core::ResLoadItemAsyncCopy(file, item, std::span(part->buffer).first(size), kSkivorReadPriority,
                                       [&row](core::ResFileT*, uint32_t, std::byte*, core::ErrorCode status) {
                                           row.readOk = status == core::ErrorCode::Ok;
                                           row.state = kRequestArrived;
                                       });
        // A load that could not start never completes: the service step reports it as a failed read.
        if (started == nullptr && row.state == kRequestLoading) {
            row.readOk = false;
            row.state = kRequestArrived;
        }
        return PartReadResult::Ok;
    }
    row.state = kRequestIdle;
    if (callback != nullptr)
        callback(argument);
    if (!NeedsRead(*part, item))
        return PartReadResult::Ok;
    return size == 0 ? PartReadResult::NoItem : PartReadResult::TooLarge;
}

void SkivorPartLoadsService()
{
    ServiceOnDemand();
    for (size_t kind = 0; kind < kSkivorPartKinds; ++kind) {
        PartRow& row = Rows().rows[kind];
        if (row.state != kRequestArrived)
            continue;
        row.state = kRequestIdle;
        FigurePart* part = FigureOf(static_cast<SkivorPartKind>(kind), row.figure);
        if (part != nullptr && row.readOk) {
            BindFromBuffer(static_cast<SkivorPartKind>(kind), *part);
        } else if (part != nullptr) {
            LodSetRelease(part->set);  // the buffer holds nothing usable: the next bind reads again
            part->bound = false;
            part->item = kNoSkivorItem;
        }
        if (row.callback != nullptr)
            row.callback(row.argument);
    }
}

void SkivorPartReset(uint32_t figure, SkivorPartKind kind)
{
    FigurePart* part = FigureOf(kind, figure);
    if (part == nullptr)
        return;
    LodSetRelease(part->set);
    part->bound = false;
    part->item = kNoSkivorItem;
}

void SkivorPartBatchInsert(SkivorPartKind kind, uint32_t figure, uint16_t item)
{
    FigurePart* part = FigureOf(kind, figure);
    if (part == nullptr || item == kNoSkivorItem)
        return;
    std::vector<std::pair<uint16_t, uint32_t>>& batch = RowOf(kind).batch;
    const auto at = std::ranges::upper_bound(batch, item, {}, &std::pair<uint16_t, uint32_t>::first);
    batch.insert(at, {item, figure});
    part->item = item;
    part->batched = true;
}

void SkivorPartBatchAddHair(uint32_t figure, uint16_t item)
{
    SkivorPartBatchInsert(SkivorPartKind::Hair, figure, item);
}

uint32_t SkivorPartBatchRead()
{
    uint32_t reads = 0;
    for (size_t kind = 0; kind < kSkivorPartKinds; ++kind) {
        PartRow& row = Rows().rows[kind];
        const FigurePart* source = nullptr;
        uint16_t sourceItem = kNoSkivorItem;
        for (const auto& [item, figure] : row.batch) {
            FigurePart& part = row.figures[figure];
            if (source != nullptr && item == sourceItem) {
                std::copy_n(source->buffer.begin(), source->filled, part.buffer.begin());
                part.filled = source->filled;
                continue;
            }
            ++reads;
            if (ReadInto(static_cast<SkivorPartKind>(kind), part, item) != PartReadResult::Ok) {
                part.batched = false;  // nothing placed: its next bind reads, and fails, on its own
                part.item = kNoSkivorItem;
                source = nullptr;
                continue;
            }
            source = &part;
            sourceItem = item;
        }
        row.batch.clear();
    }
    return reads;
}

}  // namespace render

namespace render {
namespace {

constexpr std::string_view kOnePass = "OnePass";
constexpr std::string_view kOnePassTx = "OnePassTX";
constexpr std::string_view kTwoPass = "TwoPass";
constexpr std::string_view kEnvMapPass = "offskivorenvmap";
constexpr std::string_view kEnvMap = "ENVMAP";
constexpr std::string_view kNullTexture = "DMNullTex";

constexpr SkivorMaterialBinding One(std::string_view material, std::string_view slot)
{
    return {material, kOnePass, {slot, {}}, 1};
}
constexpr SkivorMaterialBinding Two(std::string_view material, std::string_view slot)
{
    return {material, kTwoPass, {slot, kNullTexture}, 2};
}
constexpr SkivorMaterialBinding Env(std::string_view material, std::string_view slot)
{
    return {material, kEnvMapPass, {slot, kEnvMap}, 2};
}
constexpr SkivorMaterialBinding Tx(std::string_view material, std::string_view slot)
{
    return {material, kOnePassTx, {slot, {}}, 1};
}

constexpr SkivorMaterialTableT kSidelineTable = {{
    One("face", "FACE"),
    Tx("eye_Rt", "EYE"),
    Tx("eye_Left", "EYE"),
    One("facialHair", "FACIALHAIR"),
    One("eyebrows", "EYEBROWS"),
    One("hair", "HAIR"),
    One("headset", "HEADSET"),
    One("hat", "HAT"),
    One("glasses", "GLASSES"),
    One("hand_Left", "HAND"),
    One("hand_Rt", "HAND"),
    One("arm_Rt", "ARM"),
    One("arm_Left", "ARM"),
    One("ankleShoe_Rt", "ANKLESHOE"),
    One("ankleShoe_Left", "ANKLESHOE"),
    One("shorts", "SHORTS"),
    One("leg_Rt", "LEG"),
    One("leg_Left", "LEG"),
    One("sleeve_Rt", "SLEEVE"),
    Two("shirt", "SHIRT"),
    One("sleeve_Left", "SLEEVE"),
    Two("jacket", "JACKET"),
    One("pants", "PANTS"),
    One("decal", "DECAL"),
    One("decal2", "DECAL2"),
    One("decal3", "DECAL3"),
    One("shadow", "SHADOW"),
}};

constexpr SkivorMaterialTableT kOfficeTable = {{
    Env("face", "FACE"),
    Tx("eye_Rt", "EYE"),
    Tx("eye_Left", "EYE"),
    Env("facialHair", "FACIALHAIR"),
    Env("eyebrows", "EYEBROWS"),
    Env("hair", "HAIR"),
    Env("headset", "HEADSET"),
    Env("hat", "HAT"),
    Env("glasses", "GLASSES"),
    Env("hand_Left", "HAND"),
    Env("hand_Rt", "HAND"),
    Env("arm_Rt", "ARM"),
    Env("arm_Left", "ARM"),
    Env("ankleShoe_Rt", "ANKLESHOE"),
    Env("ankleShoe_Left", "ANKLESHOE"),
    Env("shorts", "SHORTS"),
    Env("leg_Rt", "LEG"),
    Env("leg_Left", "LEG"),
    Env("sleeve_Rt", "SLEEVE"),
    Env("shirt", "SHIRT"),
    Env("sleeve_Left", "SLEEVE"),
    Env("jacket", "JACKET"),
    Env("pants", "PANTS"),
    Env("decal", "DECAL"),
    Env("decal2", "DECAL2"),
    Env("decal3", "DECAL3"),
    One("shadow", "SHADOW"),
}};

/// A set of one level over one model image.
struct SharedModel {
    std::array<LodEntry, 2> entries;
    LodSet set;
    bool loaded = false;
};

struct SharedState {
    SkivorScene table = SkivorScene::Sideline;
    const SkeletonChunk* skeleton = nullptr;
    SharedModel body;
    SharedModel baseHead;
    SharedModel whole;
    std::array<SharedModel, kSkivorHands> hands;
    SharedModel onDemand;
    std::vector<std::byte> onDemandBuffer;
    std::atomic<uint8_t> onDemandState{0};
    std::atomic<bool> onDemandOk{false};
    uint16_t onDemandItem = kNoSkivorItem;
    SkivorPartCallback onDemandCallback = nullptr;
    void* onDemandArgument = nullptr;
};
SharedState& Shared()
{
    static SharedState state;
    return state;
}

void Release(SharedModel& model)
{
    LodSetRelease(model.set);
    model.loaded = false;
}

// The shared body and base head are loaded as sets of their own names with these flags, which the sets keep for
// their drawing; the whole model and the hands load as plain models.
constexpr std::string_view kBodySetName = "SKIVOR_BODY";
constexpr std::string_view kBaseHeadSetName = "SKIVOR_BASE_HEAD";
constexpr std::string_view kSkivorModelSetName = "SKIVORMODEL";
constexpr uint32_t kSharedSetFlags = 6;
constexpr uint32_t kModelSetFlags = 0;

/// Loads the item of the shared file as a set of one level; false when it is missing or refused.
bool LoadShared(SharedModel& model, uint16_t item, std::string_view name = kSkivorModelSetName,
                uint32_t flags = kModelSetFlags)
{
    Release(model);
    model.entries = {};
    model.entries[0].threshold = kSkivorSharedThreshold;
    model.entries[0].item = item;
    model.entries[1].item = kLodListEndItem;
    core::ResFileT* file = SkivorModelFile(SkivorPartKind::Hair);
    if (file == nullptr)
        return false;
    (void)LodSetLoad(model.set, model.entries, name, flags, file, Shared().skeleton);
    model.loaded = model.entries[0].hasView;
    return model.loaded;
}

/// Binds the on-demand body from its buffer.
void BindOnDemand()
{
    SharedState& s = Shared();
    Release(s.onDemand);
    s.onDemand.entries = {};
    s.onDemand.entries[0].threshold = kSkivorSharedThreshold;
    s.onDemand.entries[0].item = s.onDemandItem;
    s.onDemand.entries[1].item = kLodListEndItem;
    std::array<std::vector<std::byte>, 1> image{s.onDemandBuffer};
    (void)LodSetLoadFrom(s.onDemand.set, s.onDemand.entries, kSkivorModelSetName, kModelSetFlags,
                         SkivorModelFile(SkivorPartKind::Hair), s.skeleton, image, false);
    s.onDemand.loaded = s.onDemand.entries[0].hasView;
}

void ServiceOnDemand()
{
    SharedState& s = Shared();
    if (s.onDemandState != kRequestArrived)
        return;
    s.onDemandState = kRequestIdle;
    if (s.onDemandOk)
        BindOnDemand();
    else
        SkivorBodyFree();
    if (s.onDemandCallback != nullptr)
        s.onDemandCallback(s.onDemandArgument);
}

const LodSet* Loaded(const SharedModel& model)
{
    return model.loaded ? &model.set : nullptr;
}

}  // namespace

void SkivorMaterialTableSelect(SkivorScene scene)
{
    Shared().table = scene;
}

const SkivorMaterialTableT& SkivorMaterialTable(SkivorScene scene)
{
    return scene == SkivorScene::Office ? kOfficeTable : kSidelineTable;
}

SkivorScene SkivorMaterialTableCurrent()
{
    return Shared().table;
}

const SkivorMaterialBinding* SkivorMaterialBindingFor(std::string_view material)
{
    for (const SkivorMaterialBinding& row : SkivorMaterialTable(Shared().table)) {
        if (row.material == material)
            return &row;
    }
    return nullptr;
}

bool SkivorModelFilesLoad(const SkeletonChunk* skeleton)
{
    SharedState& s = Shared();
    s.skeleton = skeleton;
    if (!SkivorModelFilesOpen())
        return false;
    const SkivorScene previous = s.table;
    SkivorMaterialTableSelect(SkivorScene::Sideline);
    const bool body = LoadShared(s.body, kSkivorBodyItem, kBodySetName, kSharedSetFlags);
    const bool head = LoadShared(s.baseHead, kSkivorBaseHeadItem, kBaseHeadSetName, kSharedSetFlags);
    // Without a hand model a figure keeps its body's own hands: the hands are not needed to draw him.
    for (size_t hand = 0; hand < kSkivorHands; ++hand) {
        const int32_t item = core::ResFindItem(SkivorModelFile(SkivorPartKind::Hair), kSkivorHandNames[hand]);
        if (item > 0 && item < kNoSkivorItem)
            (void)LoadShared(s.hands[hand], static_cast<uint16_t>(item));
        else
            Release(s.hands[hand]);
    }
    SkivorMaterialTableSelect(previous);
    return body && head;
}

const LodSet* SkivorHandSet(SkivorHand hand)
{
    return Loaded(Shared().hands[static_cast<size_t>(hand)]);
}

void SkivorModelFilesUnload()
{
    SharedState& s = Shared();
    (void)core::ResWaitIdle(core::ResWaitMode::Wait);
    s.onDemandState = kRequestIdle;
    SkivorBodyFree();  // it may share the base head
    Release(s.body);
    Release(s.baseHead);
    for (SharedModel& hand : s.hands)
        Release(hand);
    SkivorWholeModelFree();
    SkivorModelFilesClose();
}

bool SkivorWholeModelLoad()
{
    return LoadShared(Shared().whole, kSkivorWholeModelItem);
}

void SkivorWholeModelFree()
{
    Release(Shared().whole);
}

PartReadResult SkivorBodyLoad(uint16_t item)
{
    SharedState& s = Shared();
    if (s.onDemandState != kRequestIdle) {
        (void)core::ResWaitIdle(core::ResWaitMode::Wait);
        ServiceOnDemand();
    }
    if (item == kNoSkivorItem) {
        SkivorBodyFree();
        return PartReadResult::Ok;
    }
    core::ResFileT* file = SkivorModelFile(SkivorPartKind::Hair);
    if (file == nullptr)
        return PartReadResult::NoFile;
    const uint32_t size = item < core::ResItemCount(file) ? core::ResGetItemSize(file, item) : 0;
    if (size == 0)
        return PartReadResult::NoItem;
    std::vector<std::byte> buffer(size);
    if (core::ResReadItem(file, item, buffer) != core::ErrorCode::Ok)
        return PartReadResult::ReadFailed;
    s.onDemandBuffer = std::move(buffer);
    s.onDemandItem = item;
    BindOnDemand();
    return s.onDemand.loaded ? PartReadResult::Ok : PartReadResult::NoItem;
}

PartReadResult SkivorBodyLoadAsync(uint16_t item, void* argument, SkivorPartCallback callback)
{
    SharedState& s = Shared();
    if (s.onDemandState != kRequestIdle) {
        (void)core::ResWaitIdle(core::ResWaitMode::Wait);
        ServiceOnDemand();
    }
    s.onDemandCallback = callback;
    s.onDemandArgument = argument;
    core::ResFileT* file = SkivorModelFile(SkivorPartKind::Hair);
    const uint32_t size = file != nullptr && item != kNoSkivorItem && item < core::ResItemCount(file)
                              ? core::ResGetItemSize(file, item)
                              : 0;
    if (size == 0) {
        if (item == kNoSkivorItem)
            s.onDemandItem = kNoSkivorItem;
        if (callback != nullptr)
            callback(argument);
        return item == kNoSkivorItem ? PartReadResult::Ok : PartReadResult::NoItem;
    }
    s.onDemandBuffer.assign(size, std::byte{0});
    s.onDemandItem = item;
    s.onDemandOk = false;
    s.onDemandState = kRequestLoading;
    const std::byte* started =
        core::ResLoadItemAsyncCopy(file, item, s.onDemandBuffer, kSkivorReadPriority,
                                   [](core::ResFileT*, uint32_t, std::byte*, core::ErrorCode status) {
                                       Shared().onDemandOk = status == core::ErrorCode::Ok;
                                       Shared().onDemandState = kRequestArrived;
                                   });
    if (started == nullptr && s.onDemandState == kRequestLoading) {
        s.onDemandOk = false;
        s.onDemandState = kRequestArrived;
    }
    return PartReadResult::Ok;
}

void SkivorBodyShareBaseHead()
{
    SharedState& s = Shared();
    if (s.onDemandState != kRequestIdle) {
        (void)core::ResWaitIdle(core::ResWaitMode::Wait);
        ServiceOnDemand();
    }
    SkivorBodyFree();
    if (!s.baseHead.loaded)
        return;
    s.onDemand.entries = {};
    LodEntry& entry = s.onDemand.entries[0];
    entry.threshold = kSkivorSharedThreshold;
    entry.item = kSkivorBaseHeadItem;
    entry.view = s.baseHead.entries[0].view;
    entry.viewImage = s.baseHead.entries[0].viewImage;
    entry.hasView = true;
    s.onDemand.entries[1].item = kLodListEndItem;
    // No file: releasing the shared set must never give the base head's item back to it.
    s.onDemand.set = LodSet{};
    s.onDemand.set.name = kSkivorModelSetName;
    s.onDemand.set.count = 1;
    s.onDemand.set.entries = s.onDemand.entries;
    s.onDemand.loaded = true;
    s.onDemandItem = kSkivorBaseHeadItem;
}

void SkivorBodyFree()
{
    SharedState& s = Shared();
    Release(s.onDemand);
    s.onDemandBuffer.clear();
    s.onDemandItem = kNoSkivorItem;
}

const LodSet* SkivorModelSet(SkivorModelKind kind, uint32_t figure)
{
    const SharedState& s = Shared();
    switch (kind) {
    case SkivorModelKind::Body:
        return Loaded(s.body);
    case SkivorModelKind::OnDemandBody:
        return Loaded(s.onDemand);
    case SkivorModelKind::BaseHead:
        return Loaded(s.baseHead);
    case SkivorModelKind::WholeModel:
        return Loaded(s.whole);
    case SkivorModelKind::Hair:
        return SkivorPartSet(SkivorPartKind::Hair, figure);
    case SkivorModelKind::Headset:
        return SkivorPartSet(SkivorPartKind::Headset, figure);
    case SkivorModelKind::Glasses:
        return SkivorPartSet(SkivorPartKind::Glasses, figure);
    case SkivorModelKind::Hat:
        return SkivorPartSet(SkivorPartKind::Hat, figure);
    }
    return nullptr;
}

uint16_t SkivorModelItem(SkivorModelKind kind, uint32_t figure, uint32_t row)
{
    const LodSet* set = SkivorModelSet(kind, figure);
    if (set == nullptr || row >= set->count)
        return kNoSkivorItem;
    return static_cast<uint16_t>(set->entries[row].item);
}

uint32_t SkivorPartSetsLoadAll(std::span<SkivorPartDisplay> displays, const LodSet& set, uint32_t count,
                               std::span<const uint32_t> kinds)
{
    const auto made = static_cast<uint32_t>(std::min<size_t>({count, displays.size(), set.count}));
    for (uint32_t i = 0; i < made; ++i) {
        SkivorPartDisplay& display = displays[i];
        PartDrawInit(display.record);
        PartDrawSetView(display.record, LodEntryAt(set, i));
        display.kind = i < kinds.size() ? kinds[i] : kSkivorPartDisplayKind;
    }
    return made;
}

void SkivorPartSetsFreeAll(std::span<SkivorPartDisplay> displays, uint32_t count)
{
    for (size_t i = 0; i < count && i < displays.size(); ++i)
        displays[i] = SkivorPartDisplay{};
}

void SkivorPartMaterialBind(MaterialLayer layer, MaterialList& materials, SkivorPartDisplay& display,
                            const ModelPart* source, int32_t paletteN, size_t slot)
{
    MaterialBindLayer(materials, slot, layer, source, source, paletteN);
    display.record.materials = &materials;
    display.record.flags[0] |= kPartDrawNewView;
    display.record.flags[1] |= kPartDrawNewView;
    display.record.swap.dirty.fill(~uint32_t{0});
}

}  // namespace render
