/*
 * Keeps the recognition file with its items and the latest recognition result in one shared state.
 * Loading fetches each item as a set-up step needs it and hands it to the speech kit; a load that
 * stopped early keeps the file and items, so another attempt fetches only what is lacking. The
 * result has its own setters and is independent of loading and release.
 */
#include "audio/voice/recognition_data.h"

#include "core/resource/resource_file.h"
#include "platform/speech/speech_kit.h"

#include <array>
#include <span>

namespace audio {
namespace {

namespace speech = platform::speech;

constexpr uint32_t kWordsItem = 0;
constexpr uint32_t kCommandsItem = 1;
constexpr uint32_t kModelItem = 2;
constexpr uint32_t kItemCount = 3;

struct Item {
    std::byte* data = nullptr;
    uint32_t size = 0;
    [[nodiscard]] std::span<const std::byte> Bytes() const { return {data, size}; }
};

struct RecognitionData {
    core::ResFileT* file = nullptr;
    std::array<Item, kItemCount> items{};
    bool loaded = false;
    bool ready = false;
    int32_t command = -1;
    float confidence = -1.0f;
};
RecognitionData data;

// Fetches an item once and then reuses it; an item of size 0 counts as a failure.
bool Fetch(uint32_t item)
{
    Item& slot = data.items[item];
    if (slot.data == nullptr) {
        slot.data = core::ResGetItem(data.file, item, core::MemHeapId::Main);
        slot.size = slot.data != nullptr ? core::ResGetItemSize(data.file, item) : 0;
    }
    return slot.data != nullptr && slot.size > 0;
}

}  // namespace

bool VoiceRecognitionLoad()
{
    if (data.loaded)
        return true;
    if (data.file == nullptr)
        data.file = core::ResOpen(kVoiceRecognitionFile, core::kFsDefaultDevice);
    if (data.file == nullptr)
        return false;
    // The set-up steps run in this order on every attempt, also when the items are already held.
    if (!Fetch(kModelItem) || speech::KitSelectModel(data.items[kModelItem].Bytes()) != 0)
        return false;
    if (!Fetch(kWordsItem) || speech::KitLoadPronunciations(data.items[kWordsItem].Bytes()) != 0)
        return false;
    if (!Fetch(kCommandsItem) ||
        speech::KitBuildRecognizer(data.items[kModelItem].Bytes(), data.items[kCommandsItem].Bytes()) != 0)
        return false;
    const std::byte* const words = data.items[kWordsItem].data;
    data.loaded = speech::KitBindCommands(data.items[kCommandsItem].Bytes(), &words, 1) == 0;
    return data.loaded;
}

void VoiceRecognitionRelease()
{
    // The kit goes first, as it was set up from the item bytes released below.
    speech::KitRelease();
    if (data.file != nullptr) {
        for (uint32_t item = 0; item < kItemCount; ++item) {
            if (data.items[item].data != nullptr)
                (void)core::ResReleaseItem(data.file, item);  // the file closes next, which drops what is left
        }
        (void)core::ResClose(data.file);
    }
    // With pointers and flag reset, a second release touches no file and a new load starts from
    // nothing.
    data.file = nullptr;
    data.items = {};
    data.loaded = false;
}

bool VoiceRecognitionLoaded()
{
    return data.loaded;
}

bool VoiceResultReady()
{
    return data.ready;
}

int32_t VoiceResultCommand()
{
    return data.command;
}

float VoiceResultConfidence()
{
    return data.confidence;
}

void VoiceResultSet(int32_t command, float confidence)
{
    data.command = command;
    data.confidence = confidence;
    // Stays set until VoiceResultClear, whatever the command or score.
    data.ready = true;
}

void VoiceResultClear()
{
    data.command = -1;
    data.confidence = -1.0f;
    data.ready = false;
}

}  // namespace audio
