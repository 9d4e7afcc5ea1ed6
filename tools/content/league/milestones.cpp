/*
 * Writes a row of PLML for each mark of each statistic, once for each span of play in kSpans. A
 * statistic's setting holds a stem and three lists of marks; the span's prefix and the stem
 * together make the code of the field that the mark is compared with.
 */
#include "content/league/milestones.h"

#include <array>
#include <cctype>

namespace content::league {
namespace {

constexpr size_t kStemLength = 3;
constexpr int kMostStatistics = 33;

// The values are stored in MLTY, so their order is part of the data.
enum class Span { Game, Season, Career, RookieSeason };

struct SpanOfMarks {
    Span span;
    char prefix;       ///< the first letter of the statistic's field
    size_t marksItem;  ///< which list of marks it takes
};

// A rookie's season reads the same field and marks as any season and differs only in its type. A
// stem "abc" gives gabc, sabc, cabc and sabc again.
constexpr std::array<SpanOfMarks, 4> kSpans{{
    {Span::Game, 'g', 1},
    {Span::Season, 's', 2},
    {Span::Career, 'c', 3},
    {Span::RookieSeason, 's', 2},
}};

}  // namespace

void AddMilestones(const Setting& figures, Tables& tables)
{
    const std::vector<Setting>& statistics = figures["milestones"]["marks"].Items();
    if (statistics.size() > static_cast<size_t>(kMostStatistics))
        figures["milestones"]["marks"].Fail("must have at most " + std::to_string(kMostStatistics) + " statistics");
    int number = 0;
    for (const Setting& statistic : statistics) {
        const std::vector<Setting>& fields = statistic.Items(4);
        const std::string& stem = fields[0].Text();
        if (stem.size() != kStemLength || !std::islower(static_cast<unsigned char>(stem.back())))
            fields[0].Fail("must be three letters that end in a small one");
        for (const SpanOfMarks& span : kSpans) {
            const std::optional<FourCc> code = core::ParseFourCc(std::string(1, span.prefix) + stem);
            if (!code)
                fields[0].Fail("must make a field code");
            int previous = 0;
            for (const Setting& mark : fields[span.marksItem].Items()) {
                // Starting from 0 for each span, this demands strictly rising marks: 100, 200
                // passes, while 100, 100 fails.
                if (mark.Int() <= previous)
                    mark.Fail("must be above the mark before it and above 0");
                previous = mark.Int();
                tables["PLML"_cc].push_back({{"MLTY"_cc, static_cast<int>(span.span)},
                                             {"PLML"_cc, number},
                                             {"STVL"_cc, mark.Int()},
                                             {"CLRF"_cc, static_cast<uint32_t>(*code)}});
            }
        }
        ++number;
    }
}

}  // namespace content::league
