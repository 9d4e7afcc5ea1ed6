#include "shell/flow/loading.h"

#include "audio/front/music.h"
#include "audio/front/sound_data.h"
#include "audio/movie/movie_container.h"
#include "audio/movie/movie_player.h"
#include "core/random/rand_gen.h"
#include "core/resource/resource_file.h"
#include "core/stream/stream_ring.h"
#include "core/text/config_text.h"
#include "franchise/data/databases/databases.h"
#include "office/people/office_anim_manager.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/window/window_events.h"
#include "render/screen/loading_pictures.h"
#include "render/screen/loading_screen.h"
#include "render/screen/screen_meters.h"
#include "shell/app/program.h"
#include "shell/flow/frame_steps.h"
#include "shell/input/input_devices.h"
#include "tdb/database.h"
#include "ui/movie/ui_host.h"

#include <array>
#include <optional>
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

constexpr uint32_t kLayoutItem = 0;
constexpr size_t kMovieBufferBytes = 0x100000;
constexpr uint32_t kMovieRequestSlots = 2;
constexpr uint32_t kMovieRoutes = 2;
constexpr uint32_t kMovieChannels = 2;
constexpr uint32_t kMovieChannel = 2;
constexpr uint32_t kSoundChannel = 1;
constexpr int32_t kSoundStart = 0;
constexpr uint32_t kReleaseWaitMs = 10;
constexpr int32_t kMostReleaseWaits = 500;
constexpr uint32_t kPicturesItem = 1;
constexpr uint16_t kMeterFont = 0;
constexpr render::Colour4 kMeterColour{1, 1, 1, 1};

struct Loading {
    int32_t kind = kNoLoadingScreen;
    core::ResFileT* file = nullptr;
    core::ResFileT* item = nullptr;  ///< the chosen item's package
    render::LoadingPictureSet pictures;
    uint16_t ticksPerFrame = 0;
    bool metersAllowed = false;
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

/// A close gives the handle back whatever it reports, so nothing stays held after it.
void CloseLoadingFiles()
{
    if (loading.item != nullptr)
        (void)core::ResClose(loading.item);
    if (loading.file != nullptr)
        (void)core::ResClose(loading.file);
    loading.item = nullptr;
    loading.file = nullptr;
}

/// The layout text of an item: item 0 of its package, as the layout reader takes it.
std::optional<core::ConfigLayout> ReadLayout(core::ResFileT* package)
{
    if (core::ResItemCount(package) <= kLayoutItem)
        return std::nullopt;
    std::vector<std::byte> layout(core::ResGetItemSize(package, kLayoutItem));
    if (core::ResReadItem(package, kLayoutItem, layout) != core::ErrorCode::Ok || !IsLayoutText(layout))
        return std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(layout.data()), layout.size());
    return core::ReadConfigLayout(text.substr(0, text.find('\0')));
}

/// Opens the loading file and the kind's item, builds its pictures and starts the screen; false, having said why,
/// when the file or the item cannot be used.
bool ShowLoadingItem(int32_t kind)
{
    loading.file = core::ResOpen(kLoadingFile, 0);
    if (loading.file == nullptr) {
        ReportFatal(Joined({kLoadingFile, " is damaged and cannot be read"}));
        return false;
    }
    const auto item = static_cast<uint32_t>(PickLoadingItem(kind, core::CpuCycleSeed()));
    const std::string where = Joined({kLoadingFile, ": picture ", std::to_string(item)});
    if (item >= core::ResItemCount(loading.file)) {
        ReportFatal(Joined({kLoadingFile, " has no picture ", std::to_string(item), " for its loading screen"}));
        return false;
    }
    loading.item = core::ResOpenNested(loading.file, item, core::MemHeapId::Main, core::ResNestedMode::Copy);
    const std::optional<core::ConfigLayout> layout =
        loading.item != nullptr ? ReadLayout(loading.item) : std::optional<core::ConfigLayout>{};
    if (!layout || core::ResItemCount(loading.item) <= kPicturesItem) {
        ReportFatal(Joined({where, " is damaged"}));
        return false;
    }
    std::vector<std::byte> image(core::ResGetItemSize(loading.item, kPicturesItem));
    if (core::ResReadItem(loading.item, kPicturesItem, image) != core::ErrorCode::Ok || !loading.pictures.Load(image) ||
        loading.pictures.Pictures().empty()) {
        ReportFatal(Joined({where, " has pictures that cannot be shown"}));
        return false;
    }
    loading.kind = kind;
    loading.ticksPerFrame = layout->width > 0 ? layout->width : kDefaultTicksPerFrame;
    const std::span<const render::LoadingPicture> pictures = loading.pictures.Pictures();
    // The reader keeps a group as left, top, right, bottom.
    const render::LoadingRect place = {layout->firstGroup[0], layout->firstGroup[2], layout->firstGroup[1],
                                       layout->firstGroup[3]};
    render::LoadingScreenLoadBackground(pictures);
    render::LoadingScreenLoadFrames(pictures, static_cast<uint32_t>(pictures.size() - 1), place);
    // The device presents in step with the display, never at once, so the screen comes up whole rather than fading.
    render::LoadingScreenStart(kind, false, loading.ticksPerFrame);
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
    // What the loading screen allocates goes to the high end of memory, out of the way of the loads it covers.
    const core::MemFlags before = core::ResSetAllocFlags(core::MemFlags::HighEnd);
    const bool shown = ShowLoadingItem(kind);
    (void)core::ResSetAllocFlags(before);  // it answers the high-end flags set above
    if (!shown)
        CloseLoadingFiles();
}

