// Passes and runs of a simulated game: protection, the target and the depth of a pass, its completion or
// interception, sacks and scrambles, and the yards of a catch or a carry with the tackles broken on the way.
#include "franchise/office/quick_sim/quick_sim_state.h"

#include <algorithm>

namespace franchise {

namespace {

using enum SimUnit;
using enum SimRating;
using enum Position;
using enum PickTableKind;

constexpr int32_t kCallZone = 1;   ///< the defence sits back in zones
constexpr int32_t kCallBlitz = 2;  ///< the defence comes after the passer

enum class PassDepth : int32_t { Short, Medium, Deep };

constexpr std::array<SimRating, 3> kAccuracy{IZIC, IZID, IZIE};

SimPlayer& Quarterback(SimTeam& team)
{
    return *SimFindPlayer(team, O0, QB, 0);
}

/// The shares of the three depths for this receiver and situation.
struct DepthShares {
    int32_t shortShare;
    int32_t deepShare;
};

DepthShares PassShares(QuickSimMatch& match, SimPlayer& passer, SimPlayer& receiver, int32_t call)
{
    DepthShares shares{80, 10};
    if (receiver.slot == WR) {
        shares = {5, (SimR(passer, PTHP) + SimR(passer, IZIE) / 2 + 2 * SimA(receiver, PSPD) - 238) / 12};
    } else if (receiver.slot == TE) {
        shares = {20, 10};
    }
    if (match.down >= kThirdDown) {
        if (match.distance < 7) {
            shares.deepShare -= 10;
        } else {
            shares.shortShare -= 10;
            shares.deepShare += 5;
        }
    }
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

struct Throw {
    PassDepth depth;
    SimPlayer* defender;
    int32_t chance;
};

Throw ChooseThrow(QuickSimMatch& match, SimPlayer& passer, SimPlayer& receiver, int32_t call)
{
    const DepthShares shares = PassShares(match, passer, receiver, call);
    if (SimRand(100) < shares.shortShare) {
        SimPlayer& defender = SimPickCoverage(match);
        return {PassDepth::Short, &defender, SimR(passer, IZIC) / 12};
    }
    const int32_t v = SimRand(100);
    SimPlayer& defender = SimPick(match.Defence(), Coverage, 2);
    if (v < shares.deepShare) {
        const int32_t f = (SimR(passer, IZIE) / 2 + SimR(passer, PTHP) - 128) / 32 - SimA(defender, PSPD) / 6;
        return {PassDepth::Deep, &defender, f};
    }
    const int32_t f = (SimR(passer, IZID) / 2 + SimHk(receiver) - 128) / 14 - SimA(defender, PAGI) / 32;
    return {PassDepth::Medium, &defender, f};
}

int32_t CompletionChance(QuickSimMatch& match, SimPlayer& passer, SimPlayer& receiver, const Throw& pass, int32_t call)
{
    const int32_t a = match.Defence().defenceAggression;
    const int32_t z = (255 - a) >> 4;
    const int32_t l = a / 16;
    SimPlayer& p = *pass.defender;
    int32_t f = pass.chance;
    if (call == kCallBlitz)
        f -= z;
    else if (call == kCallZone)
        f += l;
    const int32_t accuracy = SimR(passer, kAccuracy[static_cast<size_t>(pass.depth)]);
    f += ((SimR(passer, PAWR) - 2 * match.Defence().rating.backs + 198) * 3 +
          ((accuracy - SimR(p, PAWR)) * 2 + SimHk(receiver) - SimA(p, PSPD)) * 2 + SimR(receiver, PAWR) +
          SimR(passer, PTHP) - SimA(p, PACC)) /
             52 +
         43;
    if (match.redZone)
        f += (SimR(passer, IZIC) - 232) / 8 + (SimScale(match.Offence().rating.defence) - 232) / 8;
    return f;
}

/// After the catch, each tackle that the receiver breaks adds yards; one may take him all the way.
int32_t AfterCatchBreaks(QuickSimMatch& match, SimPlayer& w, SimPlayer& q, int32_t y, int32_t d, int32_t call,
                         int32_t k, int32_t s)
{
    for (;;) {
        const int32_t breakDraw = SimRand(256);
        if (breakDraw >=
            (5 * SimA(w, PBTK) + 2 * SimA(w, PAGI) + SimR(w, PSTR) + s - SimR(q, PTAK) - SimR(q, PSTR)) / 35)
            return d;
        const int32_t goneDraw = SimRand(256);
        if (goneDraw < (2 * (SimR(w, PAWR) + SimA(w, PSPD)) + y - SimR(q, PAWR) - SimA(q, PSPD)) / 256) {
            d = match.position - y + 50;
            continue;
        }
        d += (SimSignedRand(2 * SimA(w, PACC) + SimA(w, PSPD) + SimR(w, PAWR) + s - SimA(q, PSPD) - SimR(q, PAWR)) >>
              6) +
             1;
        if (match.position - d - y + 50 < -40 && SimRand(100) < 50)
            d = match.position - y + 50;
        if (call == kCallBlitz)
            d -= SimRand(k);
        else if (call == kCallZone)
            d += SimRand(k);
    }
}

int32_t AirYards(SimPlayer& w, SimPlayer& passer, PassDepth depth, int32_t s, int32_t& d)
{
    d = 0;
    switch (depth) {
    case PassDepth::Medium:
        return (SimSignedRand(SimA(w, PSPD) + 2 * SimA(w, PACC) + 2 * s + SimA(w, PAGI) - 256) >> 9) + 3;
    case PassDepth::Deep: {
        const int32_t l2 = SimSignedRand(2 * s + SimA(w, PACC) + 2 * SimA(w, PSPD) + SimR(w, PAWR) - 256);
        if (SimRand(256) < (SimR(passer, PTHP) + SimR(passer, IZIE) + SimA(w, PAGI) + 256) / 16) {
            const int32_t extra = SimSignedRand(SimA(w, PSPD));
            return (l2 >> 6) + 33 + (extra >> 3);
        }
        return (l2 >> 6) + 16;
    }
    case PassDepth::Short:
        break;
    }
    if (w.slot == HB || w.slot == FB) {
        const int32_t y = (SimSignedRand(SimR(w, PAWR) + SimR(passer, IZIC) + s - 256) >> 7) - 2;
        d = (SimSignedRand(SimA(w, PAGI) + SimA(w, PACC) + s + 320) >> 6) - 1;
        return y;
    }
    return (SimSignedRand(SimR(w, PAWR) + SimR(passer, IZIC) + s + 192) >> 7) + 1;
}

int32_t CatchYards(QuickSimMatch& match, SimPlayer& w, SimPlayer& passer, PassDepth depth, int32_t call)
{
    const int32_t a = match.Defence().defenceAggression;
    const int32_t s = SimSituation(match);
    int32_t d = 0;
    int32_t y = AirYards(w, passer, depth, s, d);
    const int32_t k = (a + 1) / 32 + 1;
    if (call == kCallBlitz)
        y = std::max(0, y - SimRand(k));
    else if (call == kCallZone)
        y += SimRand(k);
    SimPlayer& q = SimPickTackler(match, 0);
    d += (SimSignedRand(3 * (SimR(w, PAWR) - SimR(q, PAWR) + 16) + 2 * SimA(w, PACC) + SimA(w, PAGI) + s -
                        SimA(q, PAGI) - SimA(q, PACC)) >>
          6) -
         1;
    d = AfterCatchBreaks(match, w, q, y, d, call, k, s);
    const int32_t gain = y + d;
    const int32_t toGoal = match.position - kGoalLine;
    const SimAdvance result = SimAdvanceBall(match, gain, &w, nullptr);
    if (result == SimAdvance::Touchdown) {
        Credit<"gctd"_cc>(match, w);
        Credit<"gatd"_cc>(match, passer);
        TeamCredit<"tsPt"_cc>(match.Offence());
        SimTouchdown(match);
        SimRecordScore(match, ScoreKind::PassTouchdown, &passer, &w, toGoal);
    }
    SimInjuryCheck(match, match.Offence(), w, 12);
    if (!SimPlayWipedOut(match)) {
        Credit<"gcca"_cc>(match, w);
        Credit<"gcya"_cc>(match, w, gain);
        Credit<"gcrL"_cc>(match, w, gain);
        Credit<"gcyc"_cc>(match, w, d);
        match.Offence().passingYards += gain;
    }
    return gain;
}

int32_t Incomplete(QuickSimMatch& match, SimPlayer& passer, SimPlayer& receiver, const Throw& pass, int32_t call)
{
    const int32_t a = match.Defence().defenceAggression;
    const int32_t z = (255 - a) >> 4;
    const int32_t l = a / 16;
    SimPlayer& p = *pass.defender;
    const int32_t accuracy = SimR(passer, kAccuracy[static_cast<size_t>(pass.depth)]);
    const int32_t q = SimRand(10 * static_cast<int32_t>(pass.depth));
    int32_t o = (SimA(p, PAGI) + 4 * SimR(p, PAWR) + 6 * SimHk(p) - SimR(passer, PTHP) / 2 - 2 * accuracy -
                 SimR(receiver, PAWR) - SimR(passer, PAWR)) /
                    80 +
                10;
    if (call == kCallZone)
        o -= l;
    else if (call == kCallBlitz)
        o += l;
    SimTeam& offence = match.Offence();
    if (SimRand(256) < o) {
        (void)SimAdvanceBall(match, 5 * static_cast<int32_t>(pass.depth) + q, nullptr, nullptr);
        if (!SimPlayWipedOut(match)) {
            TeamCredit<"tspa"_cc>(offence);
            TeamCredit<"tspi"_cc>(offence);
            Credit<"gaat"_cc>(match, passer);
            Credit<"gain"_cc>(match, passer);
            TeamCredit<"tsDi"_cc>(match.Defence());
            Credit<"gsin"_cc>(match, p);
            TeamCredit<"tsga"_cc>(offence);
            TeamCredit<"tsta"_cc>(match.Defence());
            match.play = SimPlay::InterceptionReturn;
            match.down = kLostBall;
            match.returner = &p;
        }
        return 15;
    }
    if (call == kCallBlitz)
        o += z - l;
    else if (call == kCallZone)
        o -= 2 * l;
    const int32_t v = SimRand(256);
    (void)SimAdvanceBall(match, 0, nullptr, nullptr);
    if (!SimPlayWipedOut(match)) {
        if (v < o + 100) {
            if (SimRand(4) == 0)
                Credit<"gdpd"_cc>(match, SimPickRusher(match, match.Defence()));
            else
                Credit<"gdpd"_cc>(match, p);
        } else if (SimRand(256) >= (SimHk(receiver) + 192) / 2) {
            Credit<"gcdr"_cc>(match, receiver);
        }
        TeamCredit<"tspa"_cc>(offence);
        Credit<"gaat"_cc>(match, passer);
        ++match.scoring.drivePlays;
    }
    return 9;
}

int32_t Pressure(QuickSimMatch& match, SimPlayer& passer, SimPlayer& rusher, SimPlayer& blocker, int32_t call)
{
    const int32_t a = match.Defence().defenceAggression;
    const int32_t z = (255 - a) >> 4;
    const int32_t l = a / 16;
    int32_t g =
        (4 * (SimR(blocker, PPBK) - SimR(rusher, PSTR)) + SimR(blocker, PSTR) + SimA(passer, PBTK) +
         SimA(passer, PSPD) + SimR(passer, PAWR) - SimR(rusher, PAWR) - SimA(rusher, PSPD) - SimA(rusher, PACC)) /
        32;
    g += match.position < 40 ? 87 : 151;
    if (call == kCallZone)
        g -= l;
    else if (call == kCallBlitz)
        g += z;
    SimTeam& offence = match.Offence();
    if (SimRand(256) < g) {
        if (SimRand(256) < (SimA(passer, PBTK) + SimA(passer, PAGI)) / 3) {
            match.play = SimPlay::Run;
            (void)SimRun(match, passer, call);
            return 36;
        }
        (void)SimAdvanceBall(match, 0, nullptr, nullptr);
        if (!SimPlayWipedOut(match)) {
            TeamCredit<"tspa"_cc>(offence);
            Credit<"gaat"_cc>(match, passer);
            ++match.scoring.drivePlays;
        }
        return 9;
    }
    const int32_t n = SimRand(11);
    (void)SimAdvanceBall(match, -n - 2, &passer, &rusher);
    if (!SimPlayWipedOut(match)) {
        Credit<"gasa"_cc>(match, passer);
        offence.passingYards -= n + 2;
        Credit<"glsk"_cc>(match, rusher);
        Credit<"gosa"_cc>(match, blocker);
        TeamCredit<"tssk"_cc>(match.Defence());
    }
    SimInjuryCheck(match, offence, passer, 22);
    return 36;
}

int32_t Thrown(QuickSimMatch& match, SimPlayer& passer, int32_t call)
{
    SimPlayer& receiver = SimPickTarget(match);
    const Throw pass = ChooseThrow(match, passer, receiver, call);
    const int32_t chance = CompletionChance(match, passer, receiver, pass, call);
    int32_t seconds = 0;
    if (SimRand(100) < chance) {
        const int32_t yards = CatchYards(match, receiver, passer, pass.depth, call);
        if (!SimPlayWipedOut(match)) {
            SimTeam& offence = match.Offence();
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
    if (!SimPlayWipedOut(match) && SimRand(5) == 0)
        SimInjuryCheck(match, match.Offence(), passer, 12);
    return seconds;
}

}  // namespace

int32_t SimPass(QuickSimMatch& match)
{
    SimTeam& defence = match.Defence();
    SimPlayer& passer = Quarterback(match.Offence());
    SimPlayer& rusher = SimPickRusher(match, defence);
    SimPlayer& blocker = SimPickBlocker(match, &rusher);
    const int32_t call = SimDefenceCall(defence.callWeight);
    int32_t protection =
        ((99 - defence.rating.backs) * 3 - SimScale(defence.rating.offence) + SimR(passer, PAWR)) / 12 + 217;
    if (match.distance > 12)
        protection -= 10;
    const int32_t seconds =
        SimRand(256) < protection ? Thrown(match, passer, call) : Pressure(match, passer, rusher, blocker, call);
    SimNextDown(match);
    return seconds;
}

int32_t SimRunPlay(QuickSimMatch& match)
{
    SimTeam& offence = match.Offence();
    const int32_t call = SimDefenceCall(match.Defence().callWeight);
    SimPlayer* carrier = nullptr;
    if (SimRand(50) > 48) {
        carrier = &SimPick(offence, Receivers, 2);
    } else {
        const int32_t c = match.down < kThirdDown ? 8 * match.distance / (3 - match.down) : 8 * match.distance;
        carrier = &SimPick(offence, Runners, c > 20 ? 1 : 0);
    }
    (void)SimRun(match, *carrier, call);
    SimNextDown(match);
    return 33;
}

namespace {

struct RunGain {
    int32_t length;
    int32_t extra;
    int32_t broken;
};

RunGain RunBreaks(QuickSimMatch& match, SimPlayer& carrier, SimPlayer*& s, int32_t h, int32_t call)
{
    const int32_t b = match.Defence().defenceAggression;
    RunGain gain{h, 0, 0};
    for (;;) {
        gain.length = h + gain.extra;
        const int32_t breakDraw = SimRand(256);
        if (breakDraw >= (5 * SimA(carrier, PBTK) + 2 * SimA(carrier, PAGI) + SimR(carrier, PSTR) - SimR(*s, PTAK) -
                          SimR(*s, PSTR)) /
                             24)
            return gain;
        s = &SimPickTackler(match, gain.length);
        ++gain.broken;
        const int32_t goneDraw = SimRand(256);
        if (goneDraw <
            (35 * h + 2 * (SimR(carrier, PAWR) + SimA(carrier, PSPD)) - SimA(*s, PSPD) - SimR(*s, PAWR)) / 256) {
            gain.extra += match.position - h + 50;
            continue;
        }
        gain.extra += (SimSignedRand(3 * SimA(carrier, PSPD) / 2 + 2 * SimA(carrier, PACC) + SimR(carrier, PAWR) -
                                     3 * SimR(*s, PTAK) / 2 - SimA(*s, PSPD) - SimR(*s, PAWR)) >>
                       5) -
                      1;
        if (call == kCallBlitz)
            gain.extra += SimRand(((256 - b) >> 5) + 1);
        else if (call == kCallZone)
            gain.extra -= SimRand((b + 1) / 32 + 1);
    }
}

}  // namespace

int32_t SimRun(QuickSimMatch& match, SimPlayer& carrier, int32_t call)
{
    SimTeam& offence = match.Offence();
    SimTeam& defence = match.Defence();
    const int32_t b = defence.defenceAggression;
    const int32_t situation = SimSituation(match);
    SimPlayer& pointOfAttack = SimPickTackler(match, 0);
    SimPlayer& blocker = SimPickBlocker(match, &pointOfAttack);
    SimPlayer* s = &SimPickTackler(match, 0);
    int32_t d = situation + 3 * SimR(blocker, PRBK) - 3 * defence.rating.line;
    const bool blockWon = SimRand(256) < (SimR(blocker, PSTR) + SimR(blocker, PRBK) - SimR(*s, PSTR)) / 2;
    if (blockWon)
        d = (d + 256) / 2;
    int32_t ac =
        (5 * d + SimA(carrier, PACC) + SimA(carrier, PBTK) + SimA(carrier, PAGI) - SimR(*s, PTAK) - SimA(*s, PACC)) / 8;
    if (call == kCallBlitz)
        ac += (256 - b) / 12 + 40;
    else if (call == kCallZone)
        ac -= b / 12 + 75;
    const bool isPasser = &carrier == &Quarterback(offence);
    RunGain gain{};
    if (isPasser || SimRand(256) < ac) {
        d += 2 * (SimA(carrier, PACC) - SimR(*s, PAWR)) + SimR(carrier, PAWR) + SimA(carrier, PAGI) - SimA(*s, PACC);
        const int32_t e1 = SimSignedRand(d);
        const int32_t e2 = SimSignedRand(SimA(carrier, PBTK) + 2 * SimA(carrier, PAGI) + SimA(carrier, PSPD) -
                                         SimA(*s, PAGI) / 2 - SimR(*s, PTAK) - SimA(*s, PSPD));
        int32_t h = 0;
        if (isPasser) {
            h = SimSignedRand(SimA(carrier, PAGI) + 2 * (SimA(carrier, PSPD) - SimR(*s, PAWR)) + SimR(carrier, PAWR) -
                              SimA(*s, PSPD)) >>
                4;
        } else {
            h = (e1 >> 8) + (e2 >> 7) + 1;
        }
        if (call == kCallBlitz)
            h += SimRand(((256 - b) >> 6) + 1);
        else if (call == kCallZone)
            h -= SimRand((b + 1) / 64 + 1);
        gain = RunBreaks(match, carrier, s, h, call);
    } else {
        const int32_t first = SimRand(3);
        const int32_t second = SimRand(2);
        gain = {-first - second, 0, 0};
    }
    const int32_t toGoal = match.position - kGoalLine;
    if (SimAdvanceBall(match, gain.length, &carrier, nullptr) == SimAdvance::Touchdown) {
        Credit<"gutd"_cc>(match, carrier);
        TeamCredit<"tsrt"_cc>(offence);
        SimTouchdown(match);
        SimRecordScore(match, ScoreKind::RushTouchdown, &carrier, &carrier, toGoal);
    }
    SimInjuryCheck(match, offence, carrier, 7);
    if (!SimPlayWipedOut(match)) {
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
