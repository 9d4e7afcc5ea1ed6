/*
 * Loads, recolours and attaches the textures of a group of figures, each a row of slots in one
 * static state. An item goes from one of two resource files into the slot's own memory, or, for
 * the shared slots, into one common image plus a palette per figure; there it gets its colour row
 * and then becomes a texture pack. The order is build, place, create, then changes, then release
 * and free. Changes only mark slots as needed; a bulk load reads them at once, or the service call
 * streams them one at a time. The streaming completion just records its buffer under a lock, and
 * the step installs it.
 */
#include "render/figures/skivor_textures.h"

#include "anim/stream_pool.h"
#include "core/image/memory_image.h"
#include "core/resource/resource_file.h"
#include "render/figures/dyn_clut.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace render {

namespace {

enum class TextureFile : uint8_t { Body, Face };

// The entry is the name that the slot's texture set is looked up by; the item is a number within
// the slot's own file, so the same number in the other file is another texture.
struct SlotRow {
    const char* entry;
    int32_t defaultItem;
    bool keptForHeads;
};

// The row's position is the slot number. Slots below kSkivorSharedSlots are shared, those above
// kLastBodyTextureSlot come from the face file, and the skin and eye constants below count rows
// too, so the order must not change on its own.
constexpr std::array<SlotRow, kSkivorTextureSlots> kSlots{{
    {"HAND", 84, true},
    {"ARM", 81, true},
    {"LEG", 82, true},
    {"ANKLESHOE", 83, true},
    {"EYE", 85, true},
    {"SHORTS", 51, false},
    {"SLEEVE", 62, false},
    {"SHIRT", 57, false},
    {"JACKET", 6, false},
    {"PANTS", 15, false},
    {"DECAL3", 124, false},
    {"DECAL", 97, true},
    {"HAT", 73, true},
    {"FACE", kDefaultFaceItem, true},
    {"HAIR", kDefaultHairItem, true},
    {"EYEBROWS", kDefaultEyebrowItem, true},
}};

/// Slot sizes are cut to this grain and one grain is added.
constexpr uint32_t kSizeGrain = 32;
constexpr uint32_t kStreamPriority = 100;
constexpr uint8_t kSkinColourNumber = 17;
constexpr uint8_t kEyeColourNumber = 18;
constexpr size_t kEyeOutfitEntry = 4;
// The first three rows of kSlots, HAND, ARM and LEG, take the skin tone; EYE is row 4.
constexpr size_t kSkinSlots = 3;
constexpr uint32_t kEyeSlot = 4;
constexpr size_t kNameRoom = 32;

enum class Extra : uint8_t { Headset, Decal2, Glasses, EnvMap, WetTorso };
constexpr size_t kExtraCount = 5;
struct ExtraRow {
    const char* entry;
    int32_t item;  ///< the environment map's is given at build
};
constexpr std::array<ExtraRow, kExtraCount> kExtras{{
    {"HEADSET", 86},
    {"DECAL2", 123},
    {"GLASSES", 80},
    {"ENVMAP", kNoSlotItem},
    {"WETTORSO", 160},
}};

// The entry points into the image once attached, so it is released before the image is cleared.
struct ExtraSet {
    std::array<TextureSetEntry, 2> entries{};  ///< the entry and the end mark
    std::vector<std::byte> image;
    bool loaded = false;
};

// One group of figures at a time. Sets hold the full figures first and the head characters after
// them.
struct State {
    bool built = false;
    uint32_t figures = 0;
    uint32_t heads = 0;
    int32_t envMapItem = kNoSlotItem;
    uint32_t serial = 0;
    // 0 or 1, since the stream pool has a single buffer.
    uint32_t inFlight = 0;
    // The largest slot capacity: the size of the scratch buffers and of the stream buffer.
    uint32_t largest = 0;
    std::array<uint32_t, kSkivorTextureSlots> capacity{};
    std::vector<SkivorTextureSet> sets;
    // One block for the per-figure slots of all sets. The sets hold spans into it, so it must not
    // be resized while they are in use.
    std::vector<std::byte> figureMemory;
    std::array<std::vector<std::byte>, kSkivorSharedSlots> sharedImages;
    std::array<core::ResFileT*, 2> files{};
    int32_t pool = -1;
    bool created = false;  ///< the slots' texture packs are attached
    std::array<ExtraSet, kExtraCount> extras;
    bool match = false;
    bool glassesTinted = false;
    std::mutex arrivals;  // the streaming completion writes a slot's data from the loader
    SkivorTexturesDoneHook doneHook = nullptr;
};
State s;

uint32_t Total()
{
    return s.figures + s.heads;
}
bool Shared(uint32_t slot)
{
    return slot < kSkivorSharedSlots;
}
// A full figure has all slots; a head character has no SHORTS, SLEEVE, SHIRT, JACKET, PANTS or
// DECAL3.
bool Kept(const SkivorTextureSet& set, uint32_t slot)
{
    return set.kind == SkivorTextureKind::Figure || kSlots[slot].keptForHeads;
}
core::ResFileT* FileOf(uint32_t slot)
{
    return s.files[static_cast<size_t>(slot > kLastBodyTextureSlot ? TextureFile::Face : TextureFile::Body)];
}
// A size of 100 gives 96 + 32 = 128, and so does 96. The result is always above the size, so the
// measured item fits, and it is never 0, which lets SizeSlots take 0 as "not measured yet".
uint32_t Rounded(uint32_t size)
{
    return size / kSizeGrain * kSizeGrain + kSizeGrain;
}

// Null for a figure or slot out of range; the public calls rely on this as their range check.
SkivorSlotState* SlotOf(uint32_t figure, uint32_t slot)
{
    if (figure >= s.sets.size() || slot >= kSkivorTextureSlots)
        return nullptr;
    return &s.sets[figure].slots[slot];
}

/// Where the palette of an image's first texture lies, as an offset and length into the image.
std::optional<std::pair<size_t, size_t>> PaletteRange(std::span<std::byte> image)
{
    const auto opened = core::MemoryImage::Open(core::ByteView(image));
    if (!opened)
        return std::nullopt;
    const auto texture = opened->Texture(0);
    if (!texture || !texture->hasPalette)
        return std::nullopt;
    const auto palette = opened->Palette(texture->paletteIndex);
    if (!palette)
        return std::nullopt;
    const std::span<const std::byte> bytes = palette->data.Bytes();
    return std::pair{static_cast<size_t>(bytes.data() - image.data()), bytes.size()};
}

// Empty when the image does not open, has no texture or has no palette; callers take that as
// nothing to colour.
std::span<std::byte> PaletteIn(std::span<std::byte> image)
{
    const auto range = PaletteRange(image);
    return range ? image.subspan(range->first, range->second) : std::span<std::byte>{};
}

// Applies the slot's colour row, with the figure's colours, to the palette in place. A shared slot
// changes only the figure's own copy, so the other figures keep theirs.
void Recolour(SkivorTextureSet& set, uint32_t slot)
{
    const int32_t row = set.slots[slot].colourRow;
    if (row == kNoColourRow)
        return;
    const std::span<std::byte> palette =
        Shared(slot) ? std::span<std::byte>(set.sharedPalettes[slot]) : PaletteIn(set.memory[slot]);
    if (palette.empty())
        return;
    ClutSelection selection{};
    std::copy(set.colours.begin(), set.colours.end(), selection.begin());
    const ClutPalette target{kClutLayoutBgra, 0, std::span(reinterpret_cast<uint8_t*>(palette.data()), palette.size())};
    (void)DynClutApply(target, row, selection);
}

// Works through the attached part, so it must run before the entry is released; an entry that was
// never attached is passed over.
void ReleaseDeviceCopies(SkivorTextureSet& set, uint32_t slot)
{
    TextureSetEntry& entry = set.textures[slot];
    if (entry.found == nullptr)
        return;
    if (TextureRecord* texture = ModelPartTexture(entry.found))
        TextureAndClutRelease(texture, ModelPartClut(entry.found, 0));
}

/// The slot's texture pack is made again over what the slot holds now: a per-figure slot's memory, or the shared
/// image with the figure's own palette, so that what was installed or recoloured is what draws.
void AttachSlot(SkivorTextureSet& set, uint32_t slot)
{
    ReleaseDeviceCopies(set, slot);
    const std::span<TextureSetEntry> entry(&set.textures[slot], 1);
    TextureSetReleaseEntries(entry);
    // Counts each replacement of a pack, also one that leaves the slot empty.
    ++set.revision;
    if (set.slots[slot].item == kNoSlotItem)
        return;
    if (!Shared(slot)) {
        TextureSetAttachFirst(set.memory[slot], entry);
        return;
    }
    // The common image is copied first, because the figure's palette is written into it and other
    // figures attach from the same image. If the two palettes differ in size, the image keeps its
    // own.
    std::vector<std::byte> image = s.sharedImages[slot];
    const std::span<std::byte> palette = PaletteIn(image);
    if (palette.size() == set.sharedPalettes[slot].size())
        std::ranges::copy(set.sharedPalettes[slot], palette.begin());
    TextureSetAttachFirst(image, entry);
}

/// Installs an image into the slot: per-figure slots copy it into their memory (an image larger than the memory is
/// refused), shared slots take the image's palette into the figure's own copy; then the colour row is applied.
bool Install(SkivorTextureSet& set, uint32_t slot, std::span<const std::byte> image)
{
    // Only the palette is taken: the pixels of a shared slot stay those that ReadShared loaded. An
    // image without a palette leaves the figure's former one.
    if (Shared(slot)) {
        std::vector<std::byte> copy(image.begin(), image.end());
        const std::span<std::byte> palette = PaletteIn(copy);
        if (!palette.empty())
            set.sharedPalettes[slot].assign(palette.begin(), palette.end());
    } else {
        // The memory was sized from the first item of the slot, so a later, larger item is refused
        // here before anything is written.
        if (image.size() > set.memory[slot].size())
            return false;
        std::copy(image.begin(), image.end(), set.memory[slot].begin());
        if (core::RelocateMemoryImage(core::ByteView(set.memory[slot])) != core::ErrorCode::Ok)
            return false;
    }
    Recolour(set, slot);
    // Before creation only the memory changes; SkivorTexturesCreate attaches all slots in one
    // pass.
    if (s.created)
        AttachSlot(set, slot);
    return true;
}

// Ends a load whether or not it worked. The item and colour row stay, so the slot is not read
// again until it is marked or set.
void SettleSlot(SkivorSlotState& state)
{
    state.needed = false;
    state.requested = false;
    state.arrived = false;
    state.data = {};
}

// Runs after a streamed slot ends, and calls the hook only when no slot of the figure is still
// needed.
void ReportIfDone(uint32_t figure)
{
    const auto& slots = s.sets[figure].slots;
    const bool pending =
        std::any_of(slots.begin(), slots.end(), [](const SkivorSlotState& slot) { return slot.needed; });
    if (!pending && s.doneHook)
        s.doneHook(figure);
}

// The client number is the one SkivorTexturesIssue made: figure 3 and slot 12 give 3 * 256 + 12 =
// 780, and 780 splits back into 3 and 12. Nothing is installed here, as this runs on the loader's
// side.
void StreamDone(int32_t pool, std::span<std::byte> buffer, uint32_t client)
{
    // Keeps the one buffer, number 0, until SkivorTexturesStep has installed its data and releases
    // it.
    anim::StreamPoolHold(pool, 0);
    std::lock_guard guard(s.arrivals);
    SkivorSlotState* state = SlotOf(client >> 8, client & 0xFF);
    if (state == nullptr)
        return;
    state->data = buffer;
    state->buffer = 0;
    state->arrived = true;
}

/// The size of the first item met for each kept slot, over every figure.
void SizeSlots()
{
    for (SkivorTextureSet& set : s.sets)
        for (uint32_t slot = 0; slot < kSkivorTextureSlots; ++slot) {
            SkivorSlotState& state = set.slots[slot];
            // A slot already measured by an earlier set is passed over, so one capacity serves the
            // whole group.
            if (state.item == kNoSlotItem || s.capacity[slot] != 0)
                continue;
            s.capacity[slot] = Rounded(core::ResGetItemSize(FileOf(slot), static_cast<uint32_t>(state.item)));
            s.largest = std::max(s.largest, s.capacity[slot]);
        }
}

// Gives each set a piece of the block for every per-figure slot it has. It counts first and hands
// out second, because the block must have its final size before spans are taken. Needs the
// capacities of SizeSlots.
void SplitFigureMemory()
{
    size_t total = 0;
    for (const SkivorTextureSet& set : s.sets)
        for (uint32_t slot = kSkivorSharedSlots; slot < kSkivorTextureSlots; ++slot)
            if (set.slots[slot].item != kNoSlotItem)
                total += s.capacity[slot];
    s.figureMemory.assign(total, std::byte{0});
    size_t at = 0;
    for (SkivorTextureSet& set : s.sets)
        for (uint32_t slot = kSkivorSharedSlots; slot < kSkivorTextureSlots; ++slot) {
            if (set.slots[slot].item == kNoSlotItem)
                continue;
            set.memory[slot] = std::span(s.figureMemory).subspan(at, s.capacity[slot]);
            at += s.capacity[slot];
        }
}

SkivorTextureResult ReadShared()
{
    for (uint32_t slot = 0; slot < kSkivorSharedSlots; ++slot) {
        const int32_t item = s.sets.front().slots[slot].item;
        std::vector<std::byte>& image = s.sharedImages[slot];
        image.assign(s.capacity[slot], std::byte{0});
        // The image has the rounded capacity, but the read gets exactly the item's size; the bytes
        // after it stay zero.
        std::span<std::byte> into(image.data(), core::ResGetItemSize(FileOf(slot), static_cast<uint32_t>(item)));
        if (core::ResReadItem(FileOf(slot), static_cast<uint32_t>(item), into) != core::ErrorCode::Ok)
            return SkivorTextureResult::ReadFailed;
        if (core::RelocateMemoryImage(core::ByteView(std::span(image))) != core::ErrorCode::Ok)
            return SkivorTextureResult::BadImage;
    }
    return SkivorTextureResult::Ok;
}

void CloseFiles()
{
    for (core::ResFileT*& file : s.files) {
        if (file != nullptr)
            (void)core::ResClose(file);
        file = nullptr;
    }
}

/// Reads an item into the buffer, which must hold it; the read's own status is the answer.
bool ReadInto(uint32_t slot, int32_t item, std::vector<std::byte>& buffer, std::span<std::byte>& read)
{
    const uint32_t size = core::ResGetItemSize(FileOf(slot), static_cast<uint32_t>(item));
    if (size > buffer.size())
        return false;
    read = std::span(buffer.data(), size);
    if (core::ResReadItem(FileOf(slot), static_cast<uint32_t>(item), read) != core::ErrorCode::Ok)
        return false;
    return Shared(slot) || core::RelocateMemoryImage(core::ByteView(read)) == core::ErrorCode::Ok;
}

// Joins the prefix and the name's first word. With the 11 letters of "SKIVORFACE_", a word of 20
// gives 31 and fits, while one of 21 gives 32 and yields an empty string, which callers treat as
// not found.
std::string Named(std::string_view format, std::string_view name)
{
    const size_t blank = name.find(' ');
    std::string formed = std::string(format) + std::string(name.substr(0, blank));
    return formed.size() < kNameRoom ? formed : std::string();
}

int32_t ExtraItem(Extra extra)
{
    return extra == Extra::EnvMap ? s.envMapItem : kExtras[static_cast<size_t>(extra)].item;
}

/// Reads one extra texture into an image of its own; an extra that is not wanted is left unloaded.
SkivorTextureResult ReadExtra(Extra extra)
{
    ExtraSet& set = s.extras[static_cast<size_t>(extra)];
    set.entries[0].name = kExtras[static_cast<size_t>(extra)].entry;
    const int32_t item = ExtraItem(extra);
    if (item == kNoSlotItem)
        return SkivorTextureResult::Ok;
    core::ResFileT* file = s.files[static_cast<size_t>(TextureFile::Body)];
    set.image.assign(core::ResGetItemSize(file, static_cast<uint32_t>(item)), std::byte{0});
    if (core::ResReadItem(file, static_cast<uint32_t>(item), set.image) != core::ErrorCode::Ok)
        return SkivorTextureResult::ReadFailed;
    if (core::RelocateMemoryImage(core::ByteView(std::span(set.image))) != core::ErrorCode::Ok)
        return SkivorTextureResult::BadImage;
    set.loaded = true;
    return SkivorTextureResult::Ok;
}

// The wet torso is left out, because SkivorTexturesCreate reads it for a match only.
SkivorTextureResult PlaceExtras()
{
    for (Extra extra : {Extra::Headset, Extra::Decal2, Extra::Glasses, Extra::EnvMap})
        if (const SkivorTextureResult result = ReadExtra(extra); result != SkivorTextureResult::Ok)
            return result;
    return SkivorTextureResult::Ok;
}

void AttachExtra(Extra extra)
{
    ExtraSet& set = s.extras[static_cast<size_t>(extra)];
    if (set.loaded)
        TextureSetAttachFirst(set.image, std::span(set.entries).first(1));
}

void TintPalette(std::span<std::byte> palette, uint8_t tint)
{
    if (palette.empty())
        return;
    DynClutTint({kClutLayoutBgra, 0, std::span(reinterpret_cast<uint8_t*>(palette.data()), palette.size())},
                static_cast<ClutTint>(tint));
}

void FreeExtras()
{
    for (ExtraSet& set : s.extras) {
        TextureSetReleaseEntries(std::span(set.entries).first(1));
        set.image.clear();
        set.loaded = false;
    }
}

}  // namespace

