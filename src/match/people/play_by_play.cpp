#include "match/people/play_by_play.h"

#include "match/flow/state/play_info.h"
#include "match/people/field_player.h"
#include "match/setup/match_teams.h"
#include "pending/match.h"

#include "core/four_cc.h"
#include "franchise/data/text/ui_text.h"
#include "tdb/query.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace match {
namespace {

using namespace core::literals;

constexpr std::array<std::string_view, 18> kPenaltyTextIds = {
    "PE08", "PE09", "PE10", "PE11", "PE12", "PE29", "PE13", "PE14", "PE15",
    "PE16", "PE17", "PE18", "PE19", "PE20", "PE21", "PE22", "PE23", "PE24",
};
constexpr size_t kNameRoom = 30;
constexpr size_t kFormatRoom = 512;
constexpr size_t kShortNameRoom = 3;
constexpr size_t kDisplayNameRoom = 17;
constexpr size_t kPenaltyNameRoom = 31;
constexpr float kEpsilon = 1.1920929e-7f;
constexpr float kSideline = 26.666666f;
constexpr float kGoalLine = 50.0f;
constexpr uint8_t kQuarterback = 0;

/// The log: eight lines of 128 characters, the last line written and the cursors.
struct PlayByPlayLog {
    std::array<std::array<char, kPlayByPlayLineRoom>, kPlayByPlayLines> lines{};
    int32_t lastLine = 0;
    int32_t writeCursor = 0;
    int32_t readCursor = 0;
    bool exists = false;
    PlayByPlayContext context;
    PlayByPlaySink sink = nullptr;
    /// The side in whose frame the yard lines of the play being written are given.
    uint8_t frameSide = 0;
};
PlayByPlayLog log;

void ResetCounters()
{
    log.lastLine = 0;
    log.writeCursor = 0;
    log.readCursor = 0;
}

template <typename... Args>
void Line(const char* format, const Args&... args)
{
    // Formatted in full, then cut to the line's room as it is written.
    std::array<char, kFormatRoom> text{};
    std::snprintf(text.data(), text.size(), format, args...);
    (void)PlayByPlayAdd(text.data());
}

std::string Cut(std::string text, size_t room)
{
    if (text.size() > room)
        text.resize(room);
    return text;
}

/// A name field of a player record, which need not end in a terminator when it fills its room.
template <size_t N>
std::string NameField(const std::array<char, N>& field)
{
    return std::string(field.data(), strnlen(field.data(), field.size()));
}

std::string NameOf(EntityHandle handle)
{
    const FieldPlayer* player = AsPlayer(EntityFromHandle(handle));
    if (player == nullptr)
        return {};
    return Cut(NameField(player->firstName) + " " + NameField(player->lastName), kNameRoom);
}

bool IsQuarterback(EntityHandle handle)
{
    const FieldPlayer* player = AsPlayer(EntityFromHandle(handle));
    return player != nullptr && player->playingPosition == kQuarterback;
}

/// A text field of the team row of a match side; empty when the row cannot be read.
std::string TeamText(uint8_t side, core::FourCc field)
{
    tdb::DbValueList row{field};
    if (tdb::DbSelectFirst("TEAM"_cc, tdb::DbCol("TGID"_cc) == TeamDbTeamId(SideToTeamIndex(side)), row) !=
        tdb::DbResult::Ok)
        return {};
    return std::string(row.Text(field));
}

std::string ShortName(uint8_t side)
{
    if (log.context.teamShortName != nullptr)
        return Cut(std::string(log.context.teamShortName(side)), kShortNameRoom);
    return Cut(TeamText(side, "TSNA"_cc), kShortNameRoom);
}

std::string DisplayName(uint8_t side)
{
    if (log.context.teamDisplayName != nullptr)
        return Cut(std::string(log.context.teamDisplayName(side)), kDisplayNameRoom);
    return Cut(TeamText(side, "TDNA"_cc), kDisplayNameRoom);
}

/// The yard line of a spot along the field in the frame of `side` (attacking +y): the team whose half it lies in and
/// the yards from that team's goal, or midfield.
std::string YardLineOf(float y, uint8_t side)
{
    if (log.context.yardLineText != nullptr)
        return log.context.yardLineText(y, side);
    const int32_t yards = static_cast<int32_t>(std::lround(kGoalLine - std::fabs(y)));
    if (yards >= static_cast<int32_t>(kGoalLine))
        return "midfield";
    const uint8_t half = y < 0 ? side : static_cast<uint8_t>(1 - side);
    return ShortName(half) + " " + std::to_string(std::max(yards, 0));
}

/// The yard line of a spot in the frame of the play's end.
std::string YardLine(float y)
{
    return YardLineOf(y, log.frameSide);
}

/// The yards of a play in the play information's wording, rounded half away from zero.
std::string Yardage(float yards)
{
    const int32_t whole = static_cast<int32_t>(std::lround(yards));
    if (log.context.yardageText != nullptr)
        return log.context.yardageText(whole);
    return FormatYardage(whole);
}

/// The localized name of a penalty, through the texts of the match.
std::string PenaltyName(std::string_view id)
{
    if (log.context.penaltyName != nullptr)
        return log.context.penaltyName(id);
    return franchise::LookupUiText(id, kPenaltyNameRoom);
}

/// What the lines tell of a play, read from its summary. Spots along the field are in two frames: the start spot in
/// the snapping side's, the end, catch and landing spots in the frame of the play's end. The field turns whenever the
/// ball changes hands, so that the side in possession attacks +y, and a kick's spots turn with it: after a kick they
/// lie in the frame of the side that has the ball at the end, which is the kicking side again when it got the ball
/// back. Other plays are told in the frame of who holds the ball at the end, or of the snapping side.
struct PlayFacts {
    SummaryPlayKind kind = SummaryPlayKind::NoPlay;
    int32_t penalty = 0;
    int32_t points = 0;
    float yards = 0;
    EntityHandle holder = kNoEntity;
    uint8_t holderTeam = 0;
    EntityHandle tackler = kNoEntity;
    EntityHandle kicker = kNoEntity;
    EntityHandle penalized = kNoEntity;
    uint8_t penalizedTeam = 0;
    EntityHandle fumbleForcer = kNoEntity;
    uint32_t flags = 0;
    float startY = 0;
    float endX = 0;
    float endY = 0;
    struct Kick {
        float catchY = 0;
        float landingY = 0;
        bool caught = false;
        bool good = false;
    } kick;
    struct Pass {
        SummaryPassResult result = SummaryPassResult::Thrown;
        EntityHandle passer = kNoEntity;
        EntityHandle target = kNoEntity;
        EntityHandle toucher = kNoEntity;
        EntityHandle knockedDownBy = kNoEntity;
        bool dropped = false;
        float targetX = 0;
        float depth = 0;
        int32_t clockSeconds = 0;
        EntityHandle interceptor = kNoEntity;
    } pass;
    uint8_t snapSide = 0;  ///< the side that snapped, or kicked
    uint8_t previousDown = 0;
    uint8_t frameSide = 0;
};

EntityHandle PlayerOrNone(EntityHandle handle)
{
    return EntityRef::FromHandle(handle).kind == EntityKind::Player ? handle : kNoEntity;
}

uint8_t TeamOr(EntityHandle handle, uint8_t side)
{
    return PlayerOrNone(handle) != kNoEntity ? EntityRef::FromHandle(handle).team : side;
}

PlayFacts ReadSummary(const PlaySummary& s)
{
    PlayFacts f;
    f.kind = s.kind;
    f.penalty = s.rulingCode;
    f.points = s.resultCode;
    f.yards = s.gain;
    f.holder = s.holder;
    f.snapSide = s.kind == SummaryPlayKind::Kickoff ? static_cast<uint8_t>(s.playSide ^ 1) : s.playSide;
    f.holderTeam = TeamOr(s.holder, f.snapSide);
    // The tackle's detail names the tackler; the tackle that made the ball come out names who forced it.
    f.tackler = PlayerOrNone(s.endValue);
    f.fumbleForcer = PlayerOrNone(s.firstTackler);
    f.kicker = s.kicker;
    f.penalized = PlayerOrNone(s.ruledPlayer);
    f.penalizedTeam = TeamOr(s.ruledPlayer, f.snapSide);
    f.flags = s.flags;
    f.startY = s.snapY;
    f.endX = s.endX;
    f.endY = s.endY;
    // A play that ended where somebody took the ball, with no tackle after it (a kicking side's recovery of a muff,
    // which is dead at once), ends at that spot.
    if (!s.endSpotSet) {
        f.endX = s.downX;
        f.endY = s.downY;
    }
    f.previousDown = s.snapDown;
    if (s.kind == SummaryPlayKind::Pass) {
        f.pass.result = s.PassResult();
        f.pass.passer = s.Passer();
        f.pass.target = s.Target();
        f.pass.knockedDownBy = PlayerOrNone(s.Fumbler());
        f.pass.toucher = PlayerOrNone(s.Recoverer());
        f.pass.dropped = f.pass.toucher != kNoEntity;
        // The catch spot turns with the field when the ball changes hands after the catch; the side the pass went to
        // is told as the passer threw it.
        const bool turned = s.possessionSide != s.playSide;
        f.pass.targetX = f.pass.result == SummaryPassResult::Complete ? (turned ? -s.CatchX() : s.CatchX()) : 0.0f;
        f.pass.depth = s.catchDepth;
        f.pass.clockSeconds = s.throwStamp;
        f.pass.interceptor = s.sacker;
    } else if (s.kind == SummaryPlayKind::Kickoff || s.kind == SummaryPlayKind::Punt ||
               s.kind == SummaryPlayKind::FieldGoal) {
        f.kick.caught = s.KickByte(KickCatchByte::Fielded) != 0;
        f.kick.catchY = s.FieldingY();
        f.kick.landingY = (s.flags & kSummaryKickDeadAtSpot) != 0 ? s.DeadBallY() : s.KickY();
        f.kick.good = s.KickByte(KickCatchByte::OptionB) != 0;
    }
    if (s.kind == SummaryPlayKind::Kickoff || s.kind == SummaryPlayKind::Punt)
        f.frameSide = static_cast<uint8_t>(s.possessionSide & 1);
    else if (PlayerOrNone(s.holder) != kNoEntity)
        f.frameSide = f.holderTeam;
    else
        f.frameSide = f.snapSide;
    return f;
}

bool HolderOfSnapSide(const PlayFacts& s)
{
    return s.holderTeam == s.snapSide;
}

void FumbleLines(const PlayFacts& s)
{
    if (s.fumbleForcer != kNoEntity)
        Line("FUMBLE forced by %s", NameOf(s.fumbleForcer).c_str());
    else
        Line("FUMBLE");
    if (s.holder == kNoEntity) {
        Line("out of bounds");
        return;
    }
    Line("recovered by %s (%s)", NameOf(s.holder).c_str(), ShortName(s.holderTeam).c_str());
    const std::string yards = Yardage(s.yards);
    if (HolderOfSnapSide(s))
        Line("for %s", yards.c_str());
    else
        Line("returned for %s", yards.c_str());
}

/// A sack as the play's statistics credit it: the quarterback brought down behind his line on a called pass play, by
/// a defender who is named for it. A quarterback stopped for no gain on a run, or who goes down with nobody on him,
/// ran for what he lost, and his lines tell the run.
bool IsSack(const PlayFacts& s)
{
    return (s.flags & kSummarySack) != 0 && s.tackler != kNoEntity;
}

void RushLines(const PlayFacts& s)
{
    if (IsSack(s))
        return;
    const float x = s.endX;
    const char* direction = x < -7   ? "outside to the left"
                            : x < -5 ? "off left tackle"
                            : x < -3 ? "off left guard"
                            : x <= 3 ? "up the middle"
                            : x <= 5 ? "off right guard"
                            : x <= 7 ? "off right tackle"
                                     : "outside to the right";
    const std::string name = NameOf(s.holder);
    Line(IsQuarterback(s.holder) ? "%s scrambles %s" : "%s rush %s", name.c_str(), direction);
}

void PassLines(const PlayFacts& s)
{
    const std::string passer = NameOf(s.pass.passer);
    if (s.pass.result == SummaryPassResult::ThrownAway) {
        Line("%s throws the ball away", passer.c_str());
        return;
    }
    if (s.pass.result == SummaryPassResult::Spike) {
        Line("%s spikes", passer.c_str());
        constexpr int32_t kSecondsPerMinute = 60;
        Line("stopping the clock at %i:%02i", s.pass.clockSeconds / kSecondsPerMinute,
             s.pass.clockSeconds % kSecondsPerMinute);
        return;
    }
    const auto depth = static_cast<int32_t>(s.pass.depth);
    const char* depthWord = depth <= 10 ? "short" : depth > 30 ? "deep" : nullptr;
    const char* side = s.pass.targetX <= -7  ? "to the left side"
                       : s.pass.targetX <= 7 ? "across the middle"
                                             : "to the right side";
    std::array<char, kFormatRoom / 2> description{};
    if (depthWord == nullptr)
        std::snprintf(description.data(), description.size(), "%s pass %s", passer.c_str(), side);
    else
        std::snprintf(description.data(), description.size(), "%s %s pass %s", passer.c_str(), depthWord, side);
    switch (s.pass.result) {
    case SummaryPassResult::Incomplete:
        if ((s.flags & kSummaryOverthrown) != 0)
            Line("%s overthrown", description.data());
        else if ((s.flags & kSummaryUnderthrown) != 0)
            Line("%s underthrown", description.data());
        else
            Line("%s", description.data());
        if (s.pass.dropped)
            Line("dropped by %s", NameOf(s.pass.toucher).c_str());
        else if (s.pass.knockedDownBy != kNoEntity)
            Line("knocked down by %s", NameOf(s.pass.knockedDownBy).c_str());
        else
            Line("incomplete to %s", NameOf(s.pass.target).c_str());
        return;
    case SummaryPassResult::Complete:
        Line("%s", description.data());
        Line("complete to %s", NameOf(s.pass.target).c_str());
        return;
    case SummaryPassResult::Intercepted:
        Line("%s", description.data());
        Line("intercepted by %s", NameOf(s.pass.interceptor).c_str());
        return;
    default:
        Line("%s", description.data());
        return;
    }
}

void FieldGoalLines(const PlayFacts& s)
{
    constexpr uint8_t kTry = 6;
    constexpr float kKickDepth = 7.5f;
    const char* result = (s.flags & kSummaryKickBlocked) != 0 ? "blocked" : s.kick.good ? "good" : "missed";
    const std::string kicker = NameOf(s.kicker);
    if (s.previousDown == kTry)
        Line("extra point by %s", kicker.c_str());
    else
        Line("%s %u yard field goal", kicker.c_str(), static_cast<unsigned>(60.0f - s.startY + kKickDepth));
    Line("%s", result);
}

void KickTail(const PlayFacts& s)
{
    const std::string holder = NameOf(s.holder);
    if (s.points == 6) {
        Line("returned by %s", holder.c_str());
        return;
    }
    if (s.points > 0)
        return;
    if ((s.flags & kSummaryTouchback) != 0) {
        Line("for a touchback");
    } else if ((s.flags & kSummaryKickDeadAtSpot) != 0) {
        if (std::fabs(s.kick.landingY) > kGoalLine)
            Line("for a touchback");
        else
            Line("out of bounds at %s", YardLine(s.kick.landingY).c_str());
    } else if ((s.flags & kSummaryFairCatch) != 0) {
        // A fair-caught ball never landed: its landing word still holds where it was kicked from.
        if (std::fabs(s.kick.catchY) > kGoalLine)
            Line("fair catch by %s in the endzone", holder.c_str());
        else
            Line("fair catch by %s at %s", holder.c_str(), YardLine(s.kick.catchY).c_str());
    } else if (s.holder == kNoEntity) {
        // A kick that died untouched has nobody to name; the end lines tell where it lies.
        return;
    } else if (HolderOfSnapSide(s)) {
        Line("recovered by %s", holder.c_str());
    } else {
        Line("returned by %s", holder.c_str());
    }
}

/// The yards from the kick's line to a spot of the play's end: the spot turned into the kicking side's frame.
int32_t KickDistance(const PlayFacts& s, float value)
{
    const float kickingFrame = s.frameSide == s.snapSide ? value : -value;
    return static_cast<int32_t>(kickingFrame - s.startY + 0.5f);
}

void PuntLines(const PlayFacts& s)
{
    const float v = s.kick.caught ? s.kick.catchY : s.kick.landingY;
    const std::string from = s.startY < -kGoalLine + kEpsilon ? "the endzone" : YardLineOf(s.startY, s.snapSide);
    Line("%s punt %d yards from %s", NameOf(s.kicker).c_str(), KickDistance(s, v), from.c_str());
    KickTail(s);
}

void KickoffLines(const PlayFacts& s)
{
    const float v = s.kick.caught ? s.kick.catchY : s.kick.landingY;
    if (HolderOfSnapSide(s))
        Line("%s onside kick", NameOf(s.kicker).c_str());
    else
        Line("%s kickoff %d yards", NameOf(s.kicker).c_str(), KickDistance(s, v));
    KickTail(s);
}

void EndLines(const PlayFacts& s)
{
    if (s.points == 6) {
        Line("touchdown");
        return;
    }
    if (s.points == 2) {
        Line("two point conversion good");
        return;
    }
    if (s.points == -2) {
        Line("safety");
        return;
    }
    if (s.points != 0)
        return;
    const std::string spot = s.endY <= -kGoalLine ? "endzone" : YardLine(s.endY);
    if (s.tackler != kNoEntity) {
        const std::string holder = NameOf(s.holder);
        const std::string tackler = NameOf(s.tackler);
        if (IsSack(s)) {
            if (!holder.empty() && !tackler.empty()) {
                Line("%s sacked", holder.c_str());
                Line("by %s at the %s ", tackler.c_str(), spot.c_str());
            }
        } else if (!tackler.empty()) {
            Line("tackled by %s at the %s", tackler.c_str(), spot.c_str());
        }
    } else if (std::fabs(s.endX) - kSideline > kEpsilon) {
        Line("out of bounds at the %s", spot.c_str());
    } else {
        Line("goes down at the %s", spot.c_str());
    }
    if ((s.flags & kSummaryTurnoverOnDowns) != 0)
        Line("turnover on downs");
}

void PenaltyLines(const PlayFacts& s)
{
    Line("PENALTY %s", ShortName(s.penalizedTeam).c_str());
    const FieldPlayer* player = AsPlayer(EntityFromHandle(s.penalized));
    const std::string first = player != nullptr ? NameField(player->firstName) : std::string();
    const std::string last = player != nullptr ? NameField(player->lastName) : std::string();
    const std::string_view id = PenaltyTextId(s.penalty);
    const std::string name = Cut(PenaltyName(id), kPenaltyNameRoom);
    Line("%s %s %s", first.c_str(), last.c_str(), name.c_str());
}

/// Writes a play's lines from its summary, after telling the sink whose lines they are.
void TellPlay(const PlaySummary& summary, PlayByPlayNote note)
{
    if (!log.exists)
        return;
    if (log.sink != nullptr && !pending::PracticeDrillActive())
        log.sink(note, {});
    const PlayFacts s = ReadSummary(summary);
    ResetCounters();
    log.lines = {};
    log.frameSide = s.frameSide;
    if (s.kind != SummaryPlayKind::NoPlay) {
        if ((s.flags & kSummaryBallLoose) != 0)
            FumbleLines(s);
        switch (s.kind) {
        case SummaryPlayKind::Rush:
            RushLines(s);
            break;
        case SummaryPlayKind::Pass:
            PassLines(s);
            break;
        case SummaryPlayKind::FieldGoal:
            FieldGoalLines(s);
            break;
        case SummaryPlayKind::Kickoff:
            KickoffLines(s);
            break;
        case SummaryPlayKind::Punt:
            PuntLines(s);
            break;
        case SummaryPlayKind::Kneel:
            Line("%s kneels at the %s for %s", NameOf(s.holder).c_str(), YardLine(s.endY).c_str(),
                 Yardage(s.yards).c_str());
            break;
        default:
            break;
        }
        const bool incomplete = s.kind == SummaryPlayKind::Pass && s.pass.result == SummaryPassResult::Incomplete &&
                                (s.flags & kSummaryBallLoose) == 0;
        const bool returnKick = s.kind == SummaryPlayKind::Kickoff || s.kind == SummaryPlayKind::Punt;
        // A fair catch and a loose kick that went dead have no end of their own: the kick's line named the spot.
        const bool kickEndTold = returnKick && ((s.flags & kSummaryFairCatch) != 0 ||
                                                (s.holder == kNoEntity && (s.flags & kSummaryKickDeadAtSpot) != 0));
        const bool kickNotCaught = returnKick && !s.kick.caught;
        if (!incomplete && !kickNotCaught && !kickEndTold && s.kind != SummaryPlayKind::FieldGoal)
            EndLines(s);
    }
    if ((s.flags & kSummaryPenalty) != 0)
        PenaltyLines(s);
}

}  // namespace

