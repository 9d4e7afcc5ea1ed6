/*
 * Reads a room's named locators from its object set and decides, by locator name, which model and
 * render settings dress each of them. DynObjsLoad parses the dressing documents into one module
 * state; DynObjsChoose then picks an operation for a name, and DynObjsCreate makes the object from
 * it, sharing a loaded model where it can. Scene lists are filled separately, with entries that
 * start without an object. The model file is borrowed and not closed here, so it must stay open
 * for as long as DynObjsCreate may load from it.
 */
#include "office/rooms/scene_data.h"

#include "core/markup/tag_scanner.h"
#include "core/random/random_streams.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace office {
namespace {

constexpr size_t kAttributeText = 16;  // 15 characters and the terminator
constexpr size_t kResourceText = 30;   // 29 characters and the terminator
constexpr int32_t kHighestEventDraw = 7;
constexpr uint32_t kLocatorNameOffset = 24;
constexpr uint32_t kLocatorHeadingOffset = 16;

// The `loaded` flag is kept apart from the list, so that a file without documents still counts as
// loaded.
struct DynObjsState {
    core::ResFileT* models = nullptr;
    std::vector<DynDocument> documents;
    bool loaded = false;
};
DynObjsState dyn;

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Attribute(const char* element, std::string_view name, size_t room)
{
    std::vector<char> text(room, '\0');
    if (core::MarkupAttrText(element, name, text, nullptr) < 0)
        return {};
    return std::string(text.data());
}

// The render attributes of an "op"; false when its model cannot be found.
bool ReadRender(const char* element, const ModelLookup& lookup, DynOperation& op)
{
    std::string resource = Attribute(element, "resource", kResourceText);
    // The text before the first space names the model; without a space, find gives npos and the
    // whole text stays.
    resource = resource.substr(0, resource.find(' '));
    if (resource.empty())
        return false;
    op.resource = lookup(resource);
    if (op.resource < 0)
        return false;
    op.renderOrder = static_cast<uint8_t>(core::MarkupAttrInt(element, "renderorder", 0));
    struct FlagRow {
        std::string_view attribute;
        std::string_view value;
        uint32_t flags;
    };
    // Matching rows add up. kRenderIsLightmap already contains the alpha and no-z-write bits (0xA
    // = 0x8 + 0x2), so a lightmap needs neither attribute.
    static constexpr FlagRow kFlags[] = {
        {"alpha", "on", kRenderAlpha},
        {"islightmap", "true", kRenderIsLightmap},
        {"usinglightmap", "false", kRenderNoLightmap},
        {"highlight", "true", kRenderHighlight},
        {"zwrite", "off", kRenderNoZWrite},
    };
    for (const FlagRow& row : kFlags)
        if (EqualNoCase(Attribute(element, row.attribute, kAttributeText), row.value))
            op.flags |= row.flags;
    return true;
}

DynEventKind EventKindOf(std::string_view value)
{
    struct Row {
        std::string_view name;
        DynEventKind kind;
    };
    static constexpr Row kEvents[] = {{"gameday", DynEventKind::GameDay},
                                      {"practice", DynEventKind::Practice},
                                      {"aftergame", DynEventKind::AfterGame}};
    for (const Row& row : kEvents)
        if (EqualNoCase(value, row.name))
            return row.kind;
    // An unknown or missing value becomes Default, which EventMatches accepts without a draw.
    return DynEventKind::Default;
}

DynOperation ReadOperation(const char* element, DynDocument& document, const ModelLookup& lookup)
{
    DynOperation op;
    const std::string type = Attribute(element, "type", kAttributeText);
    const std::string value = Attribute(element, "value", kAttributeText);
    // Locator and render-bin operations change the document and return with type None, so
    // DynDocumentChoose passes over them although they stay in the list.
    if (EqualNoCase(type, "locatorname")) {
        document.locator = value;
        return op;
    }
    if (EqualNoCase(type, "renderbin")) {
        if (EqualNoCase(value, "dynamic"))
            document.kind = SceneObjectKind::Dynamic;
        else if (EqualNoCase(value, "static"))
            document.kind = SceneObjectKind::Static;
        return op;
    }
    struct TypeRow {
        std::string_view name;
        DynOpType type;
    };
    static constexpr TypeRow kTypes[] = {{"default", DynOpType::Default},
                                         {"lightmap", DynOpType::Lightmap},
                                         {"event", DynOpType::Event},
                                         {"random", DynOpType::Random}};
    for (const TypeRow& row : kTypes) {
        if (!EqualNoCase(type, row.name))
            continue;
        // The type is set only once the model is found, so an operation without a usable model
        // cannot be chosen.
        if (ReadRender(element, lookup, op)) {
            op.type = row.type;
            if (row.type == DynOpType::Event)
                op.event = EventKindOf(value);
        }
    }
    return op;
}

bool EventMatches(const DynOperation& op)
{
    if (op.event == DynEventKind::Default)
        return true;
    // A named event matches by chance, when a draw between 0 and 7 equals its number, such as 2
    // for Practice. Each test takes a number from the game's stream, so testing more or less often
    // shifts later draws.
    return static_cast<int32_t>(op.event) == core::RandomBetween(core::RandomStream::Game, 0, kHighestEventDraw);
}

}  // namespace

