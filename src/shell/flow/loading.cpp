#include "shell/flow/loading.h"

#include "core/random/rand_gen.h"
#include "core/resource/resource_file.h"
#include "core/text/config_text.h"
#include "pending/render.h"
#include "platform/paths.h"
#include "render/loading_screen.h"
#include "shell/app/program.h"
#include "shell/input/input_devices.h"

#include <array>
#include <string>
#include <vector>

namespace shell {
namespace {

constexpr ItemRange kBootPicture = {2, 2};
constexpr ItemRange kMatchPictures = {14, 59};

// The picture range of every loading-screen kind.
constexpr std::array<ItemRange, kLoadingKinds> kRanges = {{
    kBootPicture,   {0, 0},         {2, 2},         {1, 1},         kMatchPictures, kMatchPictures, kMatchPictures,
    kMatchPictures, kMatchPictures, kMatchPictures, kMatchPictures, kMatchPictures, kMatchPictures, kMatchPictures,
    kMatchPictures, kMatchPictures, kMatchPictures, kMatchPictures, kMatchPictures, kMatchPictures, kMatchPictures,
    kMatchPictures, kMatchPictures, kMatchPictures, {6, 6},         {7, 7},         {8, 8},         {9, 9},
}};

/// The ticks each animation frame stays, when the layout gives none.
constexpr uint16_t kDefaultTicksPerFrame = 10;

struct Loading {
    int32_t kind = kNoLoadingScreen;
    core::ResFileT* file = nullptr;
    uint16_t ticksPerFrame = 0;
    bool metersAllowed = false;
    bool videoMeter = false;
    bool memoryMeter = false;
    bool movieSkipped = false;
};
Loading loading;

/// The layout text of a picture item: printable text, which the layout reader takes as it stands.
bool IsLayoutText(const std::vector<std::byte>& bytes)
{
    for (std::byte byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c == 0)
            return true;
        if (c < ' ' && c != '\n' && c != '\r' && c != '\t')
            return false;
    }
    return true;
}

}  // namespace

ItemRange LoadingItems(int32_t kind)
{
    if (kind < 0 || kind >= kLoadingKinds)
        return kRanges[0];
    return kRanges[static_cast<size_t>(kind)];
}

int32_t PickLoadingItem(int32_t kind, uint32_t seed)
{
    const ItemRange range = LoadingItems(kind);
    if (range.end <= range.first)
        return range.first;
    core::RandGen generator(seed);
    return range.first + core::RandInt(generator, range.end - range.first);
}

void StartLoadingScreen(int32_t kind)
{
    if (loading.kind != kNoLoadingScreen)
        StopLoadingScreen();
    if (!platform::FindForReading(kLoadingFile)) {
        LogNote(Joined({kLoadingFile, " is missing: the game loads without its loading pictures"}));
        return;
    }
    loading.file = core::ResOpen(kLoadingFile, 0);
    if (loading.file == nullptr) {
        ReportFatal(Joined({kLoadingFile, " is damaged and cannot be read"}));
        return;
    }
    const auto item = static_cast<uint32_t>(PickLoadingItem(kind, core::CpuCycleSeed()));
    if (item >= core::ResItemCount(loading.file)) {
        ReportFatal(Joined({kLoadingFile, " has no picture ", std::to_string(item), " for its loading screen"}));
        return;
    }
    std::vector<std::byte> layout(core::ResGetItemSize(loading.file, item));
    if (core::ResReadItem(loading.file, item, layout) != core::ErrorCode::Ok || !IsLayoutText(layout)) {
        ReportFatal(Joined({kLoadingFile, ": picture ", std::to_string(item), " is damaged"}));
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(layout.data()), layout.size());
    const core::ConfigLayout read = core::ReadConfigLayout(text.substr(0, text.find('\0')));
    loading.kind = kind;
    loading.ticksPerFrame = read.width > 0 ? read.width : kDefaultTicksPerFrame;
    // The pictures are render models, which the renderer builds; until it can, the screen keeps its last picture.
    pending::LoadingPicturesBuild(loading.file, item);
}

void StopLoadingScreen()
{
    if (render::LoadingMode() != render::kLoadingModeNone)
        render::LoadingScreenStop();
    if (loading.file != nullptr)
        core::ResClose(loading.file);
    loading.file = nullptr;
    loading.kind = kNoLoadingScreen;
}

int32_t LoadingScreenKind()
{
    return loading.kind;
}

bool MovieSkipCheck(bool enabled)
{
    if (!enabled)
        return true;
    std::vector<uint8_t> state(InputDeviceStateSize());
    for (int32_t device = 0; device < InputDeviceCount(); ++device) {
        if (InputDevicePoll(device) != DeviceStatus::Ok || InputDeviceRead(device, state) != DeviceStatus::Ok)
            continue;
        for (int32_t bit = 0; bit < kDeviceButtons; ++bit) {
            if (StateButton(state, bit)) {
                loading.movieSkipped = true;
                return false;
            }
        }
    }
    return true;
}

bool MovieWasSkipped()
{
    return loading.movieSkipped;
}

bool PlayMovie(std::string_view file, int32_t /*userValue*/, MovieSkip /*skip*/)
{
    if (!platform::FindForReading(file)) {
        LogNote(Joined({file, " is missing: the movie is skipped"}));
        return false;
    }
    // Full-screen video is decoded by the sound and movie layer, which is not written: the movie is skipped.
    LogNote(Joined({file, ": movies cannot be played yet, and it is skipped"}));
    return false;
}

void ApplyMeterSwitches()
{
    loading.metersAllowed = true;
    loading.videoMeter = CommandLineHasSwitch("vrammeter");
    loading.memoryMeter = CommandLineHasSwitch("memmeter");
}

bool MetersAllowed()
{
    return loading.metersAllowed;
}

void ReleaseMeters()
{
    loading.metersAllowed = false;
    loading.videoMeter = false;
    loading.memoryMeter = false;
}

}  // namespace shell
