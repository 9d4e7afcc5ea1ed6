// Punts, field goals and the four returns of a simulated game: kickoff, punt, fumble and interception returns.
#include "core/random/random_streams.h"
#include "franchise/office/quick_sim/quick_sim_state.h"

#include <algorithm>

namespace franchise {

namespace {

using enum QuickSimUnit;
using enum QuickSimRatingField;
using enum Position;
using enum PickTableKind;

// The result is not tested for null, so a caller may name only a unit, slot and depth that the
// unit has.
QuickSimPlayer& UnitPlayer(QuickSimTeam& team, QuickSimUnit unit, Position slot, int32_t depth = 0)
{
    return *FindRolePlayer(team, unit, slot, depth);
}

// Called once for each attempt with `made` false, and a second time with `made` true when the kick
// is good. A good kick from 42 yards thus adds to gkad and then to gkmd, while a miss adds to gkad
// alone.
void CreditFieldGoalRange(QuickSimMatch& match, QuickSimPlayer& kicker, int32_t distance, bool made)
{
    if (distance < 30) {
        made ? Credit<"gkma"_cc>(match, kicker) : Credit<"gkaa"_cc>(match, kicker);
    } else if (distance < 40) {
        made ? Credit<"gkmc"_cc>(match, kicker) : Credit<"gkac"_cc>(match, kicker);
    } else if (distance < 50) {
        made ? Credit<"gkmd"_cc>(match, kicker) : Credit<"gkad"_cc>(match, kicker);
    } else {
        made ? Credit<"gkme"_cc>(match, kicker) : Credit<"gkae"_cc>(match, kicker);
    }
}

/// The player of the team that kicked or lost the ball who brings the returner down, if the draw names a place.
QuickSimPlayer* ReturnTackler(QuickSimMatch& match)
{
    constexpr int32_t kFirstSlot = 3;
    constexpr int32_t kLastSlot = 9;
    // The office's stream, as this draw has always been apart from the simulation's own.
    const int32_t slot = core::RandomBetween(core::RandomStream::Scene, kFirstSlot, kLastSlot);
    // Where this is null, QuickSimAdvanceBall picks a tackler itself. The possession has already
    // changed, so Defence() is the team that kicked or lost the ball.
    return FindRolePlayer(match.Defence(), O1, static_cast<Position>(slot), 0);
}

/// A return that ends in the end zone scores; otherwise the returner is checked for a knock.
void KickoffReturn(QuickSimMatch& match)
{
    QuickSimTeam& offence = match.Offence();
    QuickSimPlayer* r = &UnitPlayer(offence, O4, KR, 0);
    // The first returner takes it in (speed + 192) / 2 cases of 256: a speed of 200 gives 196,
    // about 77 in 100. Otherwise the second one does.
    if (QuickSimRand(256) >= (RatingA(*r, PSPD) + 192) / 2)
        r = &UnitPlayer(offence, O4, KR, 1);
    // The receiving team's own goal line is at 50, so a ball at 55 or more came down at least five
    // yards behind it. Nothing is credited to the returner in that case.
    if (match.position >= 55) {
        match.position = kTouchbackSpot;
        if (match.kicker)
            Credit<"gktb"_cc>(match, *match.kicker);
        match.play = QuickSimPlayKind::Pass;
        return;
    }
    Credit<"grka"_cc>(match, *r);
    int32_t w = QuickSimSignedRandom(RatingA(*r, PACC) + RatingA(*r, PAGI)) / 28 + 12;
    // Each round first asks whether the returner breaks free: ratings of 180 and 200 give 38 in
    // 256. Then he either gets enough yards to score or gains some more. A run that is long enough
    // already still goes through further rounds, so the loop ends only on a failed first draw.
    for (;;) {
        if (QuickSimRand(256) >= (RatingA(*r, PBTK) + RatingA(*r, PAGI)) / 10)
            break;
        if (QuickSimRand(256) < w / 2) {
            w = match.position + 50;
            continue;
        }
        w += (QuickSimRand(RatingA(*r, PSPD)) >> 3) + 8;
    }
    // Taken before the ball moves, because QuickSimAdvanceBall changes the position and
    // QuickSimTouchdown then puts the ball on the try spot. It is the length given to the scoring
    // record.
    const int32_t toGoal = match.position - kGoalLine;
    const QuickSimAdvanceResult result = QuickSimAdvanceBall(match, w, r, nullptr);
    QuickSimPlayer& coverage = UnitPlayer(match.Defence(), D4, KOS);
    if (result == QuickSimAdvanceResult::Touchdown) {
        Credit<"grkt"_cc>(match, *r);
        QuickSimTouchdown(match);
        RecordSimScore(match, ScoreKind::KickoffTouchdown, r, r, toGoal);
        QuickSimInjuryCheck(match, match.Defence(), coverage, 10);
    } else {
        QuickSimInjuryCheck(match, offence, *r, 22);
        // Pass only stands for an ordinary down, and the next QuickSimCallPlay chooses afresh.
        // After a fumble or a safety the kind must stay, as it says that a fumble return or a free
        // kick comes next.
        if (result != QuickSimAdvanceResult::Fumble && result != QuickSimAdvanceResult::Safety)
            match.play = QuickSimPlayKind::Pass;
        if (result == QuickSimAdvanceResult::Fumble && QuickSimRand(100) < 50)
            QuickSimInjuryCheck(match, match.Defence(), coverage, 10);
    }
    Credit<"grky"_cc>(match, *r, w);
    Credit<"grkL"_cc>(match, *r, w);
    TeamCredit<"tskr"_cc>(offence, w);
    offence.returnYards += w;
}

void PuntReturn(QuickSimMatch& match)
{
    QuickSimTeam& offence = match.Offence();
    QuickSimPlayer& r = UnitPlayer(offence, D3, PR);
    QuickSimPlayer& punter = UnitPlayer(match.Defence(), O2, P);
    // The ball is brought back in PKRT / 8 + 188 cases of 256, so a rating of 200 gives 213. In
    // the others the punter's net is the whole punt.
    if (QuickSimRand(256) >= RatingR(r, PKRT) / 8 + 188) {
        Credit<"gpny"_cc>(match, punter, match.lastPunt);
        match.play = QuickSimPlayKind::Pass;
        return;
    }
    Credit<"grpa"_cc>(match, r);
    int32_t w = QuickSimSignedRandom(RatingA(r, PAGI) + RatingA(r, PACC) + 20) >> 5;
    for (;;) {
        if (QuickSimRand(256) >= (RatingA(r, PBTK) + RatingA(r, PAGI)) / 11)
            break;
        if (QuickSimRand(256) < w / 2 + 6) {
            w = match.position + 50;
            continue;
        }
        w += QuickSimRand(RatingA(r, PSPD)) / 6 + 4;
    }
    const int32_t toGoal = match.position - kGoalLine;
    const QuickSimAdvanceResult result = QuickSimAdvanceBall(match, w, &r, ReturnTackler(match));
    QuickSimPlayer& ownPunter = UnitPlayer(offence, O2, P);
    if (result == QuickSimAdvanceResult::Touchdown) {
        Credit<"grpt"_cc>(match, r);
        QuickSimTouchdown(match);
        RecordSimScore(match, ScoreKind::PuntTouchdown, &r, &r, toGoal);
        QuickSimInjuryCheck(match, offence, ownPunter, 10);
    } else {
        QuickSimInjuryCheck(match, offence, r, 22);
        if (result != QuickSimAdvanceResult::Fumble && result != QuickSimAdvanceResult::Safety)
            match.play = QuickSimPlayKind::Pass;
        if (result == QuickSimAdvanceResult::Fumble && QuickSimRand(100) < 50)
            QuickSimInjuryCheck(match, offence, ownPunter, 10);
    }
    Credit<"grpy"_cc>(match, r, w);
    Credit<"grpL"_cc>(match, r, w);
    // The return comes off the punter's net: a punt of 45 yards brought back 12 leaves 33.
    Credit<"gpny"_cc>(match, punter, match.lastPunt - w);
    TeamCredit<"tspr"_cc>(offence, w);
    offence.returnYards += w;
}

void TurnoverReturn(QuickSimMatch& match)
{
    const bool fumble = match.play == QuickSimPlayKind::FumbleReturn;
    if (!match.returner) {
        match.play = QuickSimPlayKind::Pass;
        return;
    }
    QuickSimPlayer& r = *match.returner;
    // Chance in 256 of each further burst. Ratings that add up to 320 give 45 after a fumble and
    // 80 after an interception, so interceptions are carried farther.
    const int32_t k = (RatingA(r, PBTK) + QuickSimRating(r, PAGI)) / (fumble ? 7 : 4);
    const int32_t start = fumble ? 0 : -3;
    if (match.position >= kOwnGoalLine) {
        match.position = kTouchbackSpot;
        match.play = QuickSimPlayKind::Pass;
        return;
    }
    // The shift rounds toward minus infinity, so a draw of -40 gives -2 where a division by 32
    // would give -1.
    int32_t w = start + (QuickSimSignedRandom(RatingA(r, PSPD) + QuickSimRating(r, PAGI)) >> 5);
    while (QuickSimRand(256) < k) {
        if (QuickSimRand(256) < w + RatingR(r, PAWR) / 16)
            w = match.position + 50;
        else
            w += QuickSimRand(RatingA(r, PSPD)) / 6 + 4;
    }
    // Keeps the runner out of his own end zone. From position 47 a loss of 5 is cut to 2, which
    // leaves the ball at 49, a yard short of the goal line.
    w = std::max(w, match.position - 49);
    const int32_t toGoal = match.position - kGoalLine;
    const QuickSimAdvanceResult result = QuickSimAdvanceBall(match, w, &r, ReturnTackler(match));
    if (result == QuickSimAdvanceResult::Touchdown) {
        fumble ? Credit<"glft"_cc>(match, r) : Credit<"gsit"_cc>(match, r);
        QuickSimTouchdown(match);
        RecordSimScore(match, fumble ? ScoreKind::FumbleTouchdown : ScoreKind::InterceptionTouchdown, &r, &r, toGoal);
        TeamCredit<"tsdd"_cc>(match.Defence());
    } else {
        QuickSimInjuryCheck(match, match.Offence(), r, 12);
        if (result != QuickSimAdvanceResult::Fumble && result != QuickSimAdvanceResult::Safety)
            match.play = QuickSimPlayKind::Pass;
    }
    if (!QuickSimPlayWipedOut(match)) {
        if (fumble) {
            Credit<"glfy"_cc>(match, r, w);
        } else {
            Credit<"gsiy"_cc>(match, r, w);
            Credit<"gslR"_cc>(match, r, w);
        }
    }
}

}  // namespace

// Returns the distance with the flag kPuntNotReturned set when no return follows;
// QuickSimResolvePlay tests that flag alone. The ball is moved in the punting team's terms, and
// the change of possession turns the spot round afterwards.
int32_t QuickSimPunt(QuickSimMatch& match)
{
    QuickSimTeam& offence = match.Offence();
    QuickSimPlayer& punter = UnitPlayer(offence, O2, P);
    Credit<"gpat"_cc>(match, punter);
    TeamCredit<"tspu"_cc>(offence);
    match.kicker = &punter;
    if (QuickSimRand(256) == 0) {
        QuickSimPlayer& blocker = PickRolePlayer(match.Defence(), Coverage, 2);
        Credit<"glbl"_cc>(match, blocker);
        Credit<"gpbl"_cc>(match, punter);
        QuickSimInjuryCheck(match, offence, punter, 10);
        match.lastPunt = 0;
        // A blocked punt leaves the ball where it was, so the other team takes over at that spot.
        return kPuntNotReturned;
    }
    // A power of 200 gives 28 to 53 yards. With an accuracy of 200 as well, each round of the loop
    // below has 105 chances in 256 of adding up to 8 more.
    int32_t distance = QuickSimRand(RatingR(punter, PKPR) + 256) / 18 + 28;
    while (QuickSimRand(256) < (RatingR(punter, PKAC) + RatingR(punter, PKPR) + 128) / 5)
        distance += QuickSimRand(9);
    const int32_t h = match.position;
    bool returned = true;
    // A ball that reaches the end zone counts only up to the goal line, and its net loses 20 yards
    // more. From position -5 that is 45 yards gross and 25 net.
    if (h - distance < kGoalLine + 1) {
        Credit<"gptb"_cc>(match, punter);
        Credit<"gpya"_cc>(match, punter, h + 50);
        Credit<"gplN"_cc>(match, punter, h + 50);
        Credit<"gpny"_cc>(match, punter, h + 30);
        TeamCredit<"tsPd"_cc>(offence, h + 50);
        match.position = kRedZoneLine;
        returned = false;
    } else {
        match.position = h - distance;
        Credit<"gpya"_cc>(match, punter, distance);
        Credit<"gplN"_cc>(match, punter, distance);
        TeamCredit<"tsPd"_cc>(offence, distance);
        if (match.position < kRedZoneLine) {
            Credit<"gppt"_cc>(match, punter);
            if (QuickSimRand(256) < RatingR(punter, PKAC) / 4) {
                // The net is credited here because PuntReturn, which does it otherwise, will not
                // run for this punt.
                Credit<"gpny"_cc>(match, punter, distance);
                returned = false;
            }
        }
    }
    match.lastPunt = distance;
    return returned ? distance : distance | kPuntNotReturned;
}

void QuickSimFieldGoal(QuickSimMatch& match)
{
    QuickSimTeam& offence = match.Offence();
    QuickSimPlayer& kicker = UnitPlayer(offence, O3, K);
    // The 50 yards from midfield to the goal line plus 17 for the end zone and the spot of the
    // kick: position -20 is a 47-yard attempt.
    const int32_t distance = match.position + 67;
    Credit<"gkfa"_cc>(match, kicker);
    CreditFieldGoalRange(match, kicker, distance, false);
    const int32_t blockSpread = QuickSimSignedRandom(QuickSimScale(match.Defence().rating.offence));
    if (QuickSimRand(256) < (blockSpread + 1) / 32) {
        QuickSimPlayer& blocker = PickRolePlayer(match.Defence(), Coverage, 2);
        Credit<"glbl"_cc>(match, blocker);
        Credit<"gkfb"_cc>(match, kicker);
        match.down = kTurnover;
        QuickSimInjuryCheck(match, offence, kicker, 10);
        return;
    }
    // Chance in 256 that the kick is good. With power and accuracy both 200, 47 yards gives 200 -
    // 296 + 200 = 104, and 60 yards gives 0, which can't succeed. From 30 yards power plays no
    // part and the same accuracy gives 220.
    int32_t w = 0;
    if (distance >= 40)
        w = RatingR(kicker, PKPR) + 8 * (10 - distance) + RatingR(kicker, PKAC);
    else
        w = std::clamp(2 * (40 - distance) + RatingR(kicker, PKAC), 6, 225);
    if (QuickSimRand(256) >= w) {
        // The position is left alone, so the other team takes over where the ball was snapped.
        match.down = kTurnover;
        return;
    }
    Credit<"gkfL"_cc>(match, kicker, distance);
    Credit<"gkfm"_cc>(match, kicker);
    CreditFieldGoalRange(match, kicker, distance, true);
    if (match.redZone) {
        TeamCredit<"tsof"_cc>(offence);
        TeamCredit<"tsdf"_cc>(match.Defence());
    }
    offence.periodPoints += 3;
    ++match.scoring.drivePlays;
    RecordSimScore(match, ScoreKind::FieldGoal, &kicker, &kicker, distance);
    match.position = kKickoffSpot;
    // The offence stays the same and the down is below kTurnover, so the scoring team is the one
    // that kicks off.
    match.play = QuickSimPlayKind::Kickoff;
    match.down = kFirstDown;
    match.redZone = false;
}

void QuickSimReturn(QuickSimMatch& match)
{
    const QuickSimPlayKind kind = match.play;
    switch (kind) {
    case QuickSimPlayKind::KickoffReturn:
        KickoffReturn(match);
        break;
    case QuickSimPlayKind::PuntReturn:
        PuntReturn(match);
        break;
    default:
        TurnoverReturn(match);
        break;
    }
    // The kind that the return left behind tells how it ended. Without one of these three endings
    // a new series starts here. A lost ball keeps its down, which makes QuickSimGame change
    // possession and play the next return.
    const bool scored = match.play == QuickSimPlayKind::Try;
    const bool lostIt = match.play == QuickSimPlayKind::FumbleReturn && match.down == kLostBall;
    // A safety on the return has set up the free kick, which the new series must not undo.
    const bool safety = match.play == QuickSimPlayKind::Kickoff;
    if (!scored && !lostIt && !safety) {
        match.down = kFirstDown;
        match.distance = kFirstDownDistance;
        match.redZone = false;
    }
}

}  // namespace franchise
