/*
 * Chooses, stores and reads back the graphics options through a bound GraphicsSettingsHost.
 * CheckAdapterDefaults compares the current adapter with the saved one and, on a difference, has
 * ChooseQualityDefaults pick one row from each of three tier tables, adjust it for the device, and
 * pass it to ApplyQualityTiers, which writes it option by option. A separate path marks which
 * fixed screen modes the adapter can show and maps list positions to table indices. Both work on
 * one process-wide SettingsState, so a host has to be bound before options can be read or written,
 * and BuildDisplayModeList has to run before the mode list has entries.
 */
#include "render/device/graphics_settings.h"

#include "pending/render.h"
#include "render/device/adapters.h"
#include "render/device/app_framework.h"
#include "render/device/device_layer.h"
#include "render/textures/textures.h"

#include <algorithm>
#include <cstdio>

namespace render {
namespace {

constexpr std::string_view kSystemOptions = "SOPT";
constexpr std::string_view kDisplayOptions = "DOPT";

// Columns follow ProcessorTier's field order, and rows must rise by threshold because TierFor
// keeps the last one reached. Spectator count and fireworks are plain numbers; the other columns
// after the threshold are Quality levels, written as their names.
constexpr std::array<ProcessorTier, 8> kProcessorTiers{{
    {850, 0, 2, 0, 0, 0, 8, 0, 3, 0, 3},
    {1200, 0, 3, 0, 0, 0, 8, 0, 3, 0, 3},
    {1550, 0, 3, 0, 1, 0, 8, 0, 3, 1, 3},
    {1800, 7, 3, 0, 1, 0, 8, 0, 3, 2, 3},
    {2200, 7, 4, 3, 3, 1, 8, 3, 4, 2, 5},
    {2600, 7, 4, 3, 3, 1, 16, 3, 4, 3, 5},
    {3000, 7, 5, 4, 4, 1, 16, 4, 5, 3, 5},
    {3300, 7, 5, 5, 4, 5, 24, 4, 5, 4, 5},
}};
// The third column is Quality::On (7) for the two smaller rows and Off (0) for the others, so only
// those two ask for compressed textures.
constexpr std::array<MemoryTier, 4> kMemoryTiers{{{8, 0, 7, 3}, {16, 0, 7, 4}, {32, 0, 0, 4}, {64, 0, 0, 5}}};
constexpr std::array<BenchmarkTier, 5> kBenchmarkTiers{{
    {0.7f, 16, 640, 480, 4, 3, 4},
    {1.8f, 16, 640, 480, 4, 3, 4},
    {3.0f, 16, 800, 600, 5, 3, 4},
    {3.6f, 16, 1024, 768, 6, 5, 5},
    {4.2f, 32, 1024, 768, 6, 5, 5},
}};

// The fourth column is the available flag, 0 until BuildDisplayModeList sets it; the fifth is the
// least video memory in megabytes.
constexpr std::array<DisplayModeEntry, kDisplayModeEntries> kDisplayModes{{
    {800, 600, 16, 0, 8},    {800, 600, 32, 0, 8},    {1024, 768, 16, 0, 8},    {1024, 768, 32, 0, 16},
    {1152, 864, 16, 0, 8},   {1152, 864, 32, 0, 16},  {1280, 768, 16, 0, 16},   {1280, 768, 32, 0, 16},
    {1280, 960, 16, 0, 16},  {1280, 960, 32, 0, 16},  {1280, 1024, 16, 0, 16},  {1280, 1024, 32, 0, 32},
    {1600, 900, 16, 0, 16},  {1600, 900, 32, 0, 32},  {1600, 1024, 16, 0, 16},  {1600, 1024, 32, 0, 32},
    {1600, 1200, 16, 0, 16}, {1600, 1200, 32, 0, 32}, {2048, 1536, 16, 0, 128}, {2048, 1536, 32, 0, 128},
}};

// Indexed by the value of Quality, so the order here must match that enum: 4 gives "Medium", 7
// gives "On".
constexpr std::array<std::string_view, 8> kQualityNames = {"Off",    "Circle", "Lowest",  "Low",
                                                           "Medium", "High",   "Highest", "On"};
constexpr std::string_view kUnknownQuality = "(unknown)";

// The default size steps down to the largest classic size that fits a work area this wide.
struct WorkAreaStep {
    int32_t fromWidth;
    int32_t toWidth;
    int32_t width;
    int32_t height;
};
constexpr WorkAreaStep kWorkAreaSteps[] = {
    {611, 770, 640, 480},
    {771, 994, 800, 600},
    {995, 1250, 1024, 768},
    {1251, 1570, 1280, 1024},
};

// The quality options that one column of a processor row sets.
constexpr std::string_view kSceneDetailOptions[] = {"OBBD", "OCGD", "OCOD", "OCHD"};
constexpr std::string_view kSceneShadowOptions[] = {"ORFS", "OBBS", "OCGS", "OCOS", "OCHS"};

// The caps used when a level is raised: 5 is Quality::High and 6 is Quality::Highest. They keep a
// raise from reaching 7, which is On.
constexpr int32_t kHighestTierLevel = 5;
constexpr int32_t kHighestDetailLevel = 6;
constexpr int32_t kSpectatorStep = 8;
constexpr int32_t kSpectatorStepLimit = 24;
constexpr int32_t kNoHardwareProcessorMhz = 800;
constexpr int32_t kSlowProcessorMhz = 1000;
constexpr float kVeryLowScore = 0.2f;
constexpr float kGoodLightingScore = 0.9f;
constexpr float kSixteenBitScore = 2.5f;
constexpr int32_t kSmallCardMb = 16;
constexpr int32_t kTinyCardMb = 8;
constexpr int32_t kUnmeasuredCardMb = 16;

constexpr int32_t kDefaultWidth = 1024;
constexpr int32_t kDefaultHeight = 768;
constexpr int32_t kDefaultBits = 16;
constexpr int32_t kDefaultRefresh = 60;
constexpr int32_t kLimitWidth = 800;
constexpr int32_t kLimitHeight = 600;

constexpr int32_t kTextureDepth16 = 16;
constexpr int32_t kTextureDepth32 = 32;
constexpr int32_t kTextureResolutionLow = 0;
constexpr int32_t kTextureResolutionHigh = 2;
constexpr int32_t kLowResolutionBias = 2;
constexpr int32_t kMediumResolutionBias = 1;
constexpr int32_t kHighResolutionBias = 0;

// The tier tables here are working copies of the constants above, so they can be adjusted and
// later restored. The host is only pointed to, not owned: it must stay alive until another one, or
// null, is bound.
struct SettingsState {
    GraphicsSettingsHost* host = nullptr;
    std::array<ProcessorTier, 8> processor = kProcessorTiers;
    std::array<MemoryTier, 4> memory = kMemoryTiers;
    std::array<BenchmarkTier, 5> benchmark = kBenchmarkTiers;
    std::array<DisplayModeEntry, kDisplayModeEntries> modes = kDisplayModes;
    int32_t modeCount = 0;
    bool force = false;
    std::array<char, kDebugOptionsTextSize> debugText{};
};

SettingsState& State()
{
    static SettingsState state;
    return state;
}

// The last row whose threshold the value reaches, the first when it reaches none.
template <typename Row, size_t N, typename Value>
Row& TierFor(std::array<Row, N>& rows, Value value, auto threshold)
{
    // Starting at row 0 covers values below every threshold. With the processor table as shipped,
    // 500 MHz gives the 850 row and 1700 MHz the 1550 row. The result is a reference into the
    // table, so changes made through it stay there.
    size_t chosen = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (threshold(rows[i]) <= value)
            chosen = i;
    }
    return rows[chosen];
}

// Both formats are required; a device with only one of them counts as having no compression.
bool DxtSupported()
{
    return TextureFormatSupported(kFormatIndexDxt1) && TextureFormatSupported(kFormatIndexDxt3);
}

bool CubeTextures()
{
    return DeviceCapFlag(kCapCubeTextures);
}

bool HardwareProcessing()
{
    return DeviceCapFlag(kCapHardwareVertexProcessing);
}

// Every write is attempted; the result tells whether all of them landed.
bool WriteQualities(std::span<const std::string_view> codes, int32_t level)
{
    bool ok = true;
    for (std::string_view code : codes)
        ok = WriteOptionQuality(code, level) && ok;
    return ok;
}

// Each write stands to the left of "&& ok", here and in the functions below, because the other
// order would skip the remaining writes after the first failure.
bool ApplyProcessorTier(const ProcessorTier& row)
{
    bool ok = WriteOptionQuality("OPLR", row.players);
    ok = WriteOptionQuality("ODET", row.detail) && ok;
    ok = WriteOptionQuality("ORFD", row.refereeDetail) && ok;
    ok = WriteQualities(kSceneDetailOptions, row.sceneDetail) && ok;
    ok = WriteOptionNumber("OSPL", row.spectatorCount) && ok;
    ok = WriteOptionQuality("OSPD", row.spectatorDetail) && ok;
    ok = WriteOptionQuality("OSHA", row.shadows) && ok;
    ok = WriteQualities(kSceneShadowOptions, row.sceneShadows) && ok;
    ok = WriteOptionNumber("OFWF", row.fireworks) && ok;
    ok = WriteOptionQuality("OIDE", row.idleDetail) && ok;
    return ok;
}

bool ApplyMemoryTier(const MemoryTier& row)
{
    bool ok = WriteOptionQuality("OVTR", row.textureResolution);
    ok = WriteOptionQuality("OVTC", row.textureCompression) && ok;
    ok = WriteOptionNumber("OVTD", row.textureDepth) && ok;
    // The fallback must come after the row's own values, since it overwrites them. A row asking
    // for On without DXT support ends with compression Off and a depth of 0 when palettized
    // textures work, or 16 when they do not.
    if (row.textureCompression == static_cast<int32_t>(Quality::On) && !DxtSupported()) {
        ok = WriteOptionQuality("OVTC", static_cast<int32_t>(Quality::Off)) && ok;
        ok = WriteOptionNumber("OVTD", TextureFormatSupported(kFormatIndexP8) ? 0 : kTextureDepth16) && ok;
    }
    return ok;
}

bool ApplyBenchmarkTier(BenchmarkTier& row)
{
    // Limits the row in place before anything is written, so the stored resolution is the limited
    // one and BenchmarkTiers shows it too.
    LimitDefaultResolution(row.width, row.height);
    bool ok = WriteOptionNumber("ORSH", row.width);
    ok = WriteOptionNumber("ORSV", row.height) && ok;
    ok = WriteOptionNumber("OVBD", row.bitDepth) && ok;
    ok = WriteOptionQuality("OFDE", row.fieldDetail) && ok;
    ok = WriteOptionQuality("OSDE", row.stadiumDetail) && ok;
    ok = WriteOptionQuality("OSTD", row.standsDetail) && ok;
    return ok;
}

// Vertex programs in hardware earn every scene option one step more.
void RaiseForVertexPrograms(ProcessorTier& cpu, BenchmarkTier& bench)
{
    // Field detail and resolution are lifted to a floor, while the processor columns below go up a
    // step under a cap. The shipped 2200 row goes from detail 4 to 5, scene detail 3 to 4 and
    // scene shadows 1 to 2.
    bench.fieldDetail = std::max(bench.fieldDetail, static_cast<int32_t>(Quality::High));
    bench.width = std::max(bench.width, kLimitWidth);
    bench.height = std::max(bench.height, kLimitHeight);
    cpu.detail = std::min(cpu.detail + 1, kHighestDetailLevel);
    cpu.sceneDetail = std::min(cpu.sceneDetail + 1, kHighestTierLevel);
    cpu.shadows = std::min(cpu.shadows + 1, kHighestTierLevel);
    cpu.sceneShadows = std::min(cpu.sceneShadows + 1, kHighestTierLevel);
    // Adds 8 only up to a count of 24, so 24 becomes 32 and 32 stays, even when the same row is
    // raised again in a later choice.
    if (cpu.spectatorCount <= kSpectatorStepLimit)
        cpu.spectatorCount += kSpectatorStep;
    cpu.spectatorDetail = std::min(cpu.spectatorDetail + 1, kHighestDetailLevel);
}

// With hardware vertex processing the score decides between 4 and 5; without it the processor
// speed, as already adjusted by the caller, decides between 0 and 3.
int32_t LightingLevel(int32_t mhz, float score)
{
    if (HardwareProcessing())
        return score >= kGoodLightingScore ? 5 : 4;
    return mhz < kSlowProcessorMhz ? 0 : 3;
}

}  // namespace

