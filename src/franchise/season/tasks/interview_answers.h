// What a skivor says when the user interviews him for a post. His answer to each topic follows his rating for it:
// a strong skivor talks it up, a middling one is plain, and a weak one who does not trust the user dodges the
// question. The interview keeps which topics were asked, and which were dodged, for the screen to show.
#pragma once

#include "franchise/data/ids.h"

#include <cstdint>
#include <string>

namespace franchise {

/// The questions of the interview screen: his four traits, then his nine position groups.
enum class InterviewTopic : int32_t {
    Motivation = 2,
    Strategy,
    PlayEvaluation,
    WorkEthic,
    Quarterbacks,
    RunningBacks,
    Receivers,
    TightEnds,
    DefensiveLine,
    OffensiveLine,
    Linebackers,
    DefensiveBacks,
    SpecialTeams,
};

struct InterviewState {
    SkivorId candidate = -1;
    PlayerId player = -1;
    bool playerInterviewed = false;
    uint32_t askedTopics = 0;
    uint32_t evasiveTopics = 0;
    std::string answerId;  ///< the text id of the last answer
    std::string answer;
};

/// Nobody is interviewed and nothing has been asked.
void InterviewReset();
void InterviewSetCandidate(SkivorId candidate);
void InterviewSetPlayer(PlayerId player);
[[nodiscard]] const InterviewState& Interview();
/// The skivor's answer on the topic, which is also kept as the interview's last answer. Draws from the scene stream.
/// An unknown topic has no answer and leaves the interview as it was.
[[nodiscard]] std::string InterviewAnswer(SkivorId skivor, InterviewTopic topic);
/// The bit of the topic in the asked and evasive masks; 0 for an unknown topic.
[[nodiscard]] uint32_t InterviewTopicBit(InterviewTopic topic);

}  // namespace franchise
