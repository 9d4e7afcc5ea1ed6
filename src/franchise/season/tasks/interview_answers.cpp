/*
 * Answers an interview question about a skivor by turning a rating into a text id. A topic is
 * looked up in a fixed table, the trait or position rating it names is graded, and a poor grade
 * may become an evasive one depending on the skivor's trust. The grade then selects the text
 * relative to a base id. One shared state holds the candidate, the player, the topic masks and the
 * last answer, and InterviewReset clears all of it.
 */
#include "franchise/season/tasks/interview_answers.h"

#include "core/random/random_streams.h"
#include "franchise/data/db.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/text/ui_text.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

namespace franchise {
namespace {

/// A rating from which the answer is glowing, and one below which it is poor.
constexpr int32_t kGlowingRating = 80;
constexpr int32_t kPlainRating = 67;
/// A skivor whose trust can't be read is taken to trust the user halfway.
constexpr int32_t kUnknownTrust = 50;
constexpr int32_t kTrustScale = 100;
constexpr int32_t kAnswerVariants = 3;
constexpr int32_t kTextIdNumbers = 100;

// The values are offsets plus one from a base text id, so their order must match the order of the
// texts.
enum class Grade : int32_t { Glowing = 1, Plain, Poor, Evasive };

/// What a topic asks about: a trait, or a position whose group's rating counts; its texts, a set for each variant
/// (a trait has one), of which the graded answers follow in the next ids; and its bit in the masks.
struct TopicRule {
    InterviewTopic topic;
    std::optional<FourCc> trait;
    Position position;
    std::array<std::string_view, kAnswerVariants> baseIds;
    uint32_t bit;
};

// Rows are found by topic, not by index, so their order is free, but each bit must stay distinct
// because the masks combine them. The first base ids stand four apart, leaving room for an evasive
// text; the other variants have room for three grades only.
constexpr auto kTopics = std::to_array<TopicRule>({
    {InterviewTopic::Motivation, "CMOT"_cc, Position::None, {"CI05", "CI05", "CI05"}, 1},
    {InterviewTopic::Strategy, "CHSG"_cc, Position::None, {"CI01", "CI01", "CI01"}, 2},
    {InterviewTopic::PlayEvaluation, "CHPE"_cc, Position::None, {"CI09", "CI09", "CI09"}, 8},
    {InterviewTopic::WorkEthic, "CETH"_cc, Position::None, {"CI13", "CI13", "CI13"}, 4},
    {InterviewTopic::Quarterbacks, std::nullopt, Position::QB, {"CI17", "CI53", "CI56"}, 16},
    {InterviewTopic::RunningBacks, std::nullopt, Position::HB, {"CI21", "CI59", "CI62"}, 32},
    {InterviewTopic::Receivers, std::nullopt, Position::WR, {"CI25", "CI65", "CI68"}, 64},
    {InterviewTopic::TightEnds, std::nullopt, Position::TE, {"CI33", "AI01", "AI04"}, 128},
    {InterviewTopic::DefensiveLine, std::nullopt, Position::LE, {"CI41", "CI83", "CI86"}, 512},
    {InterviewTopic::OffensiveLine, std::nullopt, Position::LT, {"CI29", "CI71", "CI74"}, 256},
    {InterviewTopic::Linebackers, std::nullopt, Position::LOLB, {"CI45", "CI89", "CI92"}, 1024},
    {InterviewTopic::DefensiveBacks, std::nullopt, Position::SS, {"CI49", "CI95", "AI98"}, 2048},
    {InterviewTopic::SpecialTeams, std::nullopt, Position::K, {"CI37", "CI77", "CI80"}, 4096},
});

struct InterviewModule {
    InterviewState state;
};

InterviewModule& Module()
{
    static InterviewModule module;
    return module;
}

const TopicRule* RuleOf(InterviewTopic topic)
{
    for (const TopicRule& rule : kTopics) {
        if (rule.topic == topic)
            return &rule;
    }
    return nullptr;
}

// 80 and up is Glowing, 67 to 79 Plain, 66 and below Poor. Evasive is never returned here;
// InterviewAnswer decides it.
Grade GradeOf(int32_t rating)
{
    if (rating >= kGlowingRating)
        return Grade::Glowing;
    return rating >= kPlainRating ? Grade::Plain : Grade::Poor;
}

int32_t TrustOf(SkivorId skivor)
{
    int32_t trust = kUnknownTrust;
    if (DbExec("select TRUS into ? from SKVR where CCID = ?"_q, &trust, skivor) != DbResult::Ok)
        trust = kUnknownTrust;
    return trust;
}

/// The graded answer follows its base text: the id's two digits move on by the grade, wrapping past 99.
std::string GradedTextId(std::string_view baseId, Grade grade)
{
    const int32_t number = (baseId[2] - '0') * 10 + (baseId[3] - '0');
    // Glowing keeps the base id itself. From "AI98", Plain gives "AI99" and Poor gives 100 % 100,
    // so "AI00".
    const int32_t graded = (number + static_cast<int32_t>(grade) - 1) % kTextIdNumbers;
    std::array<char, 8> id{};
    std::snprintf(id.data(), id.size(), "%c%c%02d", baseId[0], baseId[1], graded);
    return id.data();
}

}  // namespace

void InterviewReset()
{
    Module().state = {};
}

void InterviewSetCandidate(SkivorId candidate)
{
    // The topic masks and the last answer are left as they are; only InterviewReset clears them.
    Module().state.candidate = candidate;
    Module().state.playerInterviewed = false;
}

void InterviewSetPlayer(PlayerId player)
{
    Module().state.player = player;
    Module().state.playerInterviewed = true;
}

const InterviewState& Interview()
{
    return Module().state;
}

uint32_t InterviewTopicBit(InterviewTopic topic)
{
    const TopicRule* rule = RuleOf(topic);
    return rule == nullptr ? 0 : rule->bit;
}

std::string InterviewAnswer(SkivorId skivor, InterviewTopic topic)
{
    const TopicRule* rule = RuleOf(topic);
    // An unknown topic returns before the state is touched, so the previous answer stays recorded.
    if (rule == nullptr)
        return {};
    SkvrRow skivors;
    const int32_t rating =
        rule->trait ? skivors.Field(skivor, *rule->trait) & 0xFF : skivors.PositionRating(skivor, rule->position);
    Grade grade = GradeOf(rating);
    int32_t variant = core::RandomInRange(core::RandomStream::Scene, kAnswerVariants);
    if (grade == Grade::Poor) {
        const int32_t trust = TrustOf(skivor);
        // With trust 30, a roll of 45 evades and a roll of 20 admits the poor rating. Zero trust
        // evades without a roll.
        if (trust == 0 || core::RandomInRange(core::RandomStream::Scene, kTrustScale) > trust) {
            grade = Grade::Evasive;
            // Only the first set has a fourth text: "CI17" leads to "CI20", whereas "CI53" would
            // run into "CI56", the next variant's glowing answer.
            variant = 0;
        }
    }

    InterviewState& state = Module().state;
    state.askedTopics |= rule->bit;
    if (grade == Grade::Evasive)
        state.evasiveTopics |= rule->bit;
    state.answerId = GradedTextId(rule->baseIds[static_cast<size_t>(variant)], grade);
    state.answer = LookupUiText(state.answerId);
    return state.answer;
}

}  // namespace franchise