void BindGraphicsSettings(GraphicsSettingsHost* host)
{
    State().host = host;
}

std::span<ProcessorTier> ProcessorTiers()
{
    return State().processor;
}

std::span<MemoryTier> MemoryTiers()
{
    return State().memory;
}

std::span<BenchmarkTier> BenchmarkTiers()
{
    return State().benchmark;
}

// Undoes the adjustments that earlier default choices left in the tables; the display modes and
// the force flag are not touched.
void ResetQualityTiers()
{
    SettingsState& s = State();
    s.processor = kProcessorTiers;
    s.memory = kMemoryTiers;
    s.benchmark = kBenchmarkTiers;
}

bool ReadTextureOptions()
{
    GraphicsSettingsHost* host = State().host;
    if (host == nullptr)
        return false;
    std::optional<int32_t> depth = host->ReadInt(kSystemOptions, "OVTD");
    std::optional<int32_t> compression = host->ReadInt(kSystemOptions, "OVTC");
    std::optional<int32_t> resolution = host->ReadInt(kSystemOptions, "OVTR");
    // Any stored depth other than 16 or 32, and a missing one, leaves the automatic mode. An empty
    // optional compares unequal to every number, so no separate test is needed.
    TextureDepthMode mode = TextureDepthMode::Automatic;
    if (depth == kTextureDepth16)
        mode = TextureDepthMode::Bits16;
    else if (depth == kTextureDepth32)
        mode = TextureDepthMode::Bits32;
    SetTextureDepthMode(mode);
    // Any non-zero stored value asks for compression, but the device must support it as well.
    SetTextureCompression(compression.value_or(0) != 0 && DxtSupported());
    // The stored scale and the bias run in opposite directions: 0 gives bias 2, 2 gives bias 0,
    // and anything else, or nothing stored, gives 1.
    int32_t bias = kMediumResolutionBias;
    if (resolution == kTextureResolutionLow)
        bias = kLowResolutionBias;
    else if (resolution == kTextureResolutionHigh)
        bias = kHighResolutionBias;
    TextureSetLevelBias(bias);
    // Missing options have already been replaced by their fallbacks above; false only reports that
    // at least one was missing.
    return depth.has_value() && compression.has_value() && resolution.has_value();
}