void StopLoadingScreen()
{
    if (render::LoadingMode() != render::kLoadingModeNone)
        render::LoadingScreenStop();
    loading.pictures.Clear();
    CloseLoadingFiles();
    loading.kind = kNoLoadingScreen;
}

int32_t LoadingScreenKind()
{
    return loading.kind;
}

namespace {

/// Whether any of the first buttons or keys of any input device is down.
bool AnyButtonDown()
{
    std::vector<uint8_t> state(InputDeviceStateSize());
    for (int32_t device = 0; device < InputDeviceCount(); ++device) {
        if (InputDevicePoll(device) != DeviceStatus::Ok || InputDeviceRead(device, state) != DeviceStatus::Ok)
            continue;
        for (int32_t bit = 0; bit < kDeviceButtons; ++bit) {
            if (StateButton(state, bit))
                return true;
        }
    }
    return false;
}

}  // namespace

void MovieSkipArm()
{
    for (int32_t device = 0; device < InputDeviceCount(); ++device)
        (void)InputDevicePoll(device);  // a device that cannot be polled has no taps to forget
}

bool MovieSkipCheck(bool enabled)
{
    if (!enabled)
        return true;
    if (!AnyButtonDown())
        return true;
    loading.movieSkipped = true;
    return false;
}

bool MovieWasSkipped()
{
    return loading.movieSkipped;
}

namespace {

/// Routes a movie's sound track to its channel and the rest to the video channel, and streams clip `item`.
bool StartMovieStream(core::StreamChannelT* ring, core::ResFileT* movie, int32_t item)
{
    return item >= 0 &&
           core::StreamRouteSet(ring, 1, audio::kMovieSoundTagMask, audio::kMovieSoundTagValue, kSoundChannel) &&
           core::StreamRouteSet(ring, kMovieRoutes, 0, 0, kMovieChannel) &&
           core::StreamQueueFile(ring, {movie, static_cast<uint32_t>(item)}, 0, audio::kMovieEndTag) != 0;
}

}  // namespace