DynDocument DynDocumentParse(std::string_view text, const ModelLookup& lookup)
{
    const std::string owned(text);  // the scanner reads a zero-terminated text
    DynDocument document;
    for (const char* op = core::MarkupFindPath(owned.c_str(), "xmlobjs.operations.op"); op != nullptr;
         op = core::MarkupNextSame(op)) {
        // Set before the operation is read, so that a render-bin operation can still replace it. A
        // document with no operation at all stays None.
        if (document.kind == SceneObjectKind::None)
            document.kind = SceneObjectKind::Static;
        document.operations.push_back(ReadOperation(op, document, lookup));
    }
    if (document.locator.size() > kLocatorNameLength)
        document.locator.resize(kLocatorNameLength);
    return document;
}

std::optional<DynOperation> DynDocumentChoose(const DynDocument& document)
{
    // Counted beforehand, because each draw below ranges over all random operations, wherever in
    // the list it happens.
    const auto randoms =
        static_cast<int32_t>(std::ranges::count(document.operations, DynOpType::Random, &DynOperation::type));
    std::optional<DynOperation> candidate;
    for (const DynOperation& op : document.operations) {
        // Ends the search at once, though a random operation earlier in the list may already have
        // returned.
        if (op.type == DynOpType::Lightmap)
            return op;
        if (op.type == DynOpType::Default)
            candidate = op;
        else if (op.type == DynOpType::Event && EventMatches(op))
            candidate = op;
        else if (op.type == DynOpType::Random) {
            // With two random operations, a draw of 0 takes the first, 1 the second, and 2 keeps
            // the candidate and moves on. The one taken need not be the one being visited, and
            // each random operation reached draws again.
            const int32_t draw = core::RandomBetween(core::RandomStream::Game, 0, randoms);
            if (draw < randoms) {
                int32_t seen = 0;
                for (const DynOperation& other : document.operations)
                    if (other.type == DynOpType::Random && seen++ == draw)
                        return other;
            }
        }
    }
    return candidate;
}

bool DynObjsLoad(core::ResFileT* models, core::ResFileT* documents)
{
    // The old documents go first and the new ones are installed only after every item is read, so
    // a failure leaves nothing loaded rather than a partial set.
    DynObjsFree();
    if (models == nullptr || documents == nullptr)
        return false;
    const ModelLookup lookup = [models](std::string_view name) { return core::ResFindItem(models, name); };
    std::vector<DynDocument> read;
    const uint32_t count = core::ResItemCount(documents);
    for (uint32_t item = 0; item < count; ++item) {
        std::string text(core::ResGetItemSize(documents, item), '\0');
        if (core::ResReadItem(documents, item, std::as_writable_bytes(std::span(text))) != core::ErrorCode::Ok)
            return false;
        read.push_back(DynDocumentParse(text, lookup));
    }
    DynObjsSet(models, std::move(read));
    return true;
}

void DynObjsSet(core::ResFileT* models, std::vector<DynDocument> documents)
{
    dyn.models = models;
    dyn.documents = std::move(documents);
    dyn.loaded = true;
}

void DynObjsFree()
{
    dyn = DynObjsState{};
}

bool DynObjsLoaded()
{
    return dyn.loaded;
}

std::optional<DynOperation> DynObjsChoose(std::string_view locator)
{
    for (const DynDocument& document : dyn.documents) {
        if (!LocatorNameEquals(document.locator, locator))
            continue;
        // A document that yields nothing lets a later one for the same locator try. The kind is
        // filled in here because parsing leaves it None in the operation.
        if (std::optional<DynOperation> op = DynDocumentChoose(document)) {
            op->kind = document.kind;
            return op;
        }
    }
    return std::nullopt;
}

bool LocatorNameEquals(std::string_view a, std::string_view b)
{
    // Characters past the fifteenth are ignored, so longer names that differ only there are the
    // same locator.
    return EqualNoCase(a.substr(0, kLocatorNameLength), b.substr(0, kLocatorNameLength));
}

int32_t DegreesToBinaryAngle(float degrees)
{
    // A heading comes from a data file: whole turns are taken off first, so that no stored value (however large,
    // or not a number at all) is converted outside the range of the integer.
    constexpr float kDegreesPerTurn = 360.0f;
    if (!std::isfinite(degrees))
        return 0;
    // The remainder keeps its sign, and the mask turns a negative angle into its positive equal:
    // -90 gives -0x400000, masked to 0xC00000, while 450 is first reduced to 90 and gives
    // 0x400000.
    return static_cast<int32_t>(std::fmod(degrees, kDegreesPerTurn) * kBinaryAnglePerDegree) & kBinaryAngleMask;
}

