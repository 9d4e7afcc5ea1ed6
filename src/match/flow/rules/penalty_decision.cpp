/*
 * Runs the accept-or-decline question on a called foul, from the two possible play results to the
 * answer. One shared set of cells carries it: storing fills in the penalty and both results,
 * asking builds the popup's texts from them, and the answer callback or the frame count settles
 * the choice, which callers read back. The results must therefore be stored before the question is
 * asked or an option's text is read. The per-frame tick ends a popup that nobody answers.
 */
#include "match/flow/rules/penalty_decision.h"

#include "match/engine/kicking/play_kind.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/rules/penalty_rules.h"
#include "match/flow/state/screen_hooks.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/setup/match_teams.h"
#include "match/world/events/play_result.h"

#include "franchise/data/text/display_format.h"
#include "franchise/data/text/text_format.h"
#include "franchise/data/text/ui_text.h"
#include "pending/match_read.h"

#include <array>
#include <cmath>
#include <string_view>

namespace match {
namespace {

/// Option flags: the ball changes hands, the spot is given from the other end, a new series of downs begins.
constexpr int32_t kOptionPossessionChanges = 1 << 0;
constexpr int32_t kOptionMirroredSpot = 1 << 3;
constexpr int32_t kOptionNewSeries = 1 << 4;
/// A new series gains ten yards, or the goal line (50 yards beyond midfield) from 40 yards beyond midfield on.
constexpr float kSeriesYards = 10.0f;
constexpr float kGoalLine = 50.0f;
// Ten yards short of the goal line, so a new series' target of spot plus ten never passes 50.
constexpr float kGoalToGoFrom = 40.0f;
/// Scrimmage flag 16: the ball was kicked on the play.
constexpr int32_t kKickedFlag = 16;
/// The results whose texts are special: the kick-off and the try; a try's second kind 6 is a touchdown.
constexpr uint8_t kKickOffDown = 0;
constexpr uint8_t kTryDown = 6;
constexpr int8_t kTouchdownResult = 6;
// The longest any single piece of text may be before it is joined into a button or a title.
constexpr size_t kPartLength = 63;
/// The overlay level the popup stands on.
constexpr int32_t kPopupLevel = 4;

/// The name of each penalty code, by code.
constexpr std::array<std::string_view, 18> kPenaltyNameIds = {
    "PE08", "PE09", "PE10", "PE11", "PE12", "PE29", "PE13", "PE14", "PE15",
    "PE16", "PE17", "PE18", "PE19", "PE20", "PE21", "PE22", "PE23", "PE24",
};

struct PenaltyDecisionCells {
    // Index of the penalty whose name and player are shown; a reset clears it but leaves the
    // stored options in place.
    int32_t current = kNoCurrentPenalty;
    PenaltyChoice choice = PenaltyChoice::Open;
    bool shown = false;
    int32_t deciding = kNoCurrentPenalty;
    // Indexed by PenaltyOption, so Accept and Decline must stay 0 and 1.
    std::array<PlayResult, 2> options{};
    uint8_t spare = 0;
    // Ticks the popup has been up, not counting those with a lost controller.
    int32_t frames = 0;
};
PenaltyDecisionCells cells;

std::string Cut(std::string text, size_t maxLength)
{
    if (text.size() > maxLength)
        text.resize(maxLength);
    return text;
}

std::string OptionDownText(const PlayResult& option)
{
    // The wording for a kick comes from the play under way, not from the option, which only
    // supplies the down.
    const franchise::KickoffKind kickoff = CurrentPlayKind() == PlayKind::SafetyFreeKick
                                               ? franchise::KickoffKind::AfterSafety
                                               : franchise::KickoffKind::Ordinary;
    return Cut(std::string(franchise::FormatKickOrDown(option.down, kickoff)), kPartLength);
}

std::string OptionSpotText(const PlayResult& option)
{
    // Sides are 0 and 1, so 1 - offense is the other team.
    const int32_t offense = ScrimOffenseSide();
    return Cut(
        franchise::FormatFieldPosition(PenaltyOptionSpot(option), TeamDbTeamId(offense), TeamDbTeamId(1 - offense)),
        kPartLength);
}

}  // namespace

void PenaltyDecisionReset(PenaltyChoice choice)
{
    cells.current = kNoCurrentPenalty;
    cells.choice = choice;
}

PenaltyChoice PenaltyDecisionChoice()
{
    return cells.choice;
}

void PenaltyDecisionSetChoice(PenaltyChoice choice)
{
    cells.choice = choice;
}

bool PenaltyDecisionShown()
{
    return cells.shown;
}

// Both results are copied into the cells, so the popup's texts don't depend on the caller's
// records afterwards.
void PenaltyDecisionStore(int32_t penaltyIndex, const PlayResult& accept, const PlayResult& decline, uint8_t spare)
{
    // The decided penalty is also the current one, whose name the popup and the HUD show.
    cells.current = penaltyIndex;
    cells.deciding = penaltyIndex;
    cells.options[static_cast<size_t>(PenaltyOption::Accept)] = accept;
    cells.options[static_cast<size_t>(PenaltyOption::Decline)] = decline;
    cells.spare = spare;
}

int32_t PenaltyDecisionCurrent()
{
    return cells.current;
}

const PlayResult& PenaltyDecisionOptionRecord(PenaltyOption option)
{
    return cells.options[static_cast<size_t>(option)];
}

// Spot and target must be in the same frame before they are subtracted, so a mirrored option
// negates both the spot and the line to gain. With a new series, a mirrored spotY of -20 becomes
// 20, the target 30 and the distance 10; from 44 the target is 50 and the distance 6.
float PenaltyOptionYardsToGo(const PlayResult& option)
{
    const bool mirrored = (option.flags & kOptionMirroredSpot) != 0;
    const float spot = mirrored ? -option.spotY : option.spotY;
    float goal = 0;
    if ((option.flags & kOptionNewSeries) != 0)
        goal = spot < kGoalToGoFrom ? spot + kSeriesYards : kGoalLine;
    else
        goal = mirrored ? -ScrimLineToGain() : ScrimLineToGain();
    return goal - spot;
}

// The spot as it is displayed, negated at most once: the first case that applies returns, so
// overlapping cases can't cancel each other out. A spotY of -30 is shown as 30 in any of them. The
// result depends on the current penalty and the scrimmage state as well as on the option.
float PenaltyOptionSpot(const PlayResult& option)
{
    const float v = option.spotY;
    if ((option.flags & kOptionMirroredSpot) != 0)
        return -v;
    // The scrimmage side still equals the side that snapped, so possession has not switched on
    // this kick-off.
    const bool fairCatchOnKickOff =
        PenaltyCode(cells.current) == static_cast<int32_t>(PenaltyKind::FairCatchInterference) &&
        ScrimDown() == kKickOffDown && ScrimOffenseSide() == ScrimSnapOffenseSide();
    if (fairCatchOnKickOff)
        return -v;
    if (ScrimFlag(kKickedFlag) && (option.flags & kOptionPossessionChanges) != 0)
        return -v;
    return v;
}

std::string PenaltyOptionText(size_t maxLength, PenaltyOption option)
{
    const PlayResult& record = cells.options[static_cast<size_t>(option)];
    const std::string label = franchise::LookupUiText(option == PenaltyOption::Accept ? "PE01" : "PE02", kPartLength);
    const std::string down = OptionDownText(record);
    const std::string spot = OptionSpotText(record);
    // Rounded to the nearest yard, so 0.4 yards to go becomes 0 and takes the "& IN" wording
    // below.
    const auto yards = static_cast<int32_t>(std::lround(PenaltyOptionYardsToGo(record)));
    std::string text;
    // The kick-off and the try are tested first because they have no down and distance to show.
    if (record.down == kKickOffDown)
        text = franchise::FormatText("%s %s", label, down);
    else if (record.down == kTryDown && record.resultType == kTouchdownResult)
        text = franchise::FormatText("%s TOUCHDOWN", label);
    else if (record.down == kTryDown)
        text = franchise::FormatText("%s REKICK FROM %d", label, yards);
    else if (yards != 0)
        text = franchise::FormatText("%s %s & %d AT %s", label, down, yards, spot);
    else
        text = franchise::FormatText("%s %s & IN AT %s", label, down, spot);
    return Cut(franchise::UpperCased(text), maxLength);
}

std::string PenaltyNameText(size_t maxLength)
{
    // Without a current penalty there is no index to look up, so the name is empty.
    if (cells.current == kNoCurrentPenalty)
        return {};
    const int32_t code = PenaltyCode(cells.current);
    // Guards the table index: a code outside 0 to 17 gives an empty name.
    if (code < 0 || code >= static_cast<int32_t>(kPenaltyNameIds.size()))
        return {};
    // The ids don't follow the codes in sequence (5 is PE29, 6 is PE13), so they must come from
    // the table.
    return franchise::LookupUiText(kPenaltyNameIds[static_cast<size_t>(code)], maxLength);
}

std::string PenaltyDecisionText(size_t maxLength)
{
    const FieldPlayer* player = PenaltyPlayer(cells.current);
    // A foul without a player is shown as #0.
    const int32_t jersey = player != nullptr ? player->jerseyNumber : 0;
    const std::string text = franchise::FormatText("%s %s #%i", PenaltyNameText(kPartLength), "ON", jersey);
    return Cut(franchise::UpperCased(text), maxLength);
}

void PenaltyDecisionAsk()
{
    // Clears an earlier answer, so that the choice read while the popup is up is not a stale one.
    cells.choice = PenaltyChoice::Open;
    pending::PenaltyDecisionUpNotice();
    // The two button labels travel as one string, split by a bar, with Accept first.
    const std::string buttons = franchise::FormatText("%s|%s", PenaltyOptionText(kPartLength, PenaltyOption::Accept),
                                                      PenaltyOptionText(kPartLength, PenaltyOption::Decline));
    MatchPopupRequest(MatchPopupKind::TwoButtons, franchise::LookupUiText("PE00"), PenaltyDecisionText(kPartLength),
                      buttons, PenaltyDecisionAnswer);
    cells.frames = 0;
    cells.shown = true;
}

// Callback of the popup. It records the choice and marks the popup as gone, but unlike the closing
// and the timeout it doesn't close the screen level.
void PenaltyDecisionAnswer(int32_t button)
{
    // Any other button leaves the choice open, and the match asks again.
    if (button == static_cast<int32_t>(PenaltyChoice::Accept) || button == static_cast<int32_t>(PenaltyChoice::Decline))
        cells.choice = static_cast<PenaltyChoice>(button);
    cells.shown = false;
}

// Takes the popup down without touching the choice, which stays as it was.
void PenaltyDecisionClosed()
{
    cells.shown = false;
    ScreenLevelClose(kPopupLevel);
}

void PenaltyDecisionTick()
{
    // A lost controller freezes the count, so the player doesn't run out of time while unable to
    // answer.
    if (!cells.shown || pending::MatchControllerLost())
        return;
    // The tick after the limit is reached gives up: with a limit of 3, three ticks count and the
    // fourth sets NoAnswer.
    if (cells.frames < kPenaltyPopupFrames) {
        ++cells.frames;
        return;
    }
    cells.choice = PenaltyChoice::NoAnswer;
    cells.shown = false;
    ScreenLevelClose(kPopupLevel);
}

int32_t PenaltyDecisionFrames()
{
    return cells.frames;
}

}  // namespace match