bool WriteDefaultResolution(DefaultResolution& out)
{
    // Filled before the host is checked, so the caller gets a usable record even when nothing can
    // be stored.
    out = {kDefaultWidth, kDefaultHeight, kDefaultBits, kDefaultBits, kDefaultRefresh};
    GraphicsSettingsHost* host = State().host;
    if (host == nullptr)
        return false;
    bool ok = host->WriteInt(kSystemOptions, "ORSH", out.width);
    ok = host->WriteInt(kSystemOptions, "ORSV", out.height) && ok;
    ok = host->WriteInt(kSystemOptions, "OVBD", out.bitDepth) && ok;
    ok = host->WriteInt(kSystemOptions, "OVRF", out.refresh) && ok;
    return ok;
}

std::string_view QualityName(int32_t level)
{
    if (level < 0 || level >= static_cast<int32_t>(kQualityNames.size()))
        return kUnknownQuality;
    return kQualityNames[static_cast<size_t>(level)];
}

bool WriteOptionText(std::string_view code, std::string_view text)
{
    GraphicsSettingsHost* host = State().host;
    if (host == nullptr)
        return false;
    // The option's definition supplies both the number and the table to write it to, so callers
    // need only the code and a text.
    std::optional<OptionValue> converted = host->ConvertOption(code, text);
    if (!converted)
        return false;
    return host->WriteInt(converted->table, code, converted->value);
}

