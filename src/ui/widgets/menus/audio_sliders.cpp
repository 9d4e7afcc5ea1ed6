/*
 * Keeps the volume records in one table and moves their values between the match's cached options
 * and the game settings. Filling reads the options into the table, a move writes the table's value
 * to the setting, and saving writes it to both. Moving and saving end by applying the volumes. The
 * table starts with empty names and zeros, so it must be filled before a slider is shown or saved.
 */
#include "ui/widgets/menus/audio_sliders.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "audio/front/cues.h"
#include "franchise/data/settings/settings.h"
#include "franchise/data/text/ui_text.h"
#include "match/setup/game_options.h"
#include "tdb/result.h"
#include "ui/script/game_script_object.h"

namespace ui {
namespace {

constexpr size_t kNameLimit = 23;  ///< the names go through 24-byte fields

/// Which text names a slider, which cached option holds its value and which game setting it drives.
struct SliderRow {
    const char* name;
    int32_t option;
    int32_t setting;
};
// The position is the slider number that the movie passes: slider 2 is named by TG21, kept in
// option 82 and drives setting 61.
constexpr std::array<SliderRow, kAudioSliderCount> kSliders{{
    {"TG26", 80, 188},
    {"TG20", 81, 60},
    {"TG21", 82, 61},
    {"TG22", 83, 62},
    {"TG23", 84, 63},
    {"TG24", 85, 64},
}};

std::array<AudioSlider, kAudioSliderCount> sliders;

bool InRange(int32_t slider)
{
    return slider >= 0 && slider < kAudioSliderCount;
}

// Needs a slider from 0 to 5, as it indexes without a check. A failed store is only noted on
// stderr; the record keeps its new value.
void StoreSetting(int32_t slider)
{
    const SliderRow& row = kSliders[static_cast<size_t>(slider)];
    const franchise::DbResult stored = franchise::SetGameSetting(static_cast<franchise::Setting>(row.setting),
                                                                 sliders[static_cast<size_t>(slider)].value);
    if (stored != franchise::DbResult::Ok) {
        const std::string_view name = tdb::ToString(stored);
        // The name is a view that need not end in a zero byte, so its length is passed along.
        std::fprintf(stderr, "A volume could not be stored (%.*s).\n", static_cast<int>(name.size()), name.data());
    }
}

kiv::KivValue* Present(int32_t index)
{
    return kiv::KivExtObject::GetParam(index);
}

kiv::KivValue* GetSliderData(kiv::KivValue*, int32_t)
{
    if (!Present(1))
        return kiv::KivExtObject::GetUndefinedValue();
    const int32_t slider = GameScriptObject::GetParamInt(1);
    const std::optional<AudioSlider> record = AudioSliderAt(slider);
    // The value shown is the cached option's, which a slider's moves leave as it was until the settings are saved.
    const int32_t value = record ? match::OptgGet(kSliders[static_cast<size_t>(slider)].option) : 0;
    // A number outside 0 to 5 still gets a full array: an empty name, the range 0 to 99 and the
    // value 0.
    return kiv::KivNewArray(std::vector<kiv::KivValue*>{
        kiv::KivNewString(record ? record->name : std::string{}),
        kiv::KivNewInteger(record ? record->minimum : 0),
        kiv::KivNewInteger(record ? record->maximum : kAudioSliderMax),
        kiv::KivNewInteger(value),
    });
}

kiv::KivValue* SliderChanged(kiv::KivValue*, int32_t)
{
    if (!Present(1))
        return kiv::KivExtObject::GetUndefinedValue();
    // A change that the movie leaves out moves nothing.
    const int32_t change = Present(2) ? GameScriptObject::GetParamInt(2) : 0;
    return kiv::KivNewInteger(AudioSliderChange(GameScriptObject::GetParamInt(1), change));
}

kiv::KivValue* SaveSettings(kiv::KivValue*, int32_t)
{
    AudioSlidersSave();
    return kiv::KivExtObject::GetUndefinedValue();
}

}  // namespace

// Moves not yet saved are lost from the table here, while the game settings keep them.
void AudioSlidersFill()
{
    for (size_t i = 0; i < kSliders.size(); ++i) {
        sliders[i].name = franchise::LookupUiText(kSliders[i].name, kNameLimit);
        sliders[i].minimum = 0;
        sliders[i].maximum = kAudioSliderMax;
        sliders[i].value = match::OptgGet(kSliders[i].option);
    }
}

std::optional<AudioSlider> AudioSliderAt(int32_t slider)
{
    if (!InRange(slider))
        return std::nullopt;
    return sliders[static_cast<size_t>(slider)];
}

int32_t AudioSliderChange(int32_t slider, int32_t change)
{
    if (!InRange(slider)) {
        audio::SndApplyAudioSettings();
        return 0;
    }
    AudioSlider& record = sliders[static_cast<size_t>(slider)];
    // A value of 95 moved by 10 gives 105 and is held at 99; 3 moved by -10 gives -7 and is held
    // at 0.
    record.value = std::max(std::min(record.value + change, record.maximum), record.minimum);
    StoreSetting(slider);
    audio::SndApplyAudioSettings();
    return record.value;
}

void AudioSlidersSave()
{
    // Sliders that were not moved are written too, with the value they were filled with; the
    // volumes are applied once, after the last.
    for (int32_t slider = 0; slider < kAudioSliderCount; ++slider) {
        match::OptgSet(kSliders[static_cast<size_t>(slider)].option,
                       static_cast<uint16_t>(sliders[static_cast<size_t>(slider)].value));
        StoreSetting(slider);
    }
    audio::SndApplyAudioSettings();
}

kiv::KivHostFunction AudioSliderNative(WidgetClass widgetClass, std::string_view native)
{
    if (widgetClass != WidgetClass::SkivorSlider)
        return nullptr;
    if (native == "GetSliderData")
        return GetSliderData;
    if (native == "AudioSliderChanged")
        return SliderChanged;
    if (native == "SaveAudioSettings")
        return SaveSettings;
    return nullptr;
}

}  // namespace ui
