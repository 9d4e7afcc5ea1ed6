// The graphics options between the settings store and the renderer: the texture options read into the device layer,
// the screen resolutions the options screen may offer, and a full set of quality defaults chosen from the processor,
// the video memory and a benchmark score whenever the graphics adapter changes.
//
// The renderer knows nothing of the franchise's settings tables: the shell binds a GraphicsSettingsHost that reads and
// writes them, converts option texts through their definitions and supplies the measurements. The three tier tables
// are process-wide and the default choice adjusts them in place, so a second choice in one run builds on the first.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace render {

/// Where an option lives and the value its text stands for.
struct OptionValue {
    std::string table;
    int32_t value = 0;
};

/// A rectangle of the desktop that windows may use, in pixels.
struct WorkArea {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

using AdapterGuid = std::array<uint8_t, 16>;

/// What the shell gives the graphics options: its settings tables, option definitions and measurements.
class GraphicsSettingsHost {
public:
    virtual ~GraphicsSettingsHost() = default;
    /// An integer column of a settings table; nothing when it cannot be read.
    [[nodiscard]] virtual std::optional<int32_t> ReadInt(std::string_view table, std::string_view column) = 0;
    [[nodiscard]] virtual bool WriteInt(std::string_view table, std::string_view column, int32_t value) = 0;
    /// The option's definition applied to a text: nothing when there is no such option or its type rejects the text.
    [[nodiscard]] virtual std::optional<OptionValue> ConvertOption(std::string_view code, std::string_view text) = 0;
    /// The table the option lives in and its current value; nothing without a definition.
    [[nodiscard]] virtual std::optional<OptionValue> ReadOption(std::string_view code) = 0;
    /// The saved adapter identifier; false when it could not be read (the failure is counted by the store).
    [[nodiscard]] virtual bool ReadAdapterGuid(AdapterGuid& out) = 0;
    [[nodiscard]] virtual bool WriteAdapterGuid(const AdapterGuid& guid) = 0;
    /// Mirrors the settings into the text file beside them.
    [[nodiscard]] virtual bool WriteIniFile() = 0;
    [[nodiscard]] virtual int32_t ProcessorMhz() = 0;
    [[nodiscard]] virtual float BenchmarkScore() = 0;
    /// Nothing when the host cannot say.
    [[nodiscard]] virtual std::optional<WorkArea> DesktopWorkArea() = 0;
};

/// Null unbinds; every operation below that needs the store does nothing and fails without one.
void BindGraphicsSettings(GraphicsSettingsHost* host);

/// The quality levels options are written as.
enum class Quality : int32_t { Off = 0, Circle = 1, Lowest = 2, Low = 3, Medium = 4, High = 5, Highest = 6, On = 7 };

/// One row of each tier table.
struct ProcessorTier {
    int32_t thresholdMhz;
    int32_t players;          ///< OPLR
    int32_t detail;           ///< ODET
    int32_t sceneDetail;      ///< OBBD, OCGD, OCOD, OCHD
    int32_t shadows;          ///< OSHA
    int32_t sceneShadows;     ///< ORFS, OBBS, OCGS, OCOS, OCHS
    int32_t spectatorCount;   ///< OSPL, a number
    int32_t spectatorDetail;  ///< OSPD
    int32_t refereeDetail;    ///< ORFD
    int32_t fireworks;        ///< OFWF, a number
    int32_t idleDetail;       ///< OIDE
};
struct MemoryTier {
    int32_t thresholdMb;
    int32_t textureDepth;        ///< OVTD, a number
    int32_t textureCompression;  ///< OVTC
    int32_t textureResolution;   ///< OVTR
};
struct BenchmarkTier {
    float threshold;
    int32_t bitDepth;  ///< OVBD, a number
    int32_t width;
    int32_t height;
    int32_t fieldDetail;    ///< OFDE
    int32_t stadiumDetail;  ///< OSDE
    int32_t standsDetail;   ///< OSTD
};

/// The tier tables as they stand after any adjustments of this run.
[[nodiscard]] std::span<ProcessorTier> ProcessorTiers();
[[nodiscard]] std::span<MemoryTier> MemoryTiers();
[[nodiscard]] std::span<BenchmarkTier> BenchmarkTiers();
/// Puts the tier tables back as shipped.
void ResetQualityTiers();

/// The stored texture depth, compression and resolution into the device layer and the texture level bias.
[[nodiscard]] bool ReadTextureOptions();

struct DefaultResolution {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitDepth = 0;
    int32_t secondBitDepth = 0;
    int32_t refresh = 0;
};
/// 1024 x 768 at 16 bits and 60 Hz, into the record and the system options.
[[nodiscard]] bool WriteDefaultResolution(DefaultResolution& out);

/// "(unknown)" for a value that is no level.
[[nodiscard]] std::string_view QualityName(int32_t level);
/// Through the option's definition; false when it has none, rejects the text, or the write fails.
[[nodiscard]] bool WriteOptionText(std::string_view code, std::string_view text);
[[nodiscard]] bool WriteOptionNumber(std::string_view code, int32_t n);
[[nodiscard]] bool WriteOptionQuality(std::string_view code, int32_t level);
/// Writes 0 when the option is non-zero; true when it wrote.
bool ResetOptionIfSet(std::string_view code);

/// Chooses the defaults again when the adapter is new (or a choice was forced) and drops helmet environment maps a
/// device without cube textures cannot draw; the text mirror is written only when something changed.
[[nodiscard]] bool CheckAdapterDefaults();
[[nodiscard]] bool ChooseQualityDefaults();
/// Writes the rows given (null rows are skipped), in a fixed order.
[[nodiscard]] bool ApplyQualityTiers(const ProcessorTier* processor, const MemoryTier* memory,
                                     BenchmarkTier* benchmark);
/// Makes the next CheckAdapterDefaults choose again.
void ForceQualityDefaults();
/// The default size brought within 800 x 600 (at least 1024 x 768 with vertex programs) and the work area.
void LimitDefaultResolution(int32_t& width, int32_t& height);
/// Sixteen zero bytes when nothing could be read.
void ReadSavedAdapterGuid(AdapterGuid& out);
[[nodiscard]] bool ClearSavedAdapterGuid();

/// One screen resolution the options may offer.
struct DisplayModeEntry {
    int32_t width;
    int32_t height;
    int32_t bits;
    uint8_t available;
    uint8_t minimumVideoMb;
};
constexpr int32_t kDisplayModeEntries = 20;

/// Marks the entries that the current adapter shows and has memory for.
void BuildDisplayModeList();
void ClearDisplayModeList();
[[nodiscard]] int32_t DisplayModeCount();
/// The table index of the n-th available entry; kDisplayModeEntries when there is none.
[[nodiscard]] int32_t DisplayModeIndex(int32_t n);
/// "WxHxB" of the n-th available entry; empty when there is none.
[[nodiscard]] std::string DisplayModeText(int32_t n);
[[nodiscard]] const DisplayModeEntry& DisplayModeAt(int32_t index);
/// Where the saved resolution stands among the available entries; 0 when it is none of them.
[[nodiscard]] int32_t SavedDisplayModePosition();

constexpr size_t kDebugOptionsTextSize = 256;
/// The buffer the shell reads the debug option words into.
[[nodiscard]] std::array<char, kDebugOptionsTextSize>& DebugOptionsText();

}  // namespace render