bool SceneListFromImage(SceneList& out, const render::ModelImage& image, uint32_t extra)
{
    out.clear();
    const render::ChunkEntry* chunk = render::FindChunk(image, render::ChunkTag("Loca"));
    if (chunk == nullptr)
        return false;
    const std::span<const std::byte> bytes = image.Bytes();
    // Offset and count come from the file, so the sums use 64 bits, where a huge count times 40
    // cannot wrap round and pass the test.
    auto inside = [&](uint64_t at, uint64_t length) { return at + length <= bytes.size(); };
    uint32_t count = 0;
    if (!inside(chunk->offset, 4))
        return false;
    std::memcpy(&count, bytes.data() + chunk->offset, 4);
    const uint64_t first = uint64_t{chunk->offset} + 4;
    if (!inside(first, uint64_t{count} * kLocatorRecordBytes))
        return false;
    out.resize(size_t{count} + extra);
    for (uint32_t i = 0; i < count; ++i) {
        // A record holds three position floats at 0, the heading at 16 and the name at 24. The
        // numbers are copied bytewise because a record need not be aligned for a float.
        const std::byte* record = bytes.data() + first + uint64_t{i} * kLocatorRecordBytes;
        std::array<float, 3> stored{};
        float degrees = 0;
        std::memcpy(stored.data(), record, sizeof stored);
        std::memcpy(&degrees, record + kLocatorHeadingOffset, sizeof degrees);
        SceneEntry& entry = out[i];
        // The file's upward axis is its second; the game's is its third.
        entry.position = {stored[0], -stored[2], stored[1]};
        entry.heading = DegreesToBinaryAngle(degrees);
        const char* name = reinterpret_cast<const char*>(record + kLocatorNameOffset);
        // The bounded length copes with a name that fills all fifteen characters without a
        // terminator.
        entry.name.assign(name, strnlen(name, kLocatorNameLength));
    }
    return true;
}

bool OfficeBuildSceneList(SceneList& out, core::ResFileT* models, uint32_t item, uint32_t extra)
{
    out.clear();
    if (models == nullptr)
        return false;
    const std::unique_ptr<render::ModelImage> image = render::LoadModelImage(models, item);
    const bool built = image != nullptr && SceneListFromImage(out, *image, extra);
    // The entries hold copies, so the image is no longer needed once the list is built, whether or
    // not that succeeded.
    if (image != nullptr)
        render::ReleaseModelImage(models, item);
    return built;
}

SceneEntry* OfficeFindEntry(SceneList& list, std::string_view name)
{
    // The result points into the list: sorting can put another entry in that slot and resizing can
    // leave the pointer dangling, so look the name up again after either.
    for (SceneEntry& entry : list)
        if (LocatorNameEquals(entry.name, name))
            return &entry;
    return nullptr;
}

void SceneListSort(SceneList& list)
{
    // The comparison is strict, so equal orders are never swapped. An entry without an object
    // moves ahead of one with an object: orders 5, none, 2 become none, 2, 5.
    auto outOfOrder = [](const SceneEntry& left, const SceneEntry& right) {
        if (left.object == nullptr)
            return false;
        return right.object == nullptr || right.object->renderOrder < left.object->renderOrder;
    };
    for (size_t pass = 0; pass + 1 < list.size(); ++pass) {
        bool swapped = false;
        // Each pass carries the highest remaining order to the end, so the last `pass` slots are
        // settled and left out.
        for (size_t i = 0; i + 1 < list.size() - pass; ++i) {
            if (outOfOrder(list[i], list[i + 1])) {
                std::swap(list[i], list[i + 1]);
                swapped = true;
            }
        }
        if (!swapped)
            return;
    }
}

std::unique_ptr<OfficeSceneObject> DynObjsCreate(const DynOperation& operation, const SceneListVisit& findShared)
{
    auto object = std::make_unique<OfficeSceneObject>();
    object->resource = operation.resource;
    // DynObjsChoose must have set the kind; an operation straight from DynDocumentChoose still
    // carries None.
    object->kind = operation.kind;
    object->flags = operation.flags;
    object->renderOrder = operation.renderOrder;
    // Tried before the model file, so sharing works even when no file is set. The shared pointer
    // keeps the model alive until the last object using it is gone.
    if (const OfficeSceneObject* shared = findShared ? findShared(operation.resource) : nullptr) {
        object->model = shared->model;
        return object;
    }
    if (dyn.models == nullptr || operation.resource < 0)
        return nullptr;
    const auto item = static_cast<uint32_t>(operation.resource);
    std::unique_ptr<render::ModelImage> model = render::LoadModelImage(dyn.models, item);
    if (model == nullptr)
        return nullptr;
    render::ReleaseModelImage(dyn.models, item);  // the image keeps its own copy of the bytes
    object->model = std::move(model);
    return object;
}

}  // namespace office
