// Players: the table PLAY, and PLGA, a match's copy of it. Beside plain fields it gives what a team may see of a
// player: the ends of each attribute's scouted range, and his overall under a head skivor's philosophy.
#pragma once

#include "franchise/data/rows/rating_range.h"
#include "franchise/data/rows/table_row.h"
#include "franchise/personnel/players/attributes.h"
#include "franchise/personnel/players/positions.h"

namespace franchise {

enum class PlayerTable { Franchise, Match };

/// The true values, or an end of the ranges as the player's scouting grade widens them.
enum class RatingMode : int32_t { Exact, Low, High };
enum class InjuryEffect : int32_t { Ignored, Applied };
enum class ScoutingStep { Whole, Halved };

struct Philosophies {
    Philosophy offence = kDefaultPhilosophy;
    Philosophy defence = kDefaultPhilosophy;

    bool operator==(const Philosophies&) const = default;
};

struct RatingViewKey {
    PlayerId player = kNoPlayer;
    RatingMode mode = RatingMode::Exact;
    Philosophies philosophies;
    Position position = Position::None;  ///< None: his own
    InjuryEffect injury = InjuryEffect::Ignored;

    bool operator==(const RatingViewKey&) const = default;
};

struct PlayerRatingView {
    int32_t overall = kUnknownRating;
    std::array<int32_t, kAttributeCount> attributes{};
};

/// What a view is made of before its overall, which the viewer's position and philosophies then give: the attributes
/// as the mode and injury show them, and the player's own position.
struct ViewedRatings {
    std::array<int32_t, kAttributeCount> attributes{};
    Position position = Position::None;
};

struct RosterSelection {
    static constexpr TeamId kAnyTeam = -1;

    enum class Teams {
        UpTo,         ///< every team up to that id; with kAnyTeam, all players
        WithDrafted,  ///< the team, and the free agents whom it has drafted
        Exactly,      ///< the team alone; with kAnyTeam, all but the prospects
    };

    TeamId team = kAnyTeam;
    Teams teams = Teams::Exactly;
    DbOrder order;
    PlayerTable table = PlayerTable::Franchise;
    DbCond filter;  ///< its columns name their table
};

class PlayRow : public TableRow {
public:
    explicit PlayRow(PlayerTable table = PlayerTable::Franchise);
    explicit PlayRow(FourCc database);
    /// One team; from the match's copy while a match runs.
    explicit PlayRow(TeamId team);
    PlayRow(TeamId first, TeamId second);
    explicit PlayRow(const RosterSelection& selection);
    explicit PlayRow(const RowJoin& join);

    bool Select(PlayerId player) { return SelectWhere({{kId, player}}); }
    [[nodiscard]] PlayerId CurrentId() const { return OnRow() ? GetInt(kId) : kNoPlayer; }

    // For a player who is not in the selection, numbers are 0 and texts are empty.
    [[nodiscard]] int32_t Field(PlayerId player, FourCc field) const { return IntWhere({{kId, player}}, field); }
    DbResult SetField(PlayerId player, FourCc field, int32_t value);

    [[nodiscard]] TeamId Team(PlayerId player) const { return Field(player, "TGID"_cc); }
    [[nodiscard]] AgentId Agent(PlayerId player) const { return Field(player, "AGID"_cc); }
    [[nodiscard]] int32_t College(PlayerId player) const { return Field(player, "PCOL"_cc); }
    [[nodiscard]] int32_t Height(PlayerId player) const { return Field(player, "PHGT"_cc); }
    [[nodiscard]] int32_t Weight(PlayerId player) const { return Field(player, "PWGT"_cc); }
    [[nodiscard]] int32_t JerseyNumber(PlayerId player) const { return Field(player, "PJEN"_cc); }
    [[nodiscard]] int32_t Age(PlayerId player) const { return Field(player, "PAGE"_cc); }
    [[nodiscard]] int32_t YearsPro(PlayerId player) const { return Field(player, "PYRP"_cc); }
    /// The round that he was drafted in, and his skin.
    [[nodiscard]] int32_t Pdro(PlayerId player) const { return Field(player, "PDRO"_cc); }
    [[nodiscard]] int32_t Pski(PlayerId player) const { return Field(player, "PSKI"_cc); }
    [[nodiscard]] int32_t Motb(PlayerId player) const { return Field(player, "motb"_cc); }
    DbResult SetMotb(PlayerId player, int32_t value) { return SetField(player, "motb"_cc, value); }
    [[nodiscard]] franchise::Position Position(PlayerId player) const;
    [[nodiscard]] std::string_view PositionAbbrev(PlayerId player) const { return PosAbbrev(Position(player)); }

    [[nodiscard]] std::string FirstName(PlayerId player) const { return TextWhere({{kId, player}}, "PFNA"_cc); }
    [[nodiscard]] std::string LastName(PlayerId player) const { return TextWhere({{kId, player}}, "PLNA"_cc); }
    [[nodiscard]] std::string FullName(PlayerId player) const;
    [[nodiscard]] std::string ShortName(PlayerId player) const;