bool WriteOptionNumber(std::string_view code, int32_t n)
{
    // The longest value, -2147483648, takes 11 characters and a terminator, so 16 bytes always
    // suffice.
    char text[16];
    std::snprintf(text, sizeof text, "%i", n);
    return WriteOptionText(code, text);
}

bool WriteOptionQuality(std::string_view code, int32_t level)
{
    return WriteOptionText(code, QualityName(level));
}

// False covers an option already at 0 as well as a missing host, a missing definition or a failed
// write. CheckAdapterDefaults uses the result only to learn whether something changed.
bool ResetOptionIfSet(std::string_view code)
{
    GraphicsSettingsHost* host = State().host;
    if (host == nullptr)
        return false;
    std::optional<OptionValue> current = host->ReadOption(code);
    if (!current || current->value == 0)
        return false;
    return host->WriteInt(current->table, code, 0);
}

void ForceQualityDefaults()
{
    State().force = true;
}

void ReadSavedAdapterGuid(AdapterGuid& out)
{
    out.fill(0);
    GraphicsSettingsHost* host = State().host;
    // Cleared a second time on failure, so a read that stopped halfway leaves no bytes behind.
    if (host != nullptr && !host->ReadAdapterGuid(out))
        out.fill(0);
}

bool ClearSavedAdapterGuid()
{
    GraphicsSettingsHost* host = State().host;
    return host != nullptr && host->WriteAdapterGuid(AdapterGuid{});
}

