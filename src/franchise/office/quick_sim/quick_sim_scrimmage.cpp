// Passes and runs of a simulated game: protection, the target and the depth of a pass, its completion or
// interception, sacks and scrambles, and the yards of a catch or a carry with the tackles broken on the way.
#include "franchise/office/quick_sim/quick_sim_state.h"

#include <algorithm>

namespace franchise {

namespace {

using enum QuickSimUnit;
using enum QuickSimRatingField;
using enum Position;
using enum PickTableKind;

constexpr int32_t kCallZone = 1;   ///< the defence sits back in zones
constexpr int32_t kCallBlitz = 2;  ///< the defence comes after the passer

// The numeric values matter as well as the names: they index kAccuracy, and Incomplete multiplies
// them by 5 and 10 to place an interception. Reordering the depths changes both.
enum class PassDepth : int32_t { Short, Medium, Deep };

// One accuracy rating for each PassDepth, in the enum's order, so an entry added to one must be
// added to the other.
constexpr std::array<QuickSimRatingField, 3> kAccuracy{IZIC, IZID, IZIE};

// Returns the roster object itself, not a copy, because QuickSimRun compares addresses with it to
// tell a scramble from a normal carry. The lookup result is dereferenced at once, so the team must
// have a player to find for this role.
QuickSimPlayer& Quarterback(QuickSimTeam& team)
{
    return *FindRolePlayer(team, O0, QB, 0);
}

/// The shares of the three depths for this receiver and situation.
struct DepthShares {
    // Tested first, out of 100. The deep share then applies to a second draw made only when the
    // throw is not short, and medium takes what is left. With 80 and 10, about 80 throws in 100
    // are short, 2 deep and 18 medium.
    int32_t shortShare;
    int32_t deepShare;
};

DepthShares PassShares(QuickSimMatch& match, QuickSimPlayer& passer, QuickSimPlayer& receiver, int32_t call)
{
    DepthShares shares{80, 10};
    if (receiver.slot == WR) {
        // Only wide receivers have a deep share built from ratings. With all three ratings at 200
        // it is (200 + 100 + 400 - 238) / 12 = 38.
        shares = {5, (RatingR(passer, PTHP) + RatingR(passer, IZIE) / 2 + 2 * RatingA(receiver, PSPD) - 238) / 12};
    } else if (receiver.slot == TE) {
        shares = {20, 10};
    }
    // From third down on, a short distance removes deep throws and a long one trades short throws
    // for deeper ones. Shares are not clamped: a receiver's 5 becomes -5 on third and long, which
    // simply means that the draw does not choose short.
    if (match.down >= kThirdDown) {
        if (match.distance < 7) {
            shares.deepShare -= 10;
        } else {
            shares.shortShare -= 10;
            shares.deepShare += 5;
        }
    }
    // Within ten yards of the goal there is no room for a deep throw. The defence's call is
    // applied afterwards, so a zone call can still lift the deep share from 0 to 2.
    if (match.position - kGoalLine < 10) {
        shares.shortShare += 10;
        shares.deepShare = 0;
    }
    if (call == kCallBlitz) {
        shares.shortShare += 2;
        shares.deepShare -= 2;
    } else if (call == kCallZone) {
        shares.shortShare -= 2;
        shares.deepShare += 2;
    }
    return shares;
}

// The outcome of choosing a throw. The defender points into the defence's roster and is not owned
// here; the chance is only a starting value, to which CompletionChance adds the rest.
struct Throw {
    PassDepth depth;
    QuickSimPlayer* defender;
    int32_t chance;
};

// Settles the depth and the covering defender together, since each depth starts from its own
// formula. With ratings of 200 for the passer and receiver, short starts at 16; against a defender
// rated 160, medium starts at 12 - 5 = 7 and deep at 5 - 26 = -21.
Throw ChooseThrow(QuickSimMatch& match, QuickSimPlayer& passer, QuickSimPlayer& receiver, int32_t call)
{
    const DepthShares shares = PassShares(match, passer, receiver, call);
    if (QuickSimRand(100) < shares.shortShare) {
        QuickSimPlayer& defender = QuickSimPickCoverage(match);
        return {PassDepth::Short, &defender, RatingR(passer, IZIC) / 12};
    }
    const int32_t v = QuickSimRand(100);
    QuickSimPlayer& defender = PickRolePlayer(match.Defence(), Coverage, 2);
    if (v < shares.deepShare) {
        const int32_t f = (RatingR(passer, IZIE) / 2 + RatingR(passer, PTHP) - 128) / 32 - RatingA(defender, PSPD) / 6;
        return {PassDepth::Deep, &defender, f};
    }
    const int32_t f = (RatingR(passer, IZID) / 2 + RatingHk(receiver) - 128) / 14 - RatingA(defender, PAGI) / 32;
    return {PassDepth::Medium, &defender, f};
}

// Gives a percentage that Thrown compares with a draw out of 100. It is not clamped, so a value of
// zero or less cannot complete and one of 100 or more cannot fail.
int32_t CompletionChance(QuickSimMatch& match, QuickSimPlayer& passer, QuickSimPlayer& receiver, const Throw& pass,
                         int32_t call)
{
    const int32_t a = match.Defence().defenceAggression;
    // The two call adjustments run in opposite directions as aggression rises. At 160 the blitz
    // term is 95 >> 4 = 5 and the zone term is 10; at 0 they are 15 and 0.
    const int32_t z = (255 - a) >> 4;
    const int32_t l = a / 16;
    QuickSimPlayer& p = *pass.defender;
    int32_t f = pass.chance;
    if (call == kCallBlitz)
        f -= z;
    else if (call == kCallZone)
        f += l;
    const int32_t accuracy = RatingR(passer, kAccuracy[static_cast<size_t>(pass.depth)]);
    // The sum is divided by 52 and centred on 43. For example, parts of 714 for the passer against
    // the backs, 80 for the duel with the defender and 190 for the rest make 984 / 52 = 18, so 61
    // is added to the starting chance.
    f += ((RatingR(passer, PAWR) - 2 * match.Defence().rating.backs + 198) * 3 +
          ((accuracy - RatingR(p, PAWR)) * 2 + RatingHk(receiver) - RatingA(p, PSPD)) * 2 + RatingR(receiver, PAWR) +
          RatingR(passer, PTHP) - RatingA(p, PACC)) /
             52 +
         43;
    if (match.redZone)
        f += (RatingR(passer, IZIC) - 232) / 8 + (QuickSimScale(match.Offence().rating.defence) - 232) / 8;
    return f;
}

/// After the catch, each tackle that the receiver breaks adds yards; one may take him all the way.
int32_t AfterCatchBreaks(QuickSimMatch& match, QuickSimPlayer& w, QuickSimPlayer& q, int32_t y, int32_t d, int32_t call,
                         int32_t k, int32_t s)
{
    // The tackler stays the same for the whole loop, so the odds of each further break do not
    // change. With every rating at 150 and s at 0, the threshold is 900 / 35 = 25 in 256.
    for (;;) {
        const int32_t breakDraw = QuickSimRand(256);
        if (breakDraw >=
            (5 * RatingA(w, PBTK) + 2 * RatingA(w, PAGI) + RatingR(w, PSTR) + s - RatingR(q, PTAK) - RatingR(q, PSTR)) /
                35)
            return d;
        const int32_t goneDraw = QuickSimRand(256);
        if (goneDraw < (2 * (RatingR(w, PAWR) + RatingA(w, PSPD)) + y - RatingR(q, PAWR) - RatingA(q, PSPD)) / 256) {
            // Replaces the yards after the catch instead of adding to them, so that y + d comes to
            // position + 50. At position 10 with 12 yards in the air, d becomes 48 and the total
            // 60.
            d = match.position - y + 50;
            continue;
        }
        // The shift rounds a negative draw down, so -1 becomes -1 rather than 0, and the added 1
        // brings that back to no gain. Larger negative draws still cost yards.
        d += (QuickSimSignedRandom(2 * RatingA(w, PACC) + RatingA(w, PSPD) + RatingR(w, PAWR) + s - RatingA(q, PSPD) -
                                   RatingR(q, PAWR)) >>
              6) +
             1;
        if (match.position - d - y + 50 < -40 && QuickSimRand(100) < 50)
            d = match.position - y + 50;
        if (call == kCallBlitz)
            d -= QuickSimRand(k);
        else if (call == kCallZone)
            d += QuickSimRand(k);
    }
}

// Returns the yards in the air and sets d to the first yards after the catch. Only a short pass to
// a back gives d a value here; otherwise it is zero.
int32_t AirYards(QuickSimPlayer& w, QuickSimPlayer& passer, PassDepth depth, int32_t s, int32_t& d)
{
    d = 0;
    switch (depth) {
    case PassDepth::Medium:
        return (QuickSimSignedRandom(RatingA(w, PSPD) + 2 * RatingA(w, PACC) + 2 * s + RatingA(w, PAGI) - 256) >> 9) +
               3;
    case PassDepth::Deep: {
        const int32_t l2 =
            QuickSimSignedRandom(2 * s + RatingA(w, PACC) + 2 * RatingA(w, PSPD) + RatingR(w, PAWR) - 256);
        // A second draw separates the long bomb, based on 33 yards, from the ordinary deep ball,
        // based on 16. With the three ratings at 200 the bomb comes in 856 / 16 = 53 cases of 256.
        if (QuickSimRand(256) < (RatingR(passer, PTHP) + RatingR(passer, IZIE) + RatingA(w, PAGI) + 256) / 16) {
            const int32_t extra = QuickSimSignedRandom(RatingA(w, PSPD));
            return (l2 >> 6) + 33 + (extra >> 3);
        }
        return (l2 >> 6) + 16;
    }
    case PassDepth::Short:
        break;
    }
    // Backs catch near or behind the line, hence the -2, and make their yards on the run, so their
    // gain is split between y and d. Other receivers get a single figure.
    if (w.slot == HB || w.slot == FB) {
        const int32_t y = (QuickSimSignedRandom(RatingR(w, PAWR) + RatingR(passer, IZIC) + s - 256) >> 7) - 2;
        d = (QuickSimSignedRandom(RatingA(w, PAGI) + RatingA(w, PACC) + s + 320) >> 6) - 1;
        return y;
    }
    return (QuickSimSignedRandom(RatingR(w, PAWR) + RatingR(passer, IZIC) + s + 192) >> 7) + 1;
}

// Adds up the air yards, the first contest with the tackler and the broken tackles, then moves the
// ball. It books the receiver's figures and the team's passing yards; the returned gain lets
// Thrown credit the passer with the same number.
int32_t QuickSimCatchYards(QuickSimMatch& match, QuickSimPlayer& w, QuickSimPlayer& passer, PassDepth depth,
                           int32_t call)
{
    const int32_t a = match.Defence().defenceAggression;
    const int32_t s = SimMatchupValue(match);
    int32_t d = 0;
    int32_t y = AirYards(w, passer, depth, s, d);
    const int32_t k = (a + 1) / 32 + 1;
    // The blitz reduction stops at zero, which also lifts a catch behind the line: a y of -2
    // becomes 0. A zone call gives up extra yards instead.
    if (call == kCallBlitz)
        y = std::max(0, y - QuickSimRand(k));
    else if (call == kCallZone)
        y += QuickSimRand(k);
    QuickSimPlayer& q = QuickSimPickTackler(match, 0);
    d += (QuickSimSignedRandom(3 * (RatingR(w, PAWR) - RatingR(q, PAWR) + 16) + 2 * RatingA(w, PACC) +
                               RatingA(w, PAGI) + s - RatingA(q, PAGI) - RatingA(q, PACC)) >>
          6) -
         1;
    d = AfterCatchBreaks(match, w, q, y, d, call, k, s);
    const int32_t gain = y + d;
    // Taken before the ball is advanced, so that a touchdown is recorded with the distance at the
    // start of the play.
    const int32_t toGoal = match.position - kGoalLine;
    const QuickSimAdvanceResult result = QuickSimAdvanceBall(match, gain, &w, nullptr);
    if (result == QuickSimAdvanceResult::Touchdown) {
        Credit<"gctd"_cc>(match, w);
        Credit<"gatd"_cc>(match, passer);
        TeamCredit<"tsPt"_cc>(match.Offence());
        QuickSimTouchdown(match);
        RecordSimScore(match, ScoreKind::PassTouchdown, &passer, &w, toGoal);
    }
    QuickSimInjuryCheck(match, match.Offence(), w, 12);
    if (!QuickSimPlayWipedOut(match)) {
        Credit<"gcca"_cc>(match, w);
        Credit<"gcya"_cc>(match, w, gain);
        Credit<"gcrL"_cc>(match, w, gain);
        Credit<"gcyc"_cc>(match, w, d);
        match.Offence().passingYards += gain;
    }
    return gain;
}

// Decides between an interception and a plain incompletion and returns the seconds used, 15 or 9.
int32_t Incomplete(QuickSimMatch& match, QuickSimPlayer& passer, QuickSimPlayer& receiver, const Throw& pass,
                   int32_t call)
{
    const int32_t a = match.Defence().defenceAggression;
    const int32_t z = (255 - a) >> 4;
    const int32_t l = a / 16;
    QuickSimPlayer& p = *pass.defender;
    const int32_t accuracy = RatingR(passer, kAccuracy[static_cast<size_t>(pass.depth)]);
    // The extra distance of an interception beyond five yards per depth step. For a short throw
    // the bound is 0, so QuickSimRand has to accept that value.
    const int32_t q = QuickSimRand(10 * static_cast<int32_t>(pass.depth));
    // The chance of an interception in 256. If the weighted difference comes to 470, it is 470 /
    // 80 + 10 = 15, about six in a hundred before the call is applied.
    int32_t o = (RatingA(p, PAGI) + 4 * RatingR(p, PAWR) + 6 * RatingHk(p) - RatingR(passer, PTHP) / 2 - 2 * accuracy -
                 RatingR(receiver, PAWR) - RatingR(passer, PAWR)) /
                    80 +
                10;
    if (call == kCallZone)
        o -= l;
    else if (call == kCallBlitz)
        o += l;
    QuickSimTeam& offence = match.Offence();
    if (QuickSimRand(256) < o) {
        (void)QuickSimAdvanceBall(match, 5 * static_cast<int32_t>(pass.depth) + q, nullptr, nullptr);
        if (!QuickSimPlayWipedOut(match)) {
            TeamCredit<"tspa"_cc>(offence);
            TeamCredit<"tspi"_cc>(offence);
            Credit<"gaat"_cc>(match, passer);
            Credit<"gain"_cc>(match, passer);
            TeamCredit<"tsDi"_cc>(match.Defence());
            Credit<"gsin"_cc>(match, p);
            TeamCredit<"tsga"_cc>(offence);
            TeamCredit<"tsta"_cc>(match.Defence());
            // The play, the down and the returner must be set before control returns to
            // QuickSimPass, which calls QuickSimNextDown on this same match state.
            match.play = QuickSimPlayKind::InterceptionReturn;
            match.down = kLostBall;
            match.returner = &p;
        }
        return 15;
    }
    // On a blitz this cancels the earlier + l and leaves + z, so the odds of a pass broken up
    // follow a different adjustment from those of an interception.
    if (call == kCallBlitz)
        o += z - l;
    else if (call == kCallZone)
        o -= 2 * l;
    const int32_t v = QuickSimRand(256);
    (void)QuickSimAdvanceBall(match, 0, nullptr, nullptr);
    if (!QuickSimPlayWipedOut(match)) {
        if (v < o + 100) {
            if (QuickSimRand(4) == 0)
                Credit<"gdpd"_cc>(match, QuickSimPickRusher(match, match.Defence()));
            else
                Credit<"gdpd"_cc>(match, p);
        } else if (QuickSimRand(256) >= (RatingHk(receiver) + 192) / 2) {
            // A drop is charged only when no defender was credited with breaking up the pass. With
            // hands rated 200 the limit is 196, so 60 draws of 256 count as drops.
            Credit<"gcdr"_cc>(match, receiver);
        }
        TeamCredit<"tspa"_cc>(offence);
        Credit<"gaat"_cc>(match, passer);
        ++match.scoring.drivePlays;
    }
    return 9;
}

// Handles a play on which protection failed: the passer scrambles, throws the ball away or is
// sacked. It returns the seconds used.
int32_t Pressure(QuickSimMatch& match, QuickSimPlayer& passer, QuickSimPlayer& rusher, QuickSimPlayer& blocker,
                 int32_t call)
{
    const int32_t a = match.Defence().defenceAggression;
    const int32_t z = (255 - a) >> 4;
    const int32_t l = a / 16;
    // g is the chance in 256 of avoiding the sack. With every rating at 150 the fraction is 150 /
    // 32 = 4, giving 155, or 91 when the position is below 40, before the call is applied.
    int32_t g = (4 * (RatingR(blocker, PPBK) - RatingR(rusher, PSTR)) + RatingR(blocker, PSTR) + RatingA(passer, PBTK) +
                 RatingA(passer, PSPD) + RatingR(passer, PAWR) - RatingR(rusher, PAWR) - RatingA(rusher, PSPD) -
                 RatingA(rusher, PACC)) /
                32;
    g += match.position < 40 ? 87 : 151;
    if (call == kCallZone)
        g -= l;
    else if (call == kCallBlitz)
        g += z;
    QuickSimTeam& offence = match.Offence();
    if (QuickSimRand(256) < g) {
        if (QuickSimRand(256) < (RatingA(passer, PBTK) + RatingA(passer, PAGI)) / 3) {
            // The play is marked as a run before QuickSimRun carries it out. That function books
            // its own statistics and leaves the next down to QuickSimPass, so nothing more is
            // added here.
            match.play = QuickSimPlayKind::Run;
            (void)QuickSimRun(match, passer, call);
            return 36;
        }
        (void)QuickSimAdvanceBall(match, 0, nullptr, nullptr);
        if (!QuickSimPlayWipedOut(match)) {
            TeamCredit<"tspa"_cc>(offence);
            Credit<"gaat"_cc>(match, passer);
            ++match.scoring.drivePlays;
        }
        return 9;
    }
    // The loss is the draw plus two, so at least two yards. The same n + 2 is taken from the
    // team's passing yards, which keeps them in step with the ball.
    const int32_t n = QuickSimRand(11);
    (void)QuickSimAdvanceBall(match, -n - 2, &passer, &rusher);
    if (!QuickSimPlayWipedOut(match)) {
        Credit<"gasa"_cc>(match, passer);
        offence.passingYards -= n + 2;
        Credit<"glsk"_cc>(match, rusher);
        Credit<"gosa"_cc>(match, blocker);
        TeamCredit<"tssk"_cc>(match.Defence());
    }
    QuickSimInjuryCheck(match, offence, passer, 22);
    return 36;
}

// Plays out a protected pass. The receiver's figures are booked in QuickSimCatchYards and the
// attempt, completion and passer's yards here, so neither place should repeat the other's credits.
int32_t Thrown(QuickSimMatch& match, QuickSimPlayer& passer, int32_t call)
{
    QuickSimPlayer& receiver = QuickSimPickTarget(match);
    const Throw pass = ChooseThrow(match, passer, receiver, call);
    const int32_t chance = CompletionChance(match, passer, receiver, pass, call);
    int32_t seconds = 0;
    if (QuickSimRand(100) < chance) {
        const int32_t yards = QuickSimCatchYards(match, receiver, passer, pass.depth, call);
        if (!QuickSimPlayWipedOut(match)) {
            QuickSimTeam& offence = match.Offence();
            TeamCredit<"tspa"_cc>(offence);
            TeamCredit<"tspc"_cc>(offence);
            Credit<"gaat"_cc>(match, passer);
            Credit<"gacm"_cc>(match, passer);
            Credit<"gaya"_cc>(match, passer, yards);
            Credit<"galN"_cc>(match, passer, yards);
            ++match.scoring.drivePlays;
        }
        seconds = 34;
    } else {
        seconds = Incomplete(match, passer, receiver, pass, call);
    }
    if (!QuickSimPlayWipedOut(match) && QuickSimRand(5) == 0)
        QuickSimInjuryCheck(match, match.Offence(), passer, 12);
    return seconds;
}

}  // namespace

// Protection is drawn first and chooses between Thrown and Pressure. Both return the seconds used
// without moving to the next down, which is done once here for every outcome.
int32_t QuickSimPass(QuickSimMatch& match)
{
    QuickSimTeam& defence = match.Defence();
    QuickSimPlayer& passer = Quarterback(match.Offence());
    QuickSimPlayer& rusher = QuickSimPickRusher(match, defence);
    QuickSimPlayer& blocker = QuickSimPickBlocker(match, &rusher);
    const int32_t call = QuickSimDefenseCall(defence.callWeight);
    // A chance in 256. If the terms in the brackets sum to 57, it is 57 / 12 + 217 = 221, and with
    // more than 12 yards to go it falls to 211.
    int32_t protection =
        ((99 - defence.rating.backs) * 3 - QuickSimScale(defence.rating.offence) + RatingR(passer, PAWR)) / 12 + 217;
    if (match.distance > 12)
        protection -= 10;
    const int32_t seconds =
        QuickSimRand(256) < protection ? Thrown(match, passer, call) : Pressure(match, passer, rusher, blocker, call);
    QuickSimNextDown(match);
    return seconds;
}

int32_t QuickSimRunPlay(QuickSimMatch& match)
{
    QuickSimTeam& offence = match.Offence();
    const int32_t call = QuickSimDefenseCall(match.Defence().callWeight);
    QuickSimPlayer* carrier = nullptr;
    // Only a draw of 49 passes, so about one run in fifty goes to a receiver.
    if (QuickSimRand(50) > 48) {
        carrier = &PickRolePlayer(offence, Receivers, 2);
    } else {
        // Before third down the distance is spread over 3 - down plays; from then on the whole
        // distance counts, which also avoids a zero divisor. With down 1 and 10 to go, c is 80 / 2
        // = 40 and selects 1; with down 2 and 2 to go it is 16 and selects 0.
        const int32_t c = match.down < kThirdDown ? 8 * match.distance / (3 - match.down) : 8 * match.distance;
        carrier = &PickRolePlayer(offence, Runners, c > 20 ? 1 : 0);
    }
    (void)QuickSimRun(match, *carrier, call);
    QuickSimNextDown(match);
    return 33;
}

namespace {

// The length is the whole gain and already includes extra, the yards won after broken tackles.
// Adding the two would count those yards twice.
struct RunGain {
    int32_t length;
    int32_t extra;
    int32_t broken;
};

// Repeats tackle attempts until one holds. The tackler pointer is passed by reference and replaced
// after each break, so the next attempt is judged against a new opponent.
RunGain RunBreaks(QuickSimMatch& match, QuickSimPlayer& carrier, QuickSimPlayer*& s, int32_t h, int32_t call)
{
    const int32_t b = match.Defence().defenceAggression;
    RunGain gain{h, 0, 0};
    for (;;) {
        // Refreshed at the start of each round, because the new tackler is picked by it and the
        // loop returns from the very next test.
        gain.length = h + gain.extra;
        const int32_t breakDraw = QuickSimRand(256);
        if (breakDraw >= (5 * RatingA(carrier, PBTK) + 2 * RatingA(carrier, PAGI) + RatingR(carrier, PSTR) -
                          RatingR(*s, PTAK) - RatingR(*s, PSTR)) /
                             24)
            return gain;
        s = &QuickSimPickTackler(match, gain.length);
        ++gain.broken;
        const int32_t goneDraw = QuickSimRand(256);
        if (goneDraw <
            (35 * h + 2 * (RatingR(carrier, PAWR) + RatingA(carrier, PSPD)) - RatingA(*s, PSPD) - RatingR(*s, PAWR)) /
                256) {
            // With no earlier extra yards, the length becomes position + 50: at position 10 with h
            // at 5, extra is 55 and the length 60. Earlier extra yards come on top.
            gain.extra += match.position - h + 50;
            continue;
        }
        // A broken tackle can still lose ground: a zero draw gives -1, and any negative draw gives
        // -2 or worse because the shift rounds down.
        gain.extra +=
            (QuickSimSignedRandom(3 * RatingA(carrier, PSPD) / 2 + 2 * RatingA(carrier, PACC) + RatingR(carrier, PAWR) -
                                  3 * RatingR(*s, PTAK) / 2 - RatingA(*s, PSPD) - RatingR(*s, PAWR)) >>
             5) -
            1;
        // The reverse of a catch: here a blitz gives yards away and a zone takes them. At
        // aggression 0 the blitz bound is 9 and the zone bound 1; at 255 they change places.
        if (call == kCallBlitz)
            gain.extra += QuickSimRand(((256 - b) >> 5) + 1);
        else if (call == kCallZone)
            gain.extra -= QuickSimRand((b + 1) / 32 + 1);
    }
}

}  // namespace

// Carries out a run for both QuickSimRunPlay and a scramble from Pressure. It moves the ball and
// books the figures, but the caller must move on to the next down.
int32_t QuickSimRun(QuickSimMatch& match, QuickSimPlayer& carrier, int32_t call)
{
    QuickSimTeam& offence = match.Offence();
    QuickSimTeam& defence = match.Defence();
    const int32_t b = defence.defenceAggression;
    const int32_t situation = SimMatchupValue(match);
    // This first defender serves only to choose the blocker. The one who contests the run is
    // picked separately below.
    QuickSimPlayer& pointOfAttack = QuickSimPickTackler(match, 0);
    QuickSimPlayer& blocker = QuickSimPickBlocker(match, &pointOfAttack);
    QuickSimPlayer* s = &QuickSimPickTackler(match, 0);
    int32_t d = situation + 3 * RatingR(blocker, PRBK) - 3 * defence.rating.line;
    const bool blockWon = QuickSimRand(256) < (RatingR(blocker, PSTR) + RatingR(blocker, PRBK) - RatingR(*s, PSTR)) / 2;
    // A won block moves d halfway towards 256, so 100 becomes 178. It helps any value below 256.
    if (blockWon)
        d = (d + 256) / 2;
    // The chance in 256 of getting past the line. With d at 100 and the ratings at 150 it is 650 /
    // 8 = 81; at aggression 160 a blitz raises it to 129 and a zone lowers it to -7, which leaves
    // no chance.
    int32_t ac = (5 * d + RatingA(carrier, PACC) + RatingA(carrier, PBTK) + RatingA(carrier, PAGI) - RatingR(*s, PTAK) -
                  RatingA(*s, PACC)) /
                 8;
    if (call == kCallBlitz)
        ac += (256 - b) / 12 + 40;
    else if (call == kCallZone)
        ac -= b / 12 + 75;
    const bool isPasser = &carrier == &Quarterback(offence);
    RunGain gain{};
    // A scrambling passer skips this test, and its draw, because he has already escaped the rush.
    // He can still lose yards through h.
    if (isPasser || QuickSimRand(256) < ac) {
        d += 2 * (RatingA(carrier, PACC) - RatingR(*s, PAWR)) + RatingR(carrier, PAWR) + RatingA(carrier, PAGI) -
             RatingA(*s, PACC);
        // Both draws are made even for the passer, who does not use them. Moving them into the
        // other branch would change the sequence of random numbers.
        const int32_t e1 = QuickSimSignedRandom(d);
        const int32_t e2 =
            QuickSimSignedRandom(RatingA(carrier, PBTK) + 2 * RatingA(carrier, PAGI) + RatingA(carrier, PSPD) -
                                 RatingA(*s, PAGI) / 2 - RatingR(*s, PTAK) - RatingA(*s, PSPD));
        int32_t h = 0;
        if (isPasser) {
            h = QuickSimSignedRandom(RatingA(carrier, PAGI) + 2 * (RatingA(carrier, PSPD) - RatingR(*s, PAWR)) +
                                     RatingR(carrier, PAWR) - RatingA(*s, PSPD)) >>
                4;
        } else {
            h = (e1 >> 8) + (e2 >> 7) + 1;
        }
        if (call == kCallBlitz)
            h += QuickSimRand(((256 - b) >> 6) + 1);
        else if (call == kCallZone)
            h -= QuickSimRand((b + 1) / 64 + 1);
        gain = RunBreaks(match, carrier, s, h, call);
    } else {
        // Two separate statements fix the order of the draws, which a single expression would
        // leave open. Together they give a loss of 0 to 3 yards, with 1 and 2 the most likely.
        const int32_t first = QuickSimRand(3);
        const int32_t second = QuickSimRand(2);
        gain = {-first - second, 0, 0};
    }
    const int32_t toGoal = match.position - kGoalLine;
    if (QuickSimAdvanceBall(match, gain.length, &carrier, nullptr) == QuickSimAdvanceResult::Touchdown) {
        Credit<"gutd"_cc>(match, carrier);
        TeamCredit<"tsrt"_cc>(offence);
        QuickSimTouchdown(match);
        // The carrier fills both player places, where a passing touchdown names the passer and the
        // receiver.
        RecordSimScore(match, ScoreKind::RushTouchdown, &carrier, &carrier, toGoal);
    }
    QuickSimInjuryCheck(match, offence, carrier, 7);
    if (!QuickSimPlayWipedOut(match)) {
        TeamCredit<"tsra"_cc>(offence);
        Credit<"guat"_cc>(match, carrier);
        Credit<"guya"_cc>(match, carrier, gain.length);
        Credit<"gulN"_cc>(match, carrier, gain.length);
        Credit<"guyh"_cc>(match, carrier, gain.extra);
        Credit<"gubt"_cc>(match, carrier, gain.broken);
        if (blockWon)
            Credit<"gopa"_cc>(match, blocker);
        if (gain.length >= 20)
            Credit<"gu2y"_cc>(match, carrier);
        offence.rushingYards += gain.length;
        ++match.scoring.drivePlays;
    }
    return gain.length;
}

}  // namespace franchise
