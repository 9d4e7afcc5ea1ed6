// Skivors: their posts, their ratings, and the overall that a post's weights (CECI) make of these.
#pragma once

#include "franchise/data/position_ids.h"
#include "franchise/data/rows/person_rows.h"
#include "franchise/staff/skivors/staff_posts.h"

namespace franchise {

enum class SkivorRating : int32_t {
    // clang-format off
    Motivation = 1, Strategy, PlayEvaluation, WorkEthic,
    Quarterbacks, RunningBacks, Receivers, TightEnds, OffensiveLine, DefensiveLine, Linebackers, DefensiveBacks,
    SpecialTeams,
    Chemistry, Knowledge = 17,
    // clang-format on
};

/// Motivation to SpecialTeams: those that enter the overall, and that develop.
inline constexpr size_t kSkivorSkillCount = 13;
inline constexpr std::array<FourCc, kSkivorSkillCount> kSkivorSkillFields{
    "CMOT"_cc, "CHSG"_cc, "CHPE"_cc, "CETH"_cc, "CRQB"_cc, "CRRB"_cc, "CRWR"_cc,
    "CHTE"_cc, "CROL"_cc, "CRDL"_cc, "CRLB"_cc, "CRDB"_cc, "CHST"_cc};
/// The points towards each one's next change.
inline constexpr std::array<FourCc, kSkivorSkillCount> kSkivorPointFields{
    "CMOS"_cc, "CSAS"_cc, "CPES"_cc, "CWES"_cc, "CQBS"_cc, "CRBS"_cc, "CWRS"_cc,
    "CTES"_cc, "COLS"_cc, "CDLS"_cc, "CLKS"_cc, "CDBS"_cc, "CSTS"_cc};

enum class EthicClass : int32_t { Lax = 1, Ordinary, Driven };

struct RatedField {
    FourCc field = FourCc::None;
    int32_t rating = 0;
};

struct StaffAverage {
    int32_t average = 0;  ///< 0 when every post is vacant
    bool allFilled = true;
};

class SkvrRow : public PersonRow {
public:
    static constexpr SkivorId kNobody = -1;
    static constexpr int32_t kUnknown = 255;
    /// A philosophy (AUQQ, AUQB) not chosen yet: he takes his team's when he becomes its head. It names no weights.
    static constexpr int32_t kTeamDefaultStyle = 63;
    enum class Limit { None, Highest };

    SkvrRow() : PersonRow({"SKVR"_cc, "CCID"_cc, "CRFN"_cc, "CRLN"_cc}) {}

    /// None takes every post.
    DbResult OpenTeamStaff(TeamId team, StaffPost post = StaffPost::None, const DbOrder& order = {});
    DbResult OpenTeam(TeamId team, const DbOrder& order = {}) { return OpenTeamStaff(team, StaffPost::None, order); }

    /// Copies a skivor under the next id, or under one whose holder is replaced.
    DbResult CopyAsNew(SkivorId skivor, SkivorId& copy);
    DbResult CopyTo(SkivorId skivor, SkivorId target);

    /// kNobody for a vacant post. The general manager is whoever acts as one. An open cursor moves to him.
    SkivorId SelectByTeamRole(TeamId team, StaffPost post);
    [[nodiscard]] static SkivorId ActingGeneralManager(TeamId team);
    /// kNoSkivor when none is paid.
    [[nodiscard]] static SkivorId HighestPaidAssistant(TeamId team);
    /// A contract without years left counts as a vacancy. kNoTeam is the user's team; only assistants can be vacant.
    [[nodiscard]] static std::vector<StaffPost> FilledRoles(TeamId team = kNoTeam);
    [[nodiscard]] static std::vector<StaffPost> VacantRoles(TeamId team = kNoTeam);

    /// Hands the user's skivor to the computer, and takes this one (or kNobody) in his place.
    static DbResult SetUserSkivor(SkivorId skivor);
    static DbResult MoveUserSkivorToTeam(TeamId team);
    DbResult SetCigm(SkivorId skivor, bool actsAsManager);