// Opens the files, sizes the slots and reads the shared images. Without both files, or with no
// figure at all, it gives NoFile and can be called again. After a failed shared read the state
// counts as built, so SkivorTexturesFree must come before another build.
SkivorTextureResult SkivorTexturesBuild(uint32_t figures, uint32_t heads, int32_t envMapItem)
{
    if (s.built)
        return SkivorTextureResult::AlreadyBuilt;
    s.figures = figures;
    s.heads = heads;
    s.envMapItem = envMapItem;
    s.serial = 0;
    s.capacity = {};
    s.largest = 0;
    s.sets = std::vector<SkivorTextureSet>(Total());
    for (uint32_t figure = 0; figure < Total(); ++figure) {
        SkivorTextureSet& set = s.sets[figure];
        set.kind = figure < figures ? SkivorTextureKind::Figure : SkivorTextureKind::HeadCharacter;
        for (uint32_t slot = 0; slot < kSkivorTextureSlots; ++slot) {
            set.textures[slot].name = kSlots[slot].entry;
            SkivorSlotState& state = set.slots[slot];
            state = {};
            state.figure = figure;
            state.slot = slot;
            state.item = Kept(set, slot) ? kSlots[slot].defaultItem : kNoSlotItem;
            // Each kept slot starts as needed, so the first bulk load or the service reads it.
            // Setting other items before that saves reading the defaults.
            state.needed = state.item != kNoSlotItem;
        }
    }
    s.files[static_cast<size_t>(TextureFile::Body)] = core::ResOpen(kSkivorTextureFile, core::kFsDefaultDevice);
    s.files[static_cast<size_t>(TextureFile::Face)] = core::ResOpen(kSkivorFaceFile, core::kFsDefaultDevice);
    if (s.files[0] == nullptr || s.files[1] == nullptr || s.sets.empty()) {
        CloseFiles();
        s.sets.clear();
        return SkivorTextureResult::NoFile;
    }
    SizeSlots();
    SplitFigureMemory();
    s.built = true;
    return ReadShared();
}