void SetPlayByPlayContext(const PlayByPlayContext& context)
{
    log.context = context;
}

void SetPlayByPlaySink(PlayByPlaySink sink)
{
    log.sink = sink;
}

void PlayByPlayTranscript::Note(PlayByPlayNote note, std::string_view line)
{
    switch (note) {
    case PlayByPlayNote::PlayTold:
        playStart_ = lines_.size();
        playCount_ = 0;
        inPlay_ = true;
        retoldAt_.reset();
        return;
    case PlayByPlayNote::PlayRetold: {
        const size_t start = std::min(playStart_, lines_.size());
        const size_t end = std::min(start + playCount_, lines_.size());
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(start),
                     lines_.begin() + static_cast<std::ptrdiff_t>(end));
        playCount_ = 0;
        inPlay_ = true;
        retoldAt_ = start;
        return;
    }
    case PlayByPlayNote::PeriodTold:
        inPlay_ = false;
        retoldAt_.reset();
        return;
    case PlayByPlayNote::Line:
        break;
    }
    // The log opens with a blank line, which tells nothing.
    if (line.find_first_not_of(' ') == std::string_view::npos)
        return;
    if (retoldAt_)
        lines_.emplace(lines_.begin() + static_cast<std::ptrdiff_t>((*retoldAt_)++), line);
    else
        lines_.emplace_back(line);
    if (inPlay_)
        ++playCount_;
}

