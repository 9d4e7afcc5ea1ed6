/*
 * Keeps one record (the waiting notice, the help countdown and the place last seen) and turns it
 * into calls on the office bar. The bar is looked up afresh for each use and not stored, so bars
 * may come and go between calls. Rank changes pass through OfficeHudFlash like other notices, so
 * they too wait when there is no bar.
 */
#include "ui/widgets/office/office_hud_notices.h"

#include "franchise/data/people_queries.h"
#include "franchise/data/skivors/ranking.h"
#include "franchise/data/text/ui_text.h"
#include "office/interaction/help_texts.h"
#include "ui/widgets/office/office_hud.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>

namespace ui {
namespace {

constexpr size_t kNoticeLength = 30;
constexpr int32_t kNoPlace = -1;

struct NoticeText {
    HudNotice notice;
    std::string_view text;
};
constexpr NoticeText kNoticeTexts[] = {
    {HudNotice::GoalAchieved, "HF01"},       {HudNotice::GoalSlipped, "HF02"}, {HudNotice::AllGoalsAchieved, "HF03"},
    {HudNotice::SimulationComplete, "HF06"}, {HudNotice::OnTheClock, "HF00"},  {HudNotice::RankDropped, "HF05"},
    {HudNotice::RankRose, "HF04"},
};

struct NoticeState {
    HudNotice pending = HudNotice::None;
    int8_t helpCountdown = kHelpIdle;
    int32_t lastPlace = kNoPlace;
};
NoticeState notices;

}  // namespace

void OfficeHudFlash(HudNotice notice)
{
    const OfficeHud* bar = CurrentOfficeHud();
    if (bar == nullptr) {
        // There is room for one waiting notice: a second one before the bar starts replaces the
        // first.
        notices.pending = notice;
        return;
    }
    const auto* row = std::ranges::find(kNoticeTexts, notice, &NoticeText::notice);
    if (row == std::end(kNoticeTexts))
        return;
    bar->VisFlash(static_cast<int32_t>(notice), franchise::LookupUiText(row->text, kNoticeLength));
}

void OfficeHudFlashPending()
{
    if (notices.pending == HudNotice::None || CurrentOfficeHud() == nullptr)
        return;
    const HudNotice notice = notices.pending;
    // Cleared before the flash, because OfficeHudFlash writes pending again if it finds no bar;
    // clearing afterwards would lose that notice.
    notices.pending = HudNotice::None;
    OfficeHudFlash(notice);
}

HudNotice OfficeHudPendingFlash()
{
    return notices.pending;
}

void OfficeHudSetHelpCountdown(int8_t frames)
{
    notices.helpCountdown = frames;
}

int8_t OfficeHudHelpCountdown()
{
    return notices.helpCountdown;
}

void OfficeHudHelpTick()
{
    if (notices.helpCountdown == kHelpIdle)
        return;
    // From 10, ten ticks bring the count to 0; the eleventh hides the help, and the decrement
    // below turns 0 into -1, which is kHelpIdle, so this happens once. Without a bar the count
    // runs out all the same.
    if (notices.helpCountdown == 0)
        if (const OfficeHud* bar = CurrentOfficeHud())
            bar->UpdateContextHelp(office::kNoHelpContext, false);
    --notices.helpCountdown;
}

void OfficeHudHelpForDraft(bool on)
{
    if (const OfficeHud* bar = CurrentOfficeHud())
        bar->UpdateContextHelp(office::kDraftHelpContext, on);
}

void OfficeHudRankFlash()
{
    // Outside a career there is nobody to rank.
    if (!franchise::FranHasUserSkivor())
        return;
    // An unranked skivor has place 0, which is no place at all: going from it or to it is neither a rise nor a drop.
    const franchise::SkivorId user = franchise::FranUserSkivorId();
    // The place of the skivor looked up last is kept; the user's must be read afresh.
    if (franchise::FranSkivorRankingRefresh(user) != franchise::DbResult::Ok) {
        // lastPlace keeps its value, so the next good read is compared with the place before the
        // failure.
        std::fprintf(stderr, "The skivor ranking cannot be read for the office bar's notice.\n");
        return;
    }
    const int32_t place = franchise::FranSkivorRankPosition(user);
    const bool bothRanked = notices.lastPlace > 0 && place > 0;
    if (bothRanked && place != notices.lastPlace)
        OfficeHudFlash(place < notices.lastPlace ? HudNotice::RankRose : HudNotice::RankDropped);
    // Stored even when nothing was flashed: places 12, 0, 9 on three visits flash nothing, while
    // 12 then 9 flashes RankRose.
    notices.lastPlace = place;
}

void OfficeHudRankReset()
{
    notices.lastPlace = kNoPlace;
}

}  // namespace ui