bool CheckAdapterDefaults()
{
    SettingsState& s = State();
    if (s.host == nullptr)
        return false;
    AdapterGuid current{};
    if (const D3DApp* app = D3DAppInstance()) {
        if (const AdapterGuid* guid = D3DAppAdapterGuid(*app, -1))
            current = *guid;
    }
    AdapterGuid saved{};
    ReadSavedAdapterGuid(saved);
    bool ok = true;
    bool changed = false;
    if (current != saved || s.force) {
        // The request is used up before the choice runs, so one ForceQualityDefaults causes one
        // new choice, whether or not it succeeds.
        s.force = false;
        ok = ChooseQualityDefaults();
        // Saved even when an option could not be written. Once this write lands, the next check
        // finds the same adapter and leaves the user's options alone.
        ok = s.host->WriteAdapterGuid(current) && ok;
        changed = true;
    }
    // Runs even when the adapter is unchanged. The reset stands left of "|| changed" so that it is
    // not skipped after a new choice.
    if (!CubeTextures())
        changed = ResetOptionIfSet("OHLM") || changed;
    // Comes last so that the text mirror includes the new defaults, the adapter identifier and the
    // reset above.
    if (changed)
        ok = s.host->WriteIniFile() && ok;
    return ok;
}

bool ChooseQualityDefaults()
{
    SettingsState& s = State();
    if (s.host == nullptr)
        return false;
    int32_t mhz = s.host->ProcessorMhz();
    // The added megabyte lets a card that reports 31 reach the 32 row.
    int32_t memoryMb = static_cast<int32_t>(VideoMemoryMB()) + 1;
    float score = s.host->BenchmarkScore();
    // Vertex shaders count as half as much speed again: 1600 MHz is rated 2400 and takes the 2200
    // row. With neither shaders nor hardware processing, the speed is held to 800, which is below
    // every threshold and gives the first row.
    bool shaders = HardwareVertexShaders();
    if (shaders)
        mhz += mhz / 2;
    else if (!HardwareProcessing() && mhz > kNoHardwareProcessorMhz)
        mhz = kNoHardwareProcessorMhz;
    // A score below 0.2 has a card of 16 MB or more rated as 8 MB, which selects the smallest
    // memory row and also meets the small-card test below.
    if (score < kVeryLowScore && memoryMb >= kSmallCardMb)
        memoryMb = kTinyCardMb;

    // These are references into the shared tables, so every adjustment from here on changes the
    // tables themselves.
    ProcessorTier& cpu = TierFor(s.processor, mhz, [](const ProcessorTier& r) { return r.thresholdMhz; });
    MemoryTier& memory = TierFor(s.memory, memoryMb, [](const MemoryTier& r) { return r.thresholdMb; });
    BenchmarkTier& bench = TierFor(s.benchmark, score, [](const BenchmarkTier& r) { return r.threshold; });

    bool palettized = TextureFormatSupported(kFormatIndexP8);
    // In the shipped table this matters for the 4.2 row only, the one with 32 bits: a score of 4.5
    // without shaders takes that row but gets 16.
    if (!shaders && score > kSixteenBitScore)
        bench.bitDepth = kDefaultBits;
    if (memoryMb < kSmallCardMb && !palettized) {
        bench.standsDetail = static_cast<int32_t>(Quality::Low);
        bench.fieldDetail = static_cast<int32_t>(Quality::Low);
    }
    // Placed after the small-card rule so that Lowest replaces the Low it may have set for the
    // stands.
    if (!HardwareProcessing() && mhz < kSlowProcessorMhz)
        bench.standsDetail = static_cast<int32_t>(Quality::Lowest);
    // Written straight to the display table as a number, not converted through an option
    // definition as the tier options are.
    bool ok = s.host->WriteInt(kDisplayOptions, "OLGT", LightingLevel(mhz, score));
    if (memoryMb >= kSmallCardMb && score > kVeryLowScore && (palettized || shaders))
        memory.textureResolution = std::min(memory.textureResolution + 1, kHighestTierLevel);
    // Must precede ApplyQualityTiers, which writes whatever the rows hold at that moment.
    if (shaders)
        RaiseForVertexPrograms(cpu, bench);
    return ApplyQualityTiers(&cpu, &memory, &bench) && ok;
}