void PlayByPlayInit()
{
    if (pending::PracticeDrillActive())
        return;
    log.lines = {};
    log.exists = true;
    ResetCounters();
    (void)PlayByPlayAdd(" ");  // the log was just emptied and opened, so its first line always fits
}

void PlayByPlayRelease()
{
    log.exists = false;
    ResetCounters();
}

bool PlayByPlayAdd(std::string_view line)
{
    // A ninth line of a play is dropped: the write cursor never leaves the buffer.
    if (!log.exists || pending::PracticeDrillActive() || log.writeCursor >= static_cast<int32_t>(kPlayByPlayLines))
        return false;
    std::array<char, kPlayByPlayLineRoom>& text = log.lines[static_cast<size_t>(log.writeCursor)];
    text.fill('\0');
    std::memcpy(text.data(), line.data(), std::min(line.size(), kPlayByPlayLineRoom - 1));
    log.lastLine = log.writeCursor;
    ++log.writeCursor;
    if (log.sink != nullptr)
        log.sink(PlayByPlayNote::Line, {text.data(), strnlen(text.data(), text.size())});
    return true;
}

void PlayByPlayForPlay(const PlaySummary& summary)
{
    TellPlay(summary, PlayByPlayNote::PlayTold);
}

void PlayByPlayRetell(const PlaySummary& summary)
{
    TellPlay(summary, PlayByPlayNote::PlayRetold);
}