// Puts the starting textures into all sets with one read per slot, however many figures there are.
// The needed marks stay on. Must follow the build, before slots are changed, as the first set's
// item goes to everyone.
SkivorTextureResult SkivorTexturesPlace()
{
    for (uint32_t slot = 0; slot < kSkivorSharedSlots; ++slot) {
        const std::span<std::byte> palette = PaletteIn(s.sharedImages[slot]);
        for (SkivorTextureSet& set : s.sets)
            set.sharedPalettes[slot].assign(palette.begin(), palette.end());
    }
    std::vector<std::byte> scratch(s.largest);
    for (uint32_t slot = kSkivorSharedSlots; slot < kSkivorTextureSlots; ++slot) {
        // The first set can stand for all: full figures come first and have every slot, and in a
        // group of heads only, a slot missing here is missing in each set.
        const int32_t item = s.sets.front().slots[slot].item;
        if (item == kNoSlotItem)
            continue;
        std::span<std::byte> read;
        if (!ReadInto(slot, item, scratch, read))
            return SkivorTextureResult::ReadFailed;
        for (SkivorTextureSet& set : s.sets)
            if (set.slots[slot].item != kNoSlotItem)
                std::copy(read.begin(), read.end(), set.memory[slot].begin());
    }
    return PlaceExtras();
}

