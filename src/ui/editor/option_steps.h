// The left and right steps of the settings screens' option items: clamped numbers, wrapping choices, the choice of
// the head skivor's template, and the head skivor's two shared emphasis percentages with their three presets. An
// item keeps its value; the item's kind gives its limits, its change notice and its apply operation. The emphasis
// percentages A and B each stay within 0..100 and a raise never lets A + B pass 100.
#pragma once

#include <cstdint>

#include "tdb/result.h"

namespace ui {

/// When an item's change notice is given: before or after the value moves.
enum class OptionChange : int32_t { Before = 0, After = 1 };
/// Refresh kind 1 rebuilds the head figure from the stored creation values; any other kind first writes the
/// emphasis percentages into it.
inline constexpr int32_t kRefreshFromStoredValues = 1;

class OptionItem {
public:
    virtual ~OptionItem() = default;
    [[nodiscard]] virtual int32_t Minimum() const = 0;
    [[nodiscard]] virtual int32_t Maximum() const = 0;
    virtual void Changed(OptionChange) {}
    virtual void Apply() {}

    int32_t value = 0;
    int32_t step = 1;
    int32_t defaultValue = 0;
    int32_t refreshKind = 0;
};

/// The two halves of the head skivor's emphasis on the creation screen: his body shape, the editor's body weights 1
/// and 2, so that the settings steps and the editor's body items move the same values.
struct CreationEmphasis {
    int16_t a = 0;
    int16_t b = 0;
    friend bool operator==(const CreationEmphasis&, const CreationEmphasis&) = default;
};
[[nodiscard]] CreationEmphasis GetCreationEmphasis();
void SetCreationEmphasis(CreationEmphasis emphasis);

/// Numbers stop at their limits.
void OptionStepUpClamped(OptionItem& item);
void OptionStepDownClamped(OptionItem& item);
/// Choices wrap from the last to the first and back, with a change notice before and after.
void OptionStepUpWrap(OptionItem& item);
void OptionStepDownWrap(OptionItem& item);
/// Copies the n-th template skivor (the last for an index past them) over the user's skivor: his id is kept, and he
/// is marked as the user's, made kind, with the made looks. NoRow when there is no template or no user skivor.
[[nodiscard]] tdb::DbResult OptionSkivorTemplateApply(int32_t index);
/// Step through the template skivors and copy the chosen one over the user's skivor.
tdb::DbResult OptionSkivorTemplateNext(OptionItem& item);
tdb::DbResult OptionSkivorTemplatePrev(OptionItem& item);
/// Step through the presets (none, all A, all B, half each) and apply the chosen one.
void OptionEmphasisPresetNext(OptionItem& item);
void OptionEmphasisPresetPrev(OptionItem& item);
/// Move one percentage; a raise takes from the other what would pass 100.
void OptionEmphasisAUp(OptionItem& item);
void OptionEmphasisADown(OptionItem& item);
void OptionEmphasisBUp(OptionItem& item);
void OptionEmphasisBDown(OptionItem& item);
void OptionResetToDefault(OptionItem& item);

}  // namespace ui