// The OHLM option is written on every call, even when all three rows are null. The benchmark row
// is not const because its resolution is limited in place.
bool ApplyQualityTiers(const ProcessorTier* processor, const MemoryTier* memory, BenchmarkTier* benchmark)
{
    bool ok = WriteOptionQuality("OHLM", static_cast<int32_t>(CubeTextures() ? Quality::On : Quality::Off));
    if (processor != nullptr)
        ok = ApplyProcessorTier(*processor) && ok;
    if (memory != nullptr)
        ok = ApplyMemoryTier(*memory) && ok;
    if (benchmark != nullptr)
        ok = ApplyBenchmarkTier(*benchmark) && ok;
    return ok;
}

void LimitDefaultResolution(int32_t& width, int32_t& height)
{
    // First down to 800 x 600, then up to 1024 x 768 with vertex shaders: 1280 x 1024 ends as 1024
    // x 768 with them and 800 x 600 without. A 640 x 480 row stays as it is without shaders.
    width = std::min(width, kLimitWidth);
    height = std::min(height, kLimitHeight);
    if (HardwareVertexShaders()) {
        width = std::max(width, kDefaultWidth);
        height = std::max(height, kDefaultHeight);
    }
    GraphicsSettingsHost* host = State().host;
    std::optional<WorkArea> area = host != nullptr ? host->DesktopWorkArea() : std::nullopt;
    // Both sides must be strictly smaller than the area's edges; a size that equals one goes on to
    // the steps. With a right edge of 900, 1024 x 768 becomes 800 x 600. A right edge that no step
    // covers leaves the size unchanged.
    if (!area || (width < area->right && height < area->bottom))
        return;
    for (const WorkAreaStep& step : kWorkAreaSteps) {
        if (area->right >= step.fromWidth && area->right <= step.toWidth) {
            width = step.width;
            height = step.height;
            return;
        }
    }
}