// Needs the build and the place step. Attaches the extras and slots, and opens the stream pool,
// without which SkivorTexturesIssue does nothing.
SkivorTextureResult SkivorTexturesCreate(SkivorTextureScene scene)
{
    s.match = scene == SkivorTextureScene::Match;
    if (s.match)
        if (const SkivorTextureResult result = ReadExtra(Extra::WetTorso); result != SkivorTextureResult::Ok)
            return result;
    for (Extra extra : {Extra::Headset, Extra::Decal2, Extra::Glasses, Extra::EnvMap, Extra::WetTorso})
        AttachExtra(extra);
    s.pool = anim::StreamPoolAlloc(core::MemHeapId::Main, 1, s.largest, kStreamPriority, StreamDone);
    if (s.pool < 0)
        return SkivorTextureResult::NoFile;
    s.created = true;
    for (SkivorTextureSet& set : s.sets)
        for (uint32_t slot = 0; slot < kSkivorTextureSlots; ++slot)
            if (set.slots[slot].item != kNoSlotItem)
                AttachSlot(set, slot);
    return SkivorTextureResult::Ok;
}

// Loads all needed slots at once and returns the number of reads tried. It works before or after
// creation and does not call the done hook. The key keeps the figure in eight bits, so the group
// may have at most 256 sets.
uint32_t SkivorTexturesBulkLoad()
{
    struct Key {
        uint16_t item;
        uint8_t figure;
        uint8_t slot;
    };
    std::vector<Key> keys;
    for (const SkivorTextureSet& set : s.sets)
        for (const SkivorSlotState& state : set.slots)
            if (state.needed && state.item != kNoSlotItem)
                keys.push_back({static_cast<uint16_t>(state.item), static_cast<uint8_t>(state.figure),
                                static_cast<uint8_t>(state.slot)});
    // Sorting by item brings equal items together, so that ten figures with item 81 in the same
    // slot and colour row cost one read.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.item < b.item; });
    std::vector<std::byte> scratch(s.largest);
    std::span<std::byte> read;
    std::optional<Key> previous;
    uint32_t reads = 0;
    for (const Key& key : keys) {
        SkivorTextureSet& set = s.sets[key.figure];
        SkivorSlotState& state = set.slots[key.slot];
        // The scratch buffer still holds the last read, since colouring happens in the slot's own
        // copy. The file must match too, because item numbers repeat between files. Slots from
        // kFaceSlot up are always read, and an empty span means the last read failed.
        const bool reuse = previous && previous->item == key.item && FileOf(previous->slot) == FileOf(key.slot) &&
                           s.sets[previous->figure].slots[previous->slot].colourRow == state.colourRow &&
                           key.slot < kFaceSlot && !read.empty();
        if (!reuse) {
            ++reads;
            if (!ReadInto(key.slot, state.item, scratch, read))
                read = {};
        }
        if (!read.empty())
            (void)Install(set, key.slot, read);
        SettleSlot(state);
        previous = key;
    }
    return reads;
}

