#include "render/figures/skivor_parts.h"

#include "core/file/file_system.h"

#include <initializer_list>
#include <string>

namespace render {
namespace {

struct PartRow {
    uint16_t defaultItem;
    uint32_t bufferSize;
    std::string_view file;
};
/// By part kind: hair lives in the shared file with the bodies and heads.
constexpr std::array<PartRow, kSkivorPartKinds> kParts = {{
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

const PartRow& Row(SkivorPartKind kind)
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
