/*
 * Steps an option item's value and carries the result on to the skivor editor or the user's SKVR
 * row. Plain steps change the value, give the item's change notice and then refresh the figure.
 * Emphasis steps and presets write both percentages to the editor's body weights before the figure
 * is refreshed, as those weights are what the next step reads. Template steps use the value as an
 * index into a database scan, copy the row found over the user's, and then reload the editor.
 */
#include "ui/editor/option_steps.h"

#include "franchise/data/ids.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/skivor_row.h"
#include "render/figures/skivor_looks.h"
#include "tdb/query.h"
#include "ui/editor/skivor_options.h"
#include "ui/shell_hooks.h"

#include <algorithm>
#include <array>

namespace ui {
namespace {

using namespace tdb::literals;
using tdb::DbResult;

constexpr int32_t kFullEmphasis = 100;
/// The template skivors wait among the unemployed, under a post of their own for each way into a career.
constexpr int32_t kTemplatePostNewCareer = 1;
constexpr int32_t kTemplatePostLaterStart = 2;
constexpr int32_t kCreatedSkivorKind = 2;
constexpr render::SkivorStyle kCreatedAppearanceStyle = render::SkivorStyle::Office;

struct Preset {
    int16_t a;
    int16_t b;
};
/// The emphasis preset item's states, in the order the steps visit them.
constexpr std::array<Preset, 4> kEmphasisPresets{{{0, 0}, {kFullEmphasis, 0}, {0, kFullEmphasis}, {50, 50}}};

/// The percentages are the head skivor's body shape: written into the figure's record and its two mirroring head
/// slots, then the figure is rebuilt.
void ApplyEmphasisToFigure()
{
    SkivorEditorPushBody();
}

void FigureRefresh(const OptionItem& item)
{
    if (item.refreshKind == kRefreshFromStoredValues)
        SkivorEditorRefreshFigure();
    else
        ApplyEmphasisToFigure();
}

// At or past the maximum the value goes to the minimum: with limits 0 to 3, 2 gives 3 and 3 gives
// 0. The item's step size plays no part here.
int32_t WrapUp(const OptionItem& item)
{
    return item.value < item.Maximum() ? item.value + 1 : item.Minimum();
}

int32_t WrapDown(const OptionItem& item)
{
    return item.value > item.Minimum() ? item.value - 1 : item.Maximum();
}

// The caller works out the next value first, so the Before notice still sees the old value and the
// After notice the new one.
void StepWrap(OptionItem& item, int32_t next)
{
    item.Changed(OptionChange::Before);
    item.value = next;
    item.Changed(OptionChange::After);
    FigureRefresh(item);
}

void ApplyPreset(OptionItem& item, int32_t next)
{
    item.value = next;
    // The item's limits come from its own class, so the index is clamped to the table: a value of
    // 7 picks the last preset, 50 and 50.
    const size_t index = static_cast<size_t>(std::clamp<int32_t>(next, 0, kEmphasisPresets.size() - 1));
    SetCreationEmphasis({kEmphasisPresets[index].a, kEmphasisPresets[index].b});
    ApplyEmphasisToFigure();
}

enum class Direction { Up, Down };
enum class Half { A, B };

/// Moves one percentage within the item's limits; a raise past 100 together takes the excess from the other.
void StepEmphasis(OptionItem& item, Half half, Direction direction)
{
    // Starts from the editor's weights, not from the item's value, since a raise of the other half
    // may have lowered this one in the meantime.
    CreationEmphasis emphasis = GetCreationEmphasis();
    int16_t& mine = half == Half::A ? emphasis.a : emphasis.b;
    int16_t& other = half == Half::A ? emphasis.b : emphasis.a;
    const int32_t moved = direction == Direction::Up ? std::min(mine + item.step, item.Maximum())
                                                     : std::max(mine - item.step, item.Minimum());
    mine = static_cast<int16_t>(moved);
    item.value = moved;
    // With A at 60, B at 40 and a step of 5, raising A gives 65 and 35. Lowering needs no such
    // check because the sum can only shrink.
    if (direction == Direction::Up && mine + other > kFullEmphasis)
        other = static_cast<int16_t>(kFullEmphasis - mine);
    SetCreationEmphasis(emphasis);
    FigureRefresh(item);
}

/// The CCID of the n-th template skivor (the last one's past the end); nothing when there is none.
DbResult TemplateSkivor(int32_t index, franchise::SkivorId& chosen)
{
    const int32_t post = Shell().SessionStartKind() != 0 ? kTemplatePostLaterStart : kTemplatePostNewCareer;
    franchise::SkivorId skivor = franchise::SkvrRow::kNobody;
    tdb::DbScan templates("select CCID into ? from SKVR where TGID = ? and COPS = ? order by CCID"_q, &skivor,
                          franchise::kFreeAgentTeam, post);
    int32_t seen = 0;
    // Each row read overwrites the choice, so index 5 among three templates ends on the third. A
    // negative index reads nothing and gives NoRow.
    while (seen <= index && templates.Next()) {
        chosen = skivor;
        ++seen;
    }
    // Tells a failed scan from one that merely ran out of rows.
    DB_TRY(templates.Result());
    return seen > 0 ? DbResult::Ok : DbResult::NoRow;
}

}  // namespace

DbResult OptionSkivorTemplateApply(int32_t index)
{
    franchise::SkivorId chosen = franchise::SkvrRow::kNobody;
    DB_TRY(TemplateSkivor(index, chosen));
    const franchise::SkivorId user = franchise::FranUserSkivorId();
    if (user == franchise::SkvrRow::kNobody)
        return DbResult::NoRow;
    franchise::SkvrRow rows;
    DB_TRY(rows.CopyTo(chosen, user));
    // Must follow the copy, which would otherwise put the template's own values over these marks.
    DB_TRY(tdb::DbExec("update SKVR set CFUC = 1, COTY = ? where CCID = ?"_q, kCreatedSkivorKind, user));
    DB_TRY(render::SkivorCopyAppearanceDefaults(user, kCreatedAppearanceStyle));
    SkivorEditorReloadValues();
    franchise::FranUserSkivorReset();
    return DbResult::Ok;
}

CreationEmphasis GetCreationEmphasis()
{
    const BodyShapeWeights& body = SkivorEditorBodyWeights();
    return {body[1], body[2]};
}

void SetCreationEmphasis(CreationEmphasis emphasis)
{
    SkivorEditorSetBodyShape(emphasis.a, emphasis.b);
}

// The After notice and the refresh come even when the value already stands at its limit.
void OptionStepUpClamped(OptionItem& item)
{
    item.value = std::min(item.value + item.step, item.Maximum());
    item.Changed(OptionChange::After);
    FigureRefresh(item);
}

void OptionStepDownClamped(OptionItem& item)
{
    item.value = std::max(item.value - item.step, item.Minimum());
    item.Changed(OptionChange::After);
    FigureRefresh(item);
}

void OptionStepUpWrap(OptionItem& item)
{
    StepWrap(item, WrapUp(item));
}

void OptionStepDownWrap(OptionItem& item)
{
    StepWrap(item, WrapDown(item));
}

// The wrapped value is the template's index, and the outcome of the copy goes back to the caller.
DbResult OptionSkivorTemplateNext(OptionItem& item)
{
    item.value = WrapUp(item);
    return OptionSkivorTemplateApply(item.value);
}

DbResult OptionSkivorTemplatePrev(OptionItem& item)
{
    item.value = WrapDown(item);
    return OptionSkivorTemplateApply(item.value);
}

void OptionEmphasisPresetNext(OptionItem& item)
{
    ApplyPreset(item, WrapUp(item));
}

void OptionEmphasisPresetPrev(OptionItem& item)
{
    ApplyPreset(item, WrapDown(item));
}

void OptionEmphasisAUp(OptionItem& item)
{
    StepEmphasis(item, Half::A, Direction::Up);
}

void OptionEmphasisADown(OptionItem& item)
{
    StepEmphasis(item, Half::A, Direction::Down);
}

void OptionEmphasisBUp(OptionItem& item)
{
    StepEmphasis(item, Half::B, Direction::Up);
}

void OptionEmphasisBDown(OptionItem& item)
{
    StepEmphasis(item, Half::B, Direction::Down);
}

// Leaves the effect to the item's own Apply: no change notice or figure refresh is given here.
void OptionResetToDefault(OptionItem& item)
{
    item.value = item.defaultValue;
    item.Apply();
}

}  // namespace ui