    [[nodiscard]] PersonKind Kind(SkivorId skivor = kCurrent) const override;
    DbResult SetKind(SkivorId skivor, PersonKind kind) { return SetField(skivor, "COTY"_cc, kind); }
    [[nodiscard]] StaffPost Role(SkivorId skivor = kCurrent) const;
    DbResult SetRole(SkivorId skivor, StaffPost post) { return SetField(skivor, "COPS"_cc, post); }

    // Any other field is reached through Field and SetField.
    [[nodiscard]] int32_t Age(SkivorId skivor) const { return Field(skivor, "CAGE"_cc); }
    /// His offensive and his defensive philosophy.
    [[nodiscard]] int32_t Auqq(SkivorId skivor) const { return Field(skivor, "AUQQ"_cc, kUnknown); }
    [[nodiscard]] int32_t Auqb(SkivorId skivor) const { return Field(skivor, "AUQB"_cc, kUnknown); }
    /// Motivation, strategy, play evaluation and work ethic.
    [[nodiscard]] int32_t Cmot(SkivorId skivor) const { return Field(skivor, "CMOT"_cc); }
    [[nodiscard]] int32_t Chsg(SkivorId skivor) const { return Field(skivor, "CHSG"_cc); }
    [[nodiscard]] int32_t Chpe(SkivorId skivor) const { return Field(skivor, "CHPE"_cc); }
    [[nodiscard]] int32_t Ceth(SkivorId skivor) const { return Field(skivor, "CETH"_cc); }

    [[nodiscard]] int32_t RatingByType(SkivorId skivor, SkivorRating type) const;
    /// His rating for the position's group; 0 for a role of the depth chart.
    [[nodiscard]] int32_t PositionRating(SkivorId skivor, Position position) const;
    DbResult SetPositionRating(SkivorId skivor, Position position, int32_t rating);
    [[nodiscard]] int32_t MotivationBlend(SkivorId skivor, Position position) const;
    [[nodiscard]] franchise::EthicClass EthicClass(SkivorId skivor) const;
    [[nodiscard]] franchise::EthicClass UserEthicClass() const;

    /// His nine position groups, best first.
    [[nodiscard]] RatedField GroupRatingRanked(SkivorId skivor, size_t rank) const;
    [[nodiscard]] RatedField BestGroup(SkivorId skivor) const { return GroupRatingRanked(skivor, 0); }
    [[nodiscard]] RatedField SecondGroup(SkivorId skivor) const { return GroupRatingRanked(skivor, 1); }
    [[nodiscard]] RatedField StrongestTrait(SkivorId skivor) const;

    /// None is his own post. 0 for an unknown skivor, and for a post without weights.
    [[nodiscard]] int32_t OverallForRole(SkivorId skivor, StaffPost post = StaffPost::None,
                                         Limit limit = Limit::Highest) const;
    /// His overall, then his skills.
    [[nodiscard]] std::array<int32_t, 1 + kSkivorSkillCount> RatingSummary(SkivorId skivor) const;
    /// Of the user's team.
    [[nodiscard]] static StaffAverage StaffAverageAll();
    [[nodiscard]] static StaffAverage StaffAverageOffense();
    [[nodiscard]] static StaffAverage StaffAverageDefense();

    /// Each change, from -100 to 100, adds from 0 to 127 points.
    DbResult AddProgression(SkivorId skivor, std::span<const int8_t, kSkivorSkillCount> changes);
};

/// A skivor's rating on the 0..1 scale of his contract talks: his overall for his own post, over 99; a skivor who can't
/// be read rates as an average one, 50.
[[nodiscard]] float SkivorRating01(SkivorId skivor);

/// Reads the posts' weights unless they are in memory. OverallForRole does so by itself.
DbResult FranLoadRoleWeights();
void FranRoleWeightsInvalidate();

}  // namespace franchise