bool PlayMovie(std::string_view file, int32_t userValue, MovieSkip skip, std::span<std::byte> buffer)
{
    // The flag tells of this movie from here on: one that is missing or cannot play was not cut short.
    loading.movieSkipped = false;
    if (!platform::FindForReading(file)) {
        LogNote(Joined({file, " is missing: the movie is skipped"}));
        return false;
    }
    // What the movie interrupts is stopped, and put back in the reverse order afterwards, whatever the player says.
    const bool music = audio::FrontEndSoundActiveSet().has_value();
    if (music) {
        audio::MusicStop();
        audio::FrontEndSpeechStreamStop();
    }
    const bool franchise = tdb::DbIsOpen(franchise::kFranchiseDb);
    // The indexes are dropped for the movie's memory; one that stays costs only that, and the movie plays.
    if (franchise) {
        if (const franchise::DbResult dropped = franchise::FranDbDropIndexes(); dropped != franchise::DbResult::Ok)
            LogNote(Joined({"the franchise's indexes could not be dropped for the movie: ", tdb::ToString(dropped)}));
    }
    office::OfficeAnimManager* const officeScene = office::GetOfficeAnimManager();
    if (officeScene != nullptr) {
        officeScene->Pause();
        officeScene->PreloadRelease();
    }
    std::vector<std::byte> own;
    if (buffer.empty()) {
        own.resize(kMovieBufferBytes);
        buffer = own;
    }
    core::StreamChannelT* ring = core::StreamRingCreate(kMovieRequestSlots, kMovieRoutes, kMovieChannels, buffer);
    core::ResFileT* movie = core::ResOpen(file, 0);
    MovieSkipArm();
    if (ring != nullptr && movie != nullptr && StartMovieStream(ring, movie, userValue)) {
        // A request to quit ends the movie too, so that the program is not deaf to it for the movie's length.
        const auto skipCheck = [](int32_t skippable) {
            return !platform::QuitSignalled() && MovieSkipCheck(skippable != 0);
        };
        const audio::MoviePlayReport report =
            audio::MoviePlayLoop(core::StreamChannel(ring, kMovieChannel), core::StreamChannel(ring, kSoundChannel),
                                 kSoundStart, skipCheck, skip == MovieSkip::Skippable ? 1 : 0);
        if (report.framesShown == 0)
            LogNote(Joined({file, " has no frame that could be shown"}));
    } else {
        LogNote(Joined({file, " cannot be played, and it is skipped"}));
    }
    if (ring != nullptr)
        core::StreamRingDestroy(ring);
    if (movie != nullptr)
        (void)core::ResClose(movie);  // the movie is over; its handle is given back whatever the close reports
    if (officeScene != nullptr) {
        if (!officeScene->PreloadLoad())
            LogNote("the office people's animations could not all be read again after the movie");
        officeScene->Resume();
    }
    if (franchise) {
        if (const franchise::DbResult made = franchise::FranDbCreateIndexes(); made != franchise::DbResult::Ok)
            LogNote(Joined({"the franchise's indexes could not be made again after the movie: ", tdb::ToString(made)}));
    }
    if (music)
        audio::MusicRestart();
    // A key that cut the movie short must not reach what comes after it; a key held down for ever is let be.
    // The wait reads the keys without the skip test, so that a key held after the movie ended does not mark it cut.
    for (int32_t wait = 0; wait < kMostReleaseWaits && AnyButtonDown(); ++wait)
        platform::Sleep(kReleaseWaitMs);
    return false;
}

void ApplyMeterSwitches()
{
    loading.metersAllowed = true;
    constexpr std::pair<std::string_view, render::ScreenMeter> kSwitches[] = {
        {"vrammeter", render::ScreenMeter::VideoMemory},
        {"memmeter", render::ScreenMeter::Memory},
    };
    for (const auto& [word, meter] : kSwitches) {
        if (!CommandLineHasSwitch(word))
            continue;
        render::ScreenMeterStart(meter);
        render::ScreenMeterShow(meter);
    }
}

bool MetersAllowed()
{
    return loading.metersAllowed;
}

void ReleaseMeters()
{
    render::ScreenMetersOff();
    loading.metersAllowed = false;
}

float DrawMeterLine(float y)
{
    const ui::UiHost* host = ui::GetUiHost();
    render::FontInstance* font = host != nullptr ? host->Fonts().Font(kMeterFont) : nullptr;
    const std::vector<std::string> lines = render::ScreenMeterLines();
    const int32_t line = *FrameMeterLineIndexAddress();
    if (font == nullptr || line < 0 || static_cast<size_t>(line) >= lines.size())
        return 0;
    return render::MeterTextDraw(*font, kMeterColour, render::kMeterLineColumn, y, lines[static_cast<size_t>(line)]);
}

void DrawMeters()
{
    if (!loading.metersAllowed)
        return;
    const size_t count = render::ScreenMeterLines().size();
    float y = render::kMeterListStart;
    for (size_t k = 0; k < count; ++k) {
        *FrameMeterLineIndexAddress() = static_cast<int32_t>(k);
        y -= DrawMeterLine(y);
    }
}

}  // namespace shell
