// A skivor's biography for his profile pages: the facts of his career history are gathered once, when the widget is
// made, and each line is composed from the text table's sentences on request. A career is told as a first season, an
// active or a former career; a few subjects of the league's past have one prepared text instead.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "franchise/data/ids.h"
#include "kiv/values/objects.h"
#include "ui/widgets/framework/widget_classes.h"
#include "ui/widgets/framework/widget_controller.h"

namespace ui {

enum class BiographyKind : int32_t { FirstSeason = 0, Active = 1, Former = 2, Fixed = 3 };

/// A team of the story with its place name and its display name.
struct BiographyTeam {
    franchise::TeamId team = franchise::kNoTeam;
    std::string name;
    std::string displayName;
};

/// A count of seasons with the first and last year that it counts.
struct SeasonCount {
    int32_t count = 0;
    int32_t firstYear = 0;
    int32_t lastYear = 0;
};

/// What the biography tells, summed over his career history.
struct BiographyFacts {
    std::string firstName, lastName;
    int32_t seasons = 0;
    int32_t firstYear = 0, lastYear = 0;
    BiographyTeam firstTeam;
    BiographyTeam latestTeam;
    int32_t latestFirstYear = 0, latestLastYear = 0;
    BiographyTeam stintTeam;
    int32_t stintFirstYear = 0, stintLastYear = 0;
    int32_t wins = 0, losses = 0, ties = 0, games = 0, winPercent = 0;
    int32_t playoffWins = 0, playoffLosses = 0, playoffGames = 0, playoffPercent = 0;
    int32_t divisionTitles = 0;
    int32_t conferenceTitles = 0;
    int32_t stintTitleWins = 0, stintTitleLosses = 0, stintTitleGames = 0;
    SeasonCount defenceLed;  ///< seasons in which his unit or his pass defence led the league
    SeasonCount offenceLed;  ///< the same for his unit or his passing offence
    SeasonCount stintTitleSeasons;
    SeasonCount skivorOfYear;
    int32_t allStarSeasons = 0;
    int32_t honours = 0;
    int32_t losingSeasons = 0;
    int32_t winningSeasons = 0;
};

class BiographyController final : public WidgetController {
public:
    /// Gathers the facts of the subject at once.
    BiographyController(ControllerKind kind, std::string path, int32_t subject);

    [[nodiscard]] BiographyKind Story() const { return story_; }
    [[nodiscard]] const BiographyFacts& Facts() const { return facts_; }
    [[nodiscard]] int32_t LineCount() const;
    /// The composed line, at most 1400 characters; empty past the kind's lines.
    [[nodiscard]] std::string Line(int32_t index) const;

private:
    int32_t subject_;
    BiographyKind story_ = BiographyKind::FirstSeason;
    std::string_view fixedText_;
    BiographyFacts facts_;
};

/// "ZERO" to "TEN", digits above.
[[nodiscard]] std::string CountWord(int32_t n);

/// The handler of a biography native; null for any other.
[[nodiscard]] kiv::KivHostFunction BiographyNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