// Undoes the create step only; slot memory, palettes and open files stay until SkivorTexturesFree.
void SkivorTexturesRelease()
{
    if (s.pool >= 0)
        anim::StreamPoolDestroy(s.pool);
    s.pool = -1;
    s.inFlight = 0;
    s.created = false;
    for (SkivorTextureSet& set : s.sets)
        TextureSetReleaseEntries(std::span(set.textures).first(kSkivorTextureSlots));
    for (ExtraSet& set : s.extras)
        TextureSetReleaseEntries(std::span(set.entries).first(1));
}

// Neither the stream pool nor the slots' packs are released here, so SkivorTexturesRelease must
// come first.
void SkivorTexturesFree()
{
    s.sets.clear();
    s.figureMemory.clear();
    for (auto& image : s.sharedImages)
        image.clear();
    FreeExtras();
    CloseFiles();
    s.built = false;
    s.match = false;
    s.glassesTinted = false;
    s.figures = 0;
    s.heads = 0;
    s.capacity = {};
    s.largest = 0;
}

// Asks for an item and colour row. Passing kNoSlotItem keeps the item and changes only the row. A
// slot without an item is ignored, which keeps body clothes off head characters.
void SkivorTextureSlotSet(uint32_t figure, uint32_t slot, int32_t item, int32_t colourRow, bool force)
{
    SkivorSlotState* state = SlotOf(figure, slot);
    if (state == nullptr || state->item == kNoSlotItem)
        return;
    // Asking for what the slot already has does nothing, unless forced with a real item.
    if (item != kNoSlotItem && (force || item != state->item || colourRow != state->colourRow))
        state->item = item;
    else if (colourRow == state->colourRow)
        return;
    state->colourRow = colourRow;
    // Disowns a read already on its way: when it arrives, SkivorTexturesStep drops its data, and
    // the slot, still needed, is read again with the new item.
    state->requested = false;
    state->needed = true;
}