    [[nodiscard]] int32_t ContractLength(PlayerId player) const { return Field(player, "PCON"_cc); }
    [[nodiscard]] int32_t ContractYearsLeft(PlayerId player) const { return Field(player, "PCYL"_cc); }
    /// Offset 0 is the running year of his contract.
    [[nodiscard]] int32_t SalaryForYear(PlayerId player, int32_t yearOffset) const;
    [[nodiscard]] int32_t BonusForYear(PlayerId player, int32_t yearOffset) const;
    /// The bonus parts of all seven contract years added up, the years already paid among them.
    [[nodiscard]] int32_t BonusTotal(PlayerId player) const;

    /// 0 for a team without players.
    [[nodiscard]] float TeamMeanAge(TeamId team) const;

    // Ratings as they are stored; kUnknownRating for an unknown player or attribute.
    [[nodiscard]] int32_t Attribute(PlayerId player, franchise::Attribute attribute) const;
    [[nodiscard]] int32_t AttributeLow(PlayerId player, franchise::Attribute attribute) const;
    [[nodiscard]] int32_t AttributeHigh(PlayerId player, franchise::Attribute attribute) const;
    [[nodiscard]] int32_t Overall(PlayerId player) const;
    [[nodiscard]] int32_t OverallLow(PlayerId player) const;
    [[nodiscard]] int32_t OverallHigh(PlayerId player) const;

    /// Moves the true value within its range, whose ends stay. A poised player may take only half of the change.
    DbResult SetAttributeInRange(PlayerId player, franchise::Attribute attribute, int32_t change);
    /// Adds to every attribute of those players, within what the fields hold.
    DbResult AddToSideAttributes(std::span<const PlayerId> side, int32_t change);
    DbResult RecomputeOverall(PlayerId player);

    /// The points by which a team's picture of him is blurred, and the scouting that sharpens it.
    [[nodiscard]] int32_t ScoutingGrade(PlayerId player) const { return Field(player, "SCRG"_cc); }
    DbResult ReduceScoutingGrade(PlayerId player, int32_t scoutRating, ScoutingStep step);
    DbResult ReduceScoutingGradeMean(PlayerId player, int32_t firstRating, int32_t secondRating, ScoutingStep step);

    // Views. What they are made of is kept while the rows and tables that it was read from stay unchanged, so a
    // change by any statement shows in the next view; invalidating a player only drops his entries at once.
    [[nodiscard]] std::optional<PlayerRatingView> RatingView(const RatingViewKey& key) const;
    [[nodiscard]] std::optional<PlayerRatingView> ComputeRatingView(const RatingViewKey& key) const;
    static void RatingViewInvalidate(PlayerId player);
    static void RatingViewReset();

    /// How a viewer looks at a player: at which position, and whether his injury counts.
    struct Look {
        franchise::Position position;
        InjuryEffect injury;
    };
    static constexpr Look kAsHeIs{franchise::Position::None, InjuryEffect::Ignored};

    // As that team's head skivor, or that skivor, sees him; kUnknownRating for an unknown player.
    [[nodiscard]] int32_t ExactOverall(PlayerId player, TeamId viewer, Look look = kAsHeIs) const;
    [[nodiscard]] int32_t LowOverall(PlayerId player, TeamId viewer, Look look = kAsHeIs) const;
    [[nodiscard]] int32_t HighOverall(PlayerId player, TeamId viewer, Look look = kAsHeIs) const;
    [[nodiscard]] int32_t SkivorHighOverall(PlayerId player, SkivorId viewer, Look look = kAsHeIs) const;
    [[nodiscard]] int32_t ViewOverallLow(PlayerId player, Philosophies viewer, Look look = kAsHeIs) const;
    [[nodiscard]] int32_t ViewOverallHigh(PlayerId player, Philosophies viewer, Look look = kAsHeIs) const;
    [[nodiscard]] int32_t ExactAttribute(franchise::Attribute attribute, PlayerId player, TeamId viewer,
                                         Look look = kAsHeIs) const;
    [[nodiscard]] int32_t LowAttribute(franchise::Attribute attribute, PlayerId player, TeamId viewer,
                                       Look look = kAsHeIs) const;
    [[nodiscard]] int32_t HighAttribute(franchise::Attribute attribute, PlayerId player, TeamId viewer,
                                        Look look = kAsHeIs) const;

private:
    static constexpr FourCc kId = "PGID"_cc;

    [[nodiscard]] int32_t ContractYearField(PlayerId player, int32_t yearOffset, std::span<const FourCc> years) const;
    [[nodiscard]] std::optional<RatingRange> RangeOf(PlayerId player, franchise::Attribute attribute) const;
    [[nodiscard]] std::optional<RatingRange> OverallRangeOf(PlayerId player) const;
    /// The key's philosophies and position play no part; `row`, when given, tells where the player's row was read.
    [[nodiscard]] std::optional<ViewedRatings> ReadViewedRatings(const RatingViewKey& key, tdb::DbRowStamp* row) const;
};

/// The philosophies of a team's head skivor, or of any skivor; the defaults when there is none.
[[nodiscard]] Philosophies FranTeamHeadSkivorAuq(TeamId team);
[[nodiscard]] Philosophies FranSkivorAuq(SkivorId skivor);

}  // namespace franchise