void BuildDisplayModeList()
{
    SettingsState& s = State();
    const D3DApp* app = D3DAppInstance();
    // Without hardware or mixed vertex processing the card is taken as 16 MB, so 1024 x 768 at 32
    // bits can be offered but 1280 x 1024 at 32 bits, which needs 32, cannot.
    int32_t memoryMb = HardwareOrMixedVertexProcessing() ? static_cast<int32_t>(VideoMemoryMB()) : kUnmeasuredCardMb;
    s.modeCount = 0;
    for (DisplayModeEntry& entry : s.modes) {
        bool shown = app != nullptr && D3DAppHasMode(*app, entry.width, entry.height, entry.bits);
        entry.available = shown && memoryMb >= entry.minimumVideoMb ? 1 : 0;
        // The flag is 0 or 1, so adding it counts the available entries.
        s.modeCount += entry.available;
    }
}

void ClearDisplayModeList()
{
    SettingsState& s = State();
    for (DisplayModeEntry& entry : s.modes)
        entry.available = 0;
    s.modeCount = 0;
}

int32_t DisplayModeCount()
{
    return State().modeCount;
}

// Walks the table and counts available entries only. If just entries 0, 2 and 3 are available, n =
// 1 gives index 2. A negative n matches nothing and gives kDisplayModeEntries.
int32_t DisplayModeIndex(int32_t n)
{
    const SettingsState& s = State();
    int32_t seen = 0;
    for (int32_t i = 0; i < kDisplayModeEntries; ++i) {
        if (s.modes[static_cast<size_t>(i)].available == 0)
            continue;
        if (seen == n)
            return i;
        ++seen;
    }
    return kDisplayModeEntries;
}

std::string DisplayModeText(int32_t n)
{
    int32_t index = DisplayModeIndex(n);
    if (index >= kDisplayModeEntries)
        return {};
    const DisplayModeEntry& entry = State().modes[static_cast<size_t>(index)];
    char text[32];
    std::snprintf(text, sizeof text, "%dx%dx%d", entry.width, entry.height, entry.bits);
    return text;
}

const DisplayModeEntry& DisplayModeAt(int32_t index)
{
    // The checked access throws std::out_of_range for a negative index and for
    // kDisplayModeEntries, so test what DisplayModeIndex returned before passing it here.
    return State().modes.at(static_cast<size_t>(index));
}

int32_t SavedDisplayModePosition()
{
    SettingsState& s = State();
    if (s.host == nullptr)
        return 0;
    // A value that cannot be read becomes 0, which matches no entry, so the search falls through
    // to position 0.
    int32_t width = s.host->ReadInt(kSystemOptions, "ORSH").value_or(0);
    int32_t height = s.host->ReadInt(kSystemOptions, "ORSV").value_or(0);
    int32_t bits = s.host->ReadInt(kSystemOptions, "OVBD").value_or(0);
    int32_t position = 0;
    for (const DisplayModeEntry& entry : s.modes) {
        if (entry.width == width && entry.height == height && entry.bits == bits)
            return position;
        // Only available entries move the position on, which makes this the reverse of
        // DisplayModeIndex: with entries 0, 2 and 3 available, a saved mode equal to entry 3 gives
        // position 2.
        position += entry.available;
    }
    return 0;
}

// Hands out the shared buffer itself, so whatever the caller writes stays for later readers; it
// starts filled with zeros.
std::array<char, kDebugOptionsTextSize>& DebugOptionsText()
{
    return State().debugText;
}

}  // namespace render