void SkivorTextureSlotMark(uint32_t figure, uint32_t slot)
{
    SkivorSlotState* state = SlotOf(figure, slot);
    if (state != nullptr && state->item != kNoSlotItem)
        state->needed = true;
}

void SkivorTexturesMarkAll(uint32_t figure)
{
    for (uint32_t slot = 0; slot < kSkivorTextureSlots; ++slot)
        SkivorTextureSlotMark(figure, slot);
}

// Only a load that has not started can be cancelled. The slot then has no item, so
// SkivorTextureSlotSet passes over it from then on.
void SkivorTextureSlotCancel(uint32_t figure, uint32_t slot)
{
    SkivorSlotState* state = SlotOf(figure, slot);
    if (state == nullptr || !state->needed || state->requested || state->arrived)
        return;
    state->item = kNoSlotItem;
    state->colourRow = kNoColourRow;
    state->needed = false;
}

// Colours what the slot holds now, without a read, and attaches it again so that the change is
// drawn.
void SkivorTextureSlotRecolour(uint32_t figure, uint32_t slot)
{
    if (SlotOf(figure, slot) == nullptr)
        return;
    Recolour(s.sets[figure], slot);
    if (s.created)
        AttachSlot(s.sets[figure], slot);
}

// Only stores the colours; they show after the next install or SkivorTextureSlotRecolour.
void SkivorTexturesSetColours(uint32_t figure, std::span<const uint8_t, kSkivorColourBytes> colours)
{
    if (figure < s.sets.size())
        std::copy(colours.begin(), colours.end(), s.sets[figure].colours.begin());
}

int32_t SkivorTextureItemByName(std::string_view name)
{
    const std::string cut(name.substr(0, name.find(' ')));
    return s.files[0] != nullptr ? core::ResFindItem(s.files[0], cut) : kNoSlotItem;
}

int32_t SkivorFaceFileItemByName(std::string_view name)
{
    const std::string cut(name.substr(0, name.find(' ')));
    return s.files[1] != nullptr ? core::ResFindItem(s.files[1], cut) : kNoSlotItem;
}

// Any result below zero, or a name too long, gives the default face. A face has no colour row.
void SkivorFaceTextureByName(uint32_t figure, std::string_view name, bool force)
{
    const std::string formed = Named("SKIVORFACE_", name);
    const int32_t item = formed.empty() ? kNoSlotItem : SkivorFaceFileItemByName(formed);
    SkivorTextureSlotSet(figure, kFaceSlot, item >= 0 ? item : kDefaultFaceItem, kNoColourRow, force);
}

void SkivorHairTextureByName(uint32_t figure, std::string_view name, bool force)
{
    const std::string formed = Named("SKIVORHAIR_", name);
    const int32_t item = formed.empty() ? kNoSlotItem : SkivorFaceFileItemByName(formed);
    const SkivorSlotState* state = SlotOf(figure, kHairSlot);
    // Unlike the face, hair keeps its present colour row when the texture changes.
    const int32_t row = state ? state->colourRow : kNoColourRow;
    SkivorTextureSlotSet(figure, kHairSlot, item >= 0 ? item : kDefaultHairItem, row, force);
}

bool SkivorHasFaceTextureNamed(std::string_view name)
{
    const std::string formed = Named("SKIVORFACE_", name);
    return !formed.empty() && SkivorFaceFileItemByName(formed) >= 0;
}

