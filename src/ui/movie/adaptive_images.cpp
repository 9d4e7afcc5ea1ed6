/*
 * Lends numbered picture slots to movies and works out how each one is drawn. A movie claims a
 * slot by command, reads its number once, then selects it again by number to set corners and fade
 * length. Those steps share the current slot and current corner, so their order matters. Drawing
 * doesn't use them: it takes the slot from the placeholder's parameters, and it alone changes
 * which picture a slot holds, keeping acquires and releases in pairs.
 */
#include "ui/movie/adaptive_images.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

namespace ui {

namespace {

constexpr std::string_view kPrefix = "adaptImage";
constexpr size_t kValueLimit = 15;
constexpr float kChannelMax = 255.0f;

// Reads at most the first 15 characters. The plus sign is skipped because std::from_chars doesn't
// accept one. Text without a leading number, or a number too large for 32 bits, leaves the result
// at 0.
int32_t IntegerOf(std::string_view text)
{
    text = text.substr(0, kValueLimit);
    int32_t value = 0;
    const char* first = text.data();
    if (!text.empty() && text.front() == '+')
        ++first;
    (void)std::from_chars(first, text.data() + text.size(), value);
    return value;
}

float NumberOf(std::string_view text)
{
    // std::strtof needs a terminating zero, which a string_view doesn't promise, hence the copy.
    const std::string copy(text);
    return std::strtof(copy.c_str(), nullptr);
}

// The offset is a fraction of the full 255. Byte 128 with multiplier 0.5 and offset 0.25 gives 64
// + 63.75 = 127.75, which rounds to 128. Clamping before rounding keeps the result within one
// byte, so the caller can shift it into place without touching its neighbours.
uint32_t Channel(uint32_t byte, float multiplier, float offset)
{
    const float value = static_cast<float>(byte) * multiplier + offset * kChannelMax;
    return static_cast<uint32_t>(std::clamp(value, 0.0f, kChannelMax) + 0.5f);
}

}  // namespace

AdaptiveRequest ParseAdaptiveParameters(std::string_view text)
{
    AdaptiveRequest request;
    while (!text.empty()) {
        const size_t end = std::min(text.find('&'), text.size());
        const std::string_view pair = text.substr(0, end);
        // Drops the pair and its '&'. The last pair has no '&', so the length is capped at what
        // remains and the loop ends.
        text.remove_prefix(std::min(end + 1, text.size()));
        const size_t equals = pair.find('=');
        // A piece without '=' is passed over; when a name comes twice, the later value wins.
        if (equals == std::string_view::npos)
            continue;
        const std::string_view name = pair.substr(0, equals);
        const int32_t value = IntegerOf(pair.substr(equals + 1));
        if (name == "_nID")
            request.slot = value;
        else if (name == "_nLib")
            request.library = static_cast<int16_t>(value);
        else if (name == "_nItem")
            request.item = static_cast<uint16_t>(value);
    }
    return request;
}

// Old slots are overwritten without releasing their pictures, so Destroy has to run before a
// second Create. A count of zero or less makes no slots, and then every claim fails.
void AdaptiveImageManager::Create(int32_t count, UiImageLibraries* libraries)
{
    libraries_ = libraries;
    slots_.assign(static_cast<size_t>(std::max(count, 0)), AdaptiveImageSlot{});
    nextFree_ = slots_.empty() ? kNoAdaptiveSlot : 0;
    current_ = kNoAdaptiveSlot;
    corner_ = 0;
}

// Gives back each picture still held, so the libraries passed to Create must still exist at this
// point.
void AdaptiveImageManager::Destroy()
{
    for (AdaptiveImageSlot& slot : slots_) {
        if (slot.library != kNoImageLibrary && slot.item != kNoImageItem)
            ReleaseImage(slot.library, slot.item);
    }
    slots_.clear();
    current_ = kNoAdaptiveSlot;
    nextFree_ = kNoAdaptiveSlot;
}

void AdaptiveImageManager::AcquireImage(int16_t library, uint16_t item)
{
    if (UiImageLibrary* images = libraries_ ? libraries_->At(library) : nullptr)
        images->Acquire(item);
}

void AdaptiveImageManager::ReleaseImage(int16_t library, uint16_t item)
{
    if (UiImageLibrary* images = libraries_ ? libraries_->At(library) : nullptr)
        images->Release(item);
}

bool AdaptiveImageManager::HasImage(int16_t library, uint16_t item)
{
    UiImageLibrary* images = libraries_ ? libraries_->At(library) : nullptr;
    return images && images->Image(item);
}

const AdaptiveImageSlot* AdaptiveImageManager::Slot(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < slots_.size() ? &slots_[static_cast<size_t>(index)] : nullptr;
}

void AdaptiveImageManager::Command(std::string_view arguments)
{
    if (arguments == "init")
        Claim();
    else if (arguments == "shutdown")
        Free();
}

// Takes the slot noted as free and looks up the lowest unused one for the next claim. With three
// new slots the first claim gets 0 and notes 1. When all are taken the current slot becomes -1,
// which is also what the movie then reads as its ID.
void AdaptiveImageManager::Claim()
{
    current_ = nextFree_;
    if (current_ == kNoAdaptiveSlot)
        return;
    slots_[static_cast<size_t>(current_)].inUse = true;
    const auto free = std::find_if(slots_.begin(), slots_.end(), [](const AdaptiveImageSlot& s) { return !s.inUse; });
    nextFree_ = free == slots_.end() ? kNoAdaptiveSlot : static_cast<int32_t>(free - slots_.begin());
}

// Works on the current slot, which reading the ID has cleared, so a movie must set the ID again
// before "shutdown". The corners and fade length stay as last set for whoever claims the slot
// next.
void AdaptiveImageManager::Free()
{
    if (!Slot(current_))
        return;
    AdaptiveImageSlot& slot = slots_[static_cast<size_t>(current_)];
    slot.inUse = false;
    if (slot.library != kNoImageLibrary && slot.item != kNoImageItem)
        ReleaseImage(slot.library, slot.item);
    slot.library = kNoImageLibrary;
    slot.item = kNoImageItem;
    // The freed slot is the next to be claimed, even when a lower one is free.
    nextFree_ = current_;
    current_ = kNoAdaptiveSlot;
}

std::optional<int32_t> AdaptiveImageManager::GetValue(std::string_view name)
{
    if (name.substr(0, kPrefix.size()) != kPrefix || name.substr(kPrefix.size()) != "ID")
        return std::nullopt;
    const int32_t slot = current_;
    current_ = kNoAdaptiveSlot;
    return slot;
}

// The ID and corner number must be set before the values that depend on them. A known name answers
// true even when no valid slot or corner is selected and nothing is stored. The corner number
// outlives a change of slot.
bool AdaptiveImageManager::SetValue(std::string_view name, std::string_view text)
{
    if (name.substr(0, kPrefix.size()) != kPrefix)
        return false;
    const std::string_view field = name.substr(kPrefix.size());
    AdaptiveImageSlot* slot = Slot(current_) ? &slots_[static_cast<size_t>(current_)] : nullptr;
    TexturePoint* corner = slot && corner_ >= 0 && corner_ < 4 ? &slot->corners[static_cast<size_t>(corner_)] : nullptr;
    if (field == "ID")
        current_ = IntegerOf(text);
    else if (field == "VtxId")
        corner_ = IntegerOf(text);
    else if (field == "U" && corner)
        corner->u = NumberOf(text);
    else if (field == "V" && corner)
        corner->v = NumberOf(text);
    else if (field == "FadeFrames" && slot)
        slot->fadeFrames = static_cast<int16_t>(IntegerOf(text));
    return field == "ID" || field == "VtxId" || field == "U" || field == "V" || field == "FadeFrames";
}

AdaptiveDraw AdaptiveImageManager::Drawn(AdaptiveImageSlot& slot, const ColourTransform& colour, uint32_t shapeColour)
{
    float alphaMultiplier = colour[0];
    // With a fade length of 4, successive draws use 1/5, 2/5, 3/5 and 4/5 of the alpha, and the
    // fifth is full. Dividing by the length plus one keeps the last fading step below full
    // strength.
    if (slot.fadeFrames > 0 && slot.fadeCounter < slot.fadeFrames) {
        ++slot.fadeCounter;
        alphaMultiplier *= static_cast<float>(slot.fadeCounter) / static_cast<float>(slot.fadeFrames + 1);
    }
    // A non-zero alpha offset is taken relative to 1, so 0.75 becomes -0.25, while zero stays
    // zero.
    const float alphaOffset = colour[4] != 0 ? colour[4] - 1 : 0;
    const uint32_t argb = (Channel(shapeColour >> 24, alphaMultiplier, alphaOffset) << 24) |
                          (Channel((shapeColour >> 16) & 0xFF, colour[1], colour[5]) << 16) |
                          (Channel((shapeColour >> 8) & 0xFF, colour[2], colour[6]) << 8) |
                          Channel(shapeColour & 0xFF, colour[3], colour[7]);
    // The rectangle needs only its edges: corner 0 gives left and top, corner 1 the right and
    // corner 2 the bottom. Corner 3 has no effect.
    return {slot.library, slot.item, argb, slot.corners[0].u, slot.corners[0].v, slot.corners[1].u, slot.corners[2].v};
}

std::optional<AdaptiveDraw> AdaptiveImageManager::DrawInstance(const ColourTransform& colour, uint32_t shapeColour,
                                                               std::string_view parameters)
{
    const AdaptiveRequest request = ParseAdaptiveParameters(parameters);
    if (!Slot(request.slot))
        return std::nullopt;
    AdaptiveImageSlot& slot = slots_[static_cast<size_t>(request.slot)];
    std::optional<AdaptiveDraw> drawn;
    const bool showing = slot.library != kNoImageLibrary && slot.item != kNoImageItem;
    // This must come before the switch below, which overwrites the library and item that Drawn
    // reads. While the picture isn't available Drawn isn't called, so the fade doesn't advance and
    // starts only once there is something to see.
    if (showing && HasImage(slot.library, slot.item))
        drawn = Drawn(slot, colour, shapeColour);
    // Parameters that name no picture differ from a showing slot too, so they release its picture
    // and leave it blank.
    if (request.library != slot.library || request.item != slot.item) {
        if (showing)
            ReleaseImage(slot.library, slot.item);
        slot.library = request.library;
        slot.item = request.item;
        if (request.library != kNoImageLibrary && request.item != kNoImageItem) {
            AcquireImage(request.library, request.item);
            slot.fadeCounter = 0;
        }
    }
    return drawn;
}

}  // namespace ui