void PbpPeriodLines(int32_t before, int32_t after, const std::array<int32_t, 2>& scores,
                    const std::array<bool, 2>& timeoutFlags)
{
    ResetCounters();
    if (log.sink != nullptr && log.exists && !pending::PracticeDrillActive())
        log.sink(PlayByPlayNote::PeriodTold, {});
    if (timeoutFlags[0] || timeoutFlags[1]) {
        Line("timeout %s", ShortName(timeoutFlags[0] ? 0 : 1).c_str());
        return;
    }
    const std::string first = ShortName(0);
    const std::string second = ShortName(1);
    switch (before) {
    case 0:
        Line("%s at %s", DisplayName(1).c_str(), DisplayName(0).c_str());
        return;
    case 1:
    case 3:
        Line("End of %s quarter - %s %d, %s %d", before == 1 ? "1st" : "3rd", first.c_str(), scores[0], second.c_str(),
             scores[1]);
        return;
    case 2:
        Line("End of the half - %s %d, %s %d", first.c_str(), scores[0], second.c_str(), scores[1]);
        return;
    case 4:
    case 5:
        if (after == 5)
            Line("Overtime - %s %d, %s %d", first.c_str(), scores[0], second.c_str(), scores[1]);
        else if (after == 6)
            Line("%s %d, %s %d final", first.c_str(), scores[0], second.c_str(), scores[1]);
        return;
    default:
        return;
    }
}

size_t PlayByPlayLineCount()
{
    return log.exists ? static_cast<size_t>(log.writeCursor) : 0;
}

std::string_view PlayByPlayLine(size_t index)
{
    if (!log.exists || index >= kPlayByPlayLines || static_cast<int32_t>(index) >= log.writeCursor)
        return {};
    const auto& text = log.lines[index];
    return {text.data(), strnlen(text.data(), text.size())};
}

std::string_view PenaltyTextId(int32_t code)
{
    if (code < 0 || code >= static_cast<int32_t>(kPenaltyTextIds.size()))
        return {};
    return kPenaltyTextIds[static_cast<size_t>(code)];
}

}  // namespace match