bool SkivorHasHairTextureNamed(std::string_view name)
{
    const std::string formed = Named("SKIVORHAIR_", name);
    return !formed.empty() && SkivorFaceFileItemByName(formed) >= 0;
}

void SkivorFaceTextureByNumber(uint32_t figure, int32_t face, bool force)
{
    SkivorTextureSlotSet(figure, kFaceSlot, kFirstNumberedFace + face, kNoColourRow, force);
}

void SkivorSkinToneApply(uint32_t figure, uint8_t tone, std::span<uint8_t> outfit)
{
    if (figure >= s.sets.size())
        return;
    SkivorTextureSet& set = s.sets[figure];
    if (set.skinTone != tone) {
        set.skinTone = tone;
        for (uint32_t slot = 0; slot < kSkinSlots; ++slot)
            SkivorTextureSlotMark(figure, slot);
    }
    // Written even when the tone is unchanged, since the caller's outfit may not have the number
    // yet.
    for (size_t entry = 0; entry < std::min(kSkinSlots, outfit.size()); ++entry)
        outfit[entry] = kSkinColourNumber;
}

void SkivorEyeColourApply(uint32_t figure, uint8_t colour, std::span<uint8_t> outfit)
{
    if (figure >= s.sets.size())
        return;
    SkivorTextureSet& set = s.sets[figure];
    if (set.eyeColour != colour) {
        set.eyeColour = colour;
        SkivorTextureSlotMark(figure, kEyeSlot);
    }
    if (outfit.size() > kEyeOutfitEntry)
        outfit[kEyeOutfitEntry] = kEyeColourNumber;
}

// Tints the palettes in place, for presets 0 and 1 only. Installing a slot's image again replaces
// its tinted palette, so the tint belongs after the loads.
void SkivorTexturesTint(uint32_t figure, uint8_t tint)
{
    constexpr uint8_t kTintPresets = 2;
    if (figure >= s.sets.size() || tint >= kTintPresets)
        return;
    SkivorTextureSet& set = s.sets[figure];
    for (uint32_t slot = 0; slot < kSkivorTextureSlots; ++slot) {
        if (set.slots[slot].item == kNoSlotItem)
            continue;
        TintPalette(SkivorTextureSlotPalette(figure, slot), tint);
        if (s.created)
            AttachSlot(set, slot);
    }
    ExtraSet& glasses = s.extras[static_cast<size_t>(Extra::Glasses)];
    // All figures share the one glasses image; without this mark it would be tinted again for each
    // figure.
    if (!s.glassesTinted && glasses.loaded) {
        s.glassesTinted = true;
        TintPalette(PaletteIn(glasses.image), tint);
    }
}

// True means that the wet texture was available, even if the list has neither of the two
// materials.
bool SkivorWetTorsoApply(MaterialList& materials)
{
    const ExtraSet& wet = s.extras[static_cast<size_t>(Extra::WetTorso)];
    if (!s.match || !wet.loaded || wet.entries[0].found == nullptr)
        return false;
    for (std::string_view name : {"shirt", "jacket"}) {
        const int32_t slot = MaterialListFind(materials, name);
        if (slot >= 0)
            MaterialBindEntry(materials, static_cast<size_t>(slot), MaterialLayer::Base, wet.entries[0].found);
    }
    return true;
}

// Starts at most one read. Figures are served in order, so all of figure 0's slots go before
// figure 1's.
void SkivorTexturesIssue()
{
    if (s.inFlight != 0 || s.pool < 0)
        return;
    for (SkivorTextureSet& set : s.sets) {
        SkivorSlotState* next = nullptr;
        // Within a figure the lowest item goes first: of 97 and 51, item 51 is read first.
        for (SkivorSlotState& state : set.slots)
            if (state.needed && !state.requested && (next == nullptr || state.item < next->item))
                next = &state;
        if (next == nullptr)
            continue;
        next->requested = true;
        next->arrived = false;
        s.inFlight = 1;
        anim::StreamPoolRequest(s.pool, FileOf(next->slot), static_cast<uint32_t>(next->item),
                                next->figure << 8 | next->slot);
        return;
    }
}

namespace {

/// A read that ended without its completion (missing item, failed read) leaves its slot as it was.
void DropFailedRead()
{
    if (s.inFlight == 0 || s.pool < 0 || anim::StreamPoolQueued(s.pool) != 0)
        return;
    // A buffer that is loading or filled belongs to a read still under way or just completed, not
    // to a failed one.
    if ((anim::StreamPoolBufferState(s.pool, 0) & (anim::kBufferLoading | anim::kBufferFilled)) != 0)
        return;
    for (SkivorTextureSet& set : s.sets)
        for (SkivorSlotState& state : set.slots)
            if (state.requested && !state.arrived) {
                // With one read in flight, the first slot that is requested but not arrived is the
                // one that failed. It is settled rather than tried again, so that draining ends
                // and the figure can be reported.
                SettleSlot(state);
                s.inFlight = 0;
                ReportIfDone(state.figure);
                return;
            }
}

}  // namespace

namespace {
// Empty for an extra that is not loaded; otherwise the entry without its end mark.
TextureSetSpan ExtraSpan(Extra extra)
{
    ExtraSet& set = s.extras[static_cast<size_t>(extra)];
    return set.loaded ? std::span(set.entries).first(1) : TextureSetSpan{};
}
}  // namespace

void SkivorTexturesStep()
{
    std::unique_lock guard(s.arrivals);
    for (SkivorTextureSet& set : s.sets)
        for (SkivorSlotState& state : set.slots) {
            if (!state.needed || !state.arrived)
                continue;
            // False when the slot was given another item or row after the request; the data is
            // then thrown away and the slot stays needed.
            const bool current = state.requested;
            if (current) {
                // The stream buffer has room for the largest slot, so the view is cut to this
                // item's size.
                const uint32_t size = core::ResGetItemSize(FileOf(state.slot), static_cast<uint32_t>(state.item));
                std::span<std::byte> image = state.data.first(std::min<size_t>(size, state.data.size()));
                const bool relocated =
                    Shared(state.slot) || core::RelocateMemoryImage(core::ByteView(image)) == core::ErrorCode::Ok;
                if (relocated)
                    (void)Install(set, state.slot, image);
                // Cleared even if the image was refused, so a bad item is not read over and over.
                state.needed = false;
            }
            // Comes after the install, which copies out of this buffer.
            anim::StreamPoolRelease(s.pool, state.buffer);
            state.requested = false;
            state.arrived = false;
            state.data = {};
            s.inFlight = 0;
            if (current) {
                // The hook runs without the lock, because the mutex is not recursive and a hook
                // that steps again would block on itself. It must not build or free the sets, as
                // the loops are still walking them.
                guard.unlock();
                ReportIfDone(state.figure);
                guard.lock();
            }
        }
    guard.unlock();
    DropFailedRead();
}

// Stepping first frees the buffer, so the next read can start in the same call.
void SkivorTexturesService()
{
    SkivorTexturesStep();
    SkivorTexturesIssue();
}

// Waits for the read in flight only; it starts none itself, so slots still waiting stay needed.
void SkivorTexturesDrain()
{
    while (s.inFlight != 0) {
        SkivorTexturesStep();
        if (s.inFlight != 0)
            std::this_thread::yield();
    }
}

// After the drain, slots still waiting lose their item and are left as cancelled ones.
void SkivorTexturesFlush()
{
    SkivorTexturesDrain();
    for (SkivorTextureSet& set : s.sets)
        for (SkivorSlotState& state : set.slots)
            if (state.needed && !state.requested) {
                state.item = kNoSlotItem;
                state.colourRow = kNoColourRow;
                state.needed = false;
            }
}

void SkivorTexturesSetDoneHook(SkivorTexturesDoneHook hook)
{
    s.doneHook = hook;
}

SkivorTextureSet* SkivorTextureSetOf(uint32_t figure)
{
    return figure < s.sets.size() ? &s.sets[figure] : nullptr;
}
uint32_t SkivorTextureFigureCount()
{
    return Total();
}
core::ResFileT* SkivorTextureFileForSlot(uint32_t slot)
{
    return FileOf(slot);
}
bool SkivorHasEnvMap()
{
    return s.envMapItem != kNoSlotItem;
}
TextureSetSpan SkivorHeadsetTextures()
{
    return ExtraSpan(Extra::Headset);
}
TextureSetSpan SkivorDecal2Textures()
{
    return ExtraSpan(Extra::Decal2);
}
TextureSetSpan SkivorGlassesTextures()
{
    return ExtraSpan(Extra::Glasses);
}
TextureSetSpan SkivorEnvMapTextures()
{
    return ExtraSpan(Extra::EnvMap);
}
// Hands out 0, 1, 2 and so on from the last build; it does not stop at the figure count.
uint32_t SkivorTextureNextFigure()
{
    return s.serial++;
}
uint32_t SkivorTextureSlotCapacity(uint32_t slot)
{
    return slot < kSkivorTextureSlots ? s.capacity[slot] : 0;
}
uint32_t SkivorTexturesInFlight()
{
    return s.inFlight;
}

// For a shared slot this is the common image with its own palette; the figure's colours are in
// SkivorTextureSlotPalette.
std::span<const std::byte> SkivorTextureSlotImage(uint32_t figure, uint32_t slot)
{
    if (SlotOf(figure, slot) == nullptr)
        return {};
    return Shared(slot) ? std::span<const std::byte>(s.sharedImages[slot]) : s.sets[figure].memory[slot];
}

// Writable, but a change is drawn only once the slot is attached again.
std::span<std::byte> SkivorTextureSlotPalette(uint32_t figure, uint32_t slot)
{
    if (SlotOf(figure, slot) == nullptr)
        return {};
    return Shared(slot) ? std::span<std::byte>(s.sets[figure].sharedPalettes[slot])
                        : PaletteIn(s.sets[figure].memory[slot]);
}

}  // namespace render
