/*
 * Expands the scouting figures into PRCT rows, one for each combination of band, position and
 * career phase within a group. A group's bands are checked as a chain while their rows are being
 * written, so a bad figure throws when part of the table may already be filled. The endings of the
 * phases are shared by the groups, while each group's own list decides which positions get them.
 */
#include "content/league/scouting_sentences.h"

#include <algorithm>
#include <string>
#include <vector>

namespace content::league {
namespace {

constexpr int kTopRating = 99;
constexpr int kLastPosition = 20;
constexpr int kLastRating = 44;  ///< the overall rating
constexpr size_t kPhases = 3;    ///< improving, at his peak, declining
constexpr size_t kSentenceLimit = 127;

}  // namespace

void AddScoutingSentences(const Setting& figures, Tables& tables)
{
    const Setting& scouting = figures["scouting"];
    const std::vector<Setting>& endings = scouting["phases"].Items(kPhases);
    for (const Setting& group : scouting["sentences"].Items()) {
        const int rating = group["rating"].Int();
        if (rating < 0 || rating > kLastRating)
            group["rating"].Fail("must be 0..44");
        // A report tells the player's career phase once: in the sentence of the group that names his position as
        // phased.
        std::vector<int> phased;
        if (const Setting* listed = group.Find("phased"))
            for (const Setting& position : listed->Items())
                phased.push_back(position.Int());
        // The lowest rating that no band has covered yet. Bands [0, 59] and [60, 99] move it from
        // 0 to 60 and then to 100; a second band that began at 59 or 61 would fail.
        int next = 0;
        for (const Setting& band : group["bands"].Items()) {
            const std::vector<Setting>& cells = band.Items(3);
            const int low = cells[0].Int();
            const int high = cells[1].Int();
            if (low != next || high < low || high > kTopRating)
                band.Fail("must begin at " + std::to_string(next) + " and rise to at most 99");
            next = high + 1;
            for (const Setting& position : group["positions"].Items()) {
                if (position.Int() < 0 || position.Int() > kLastPosition)
                    position.Fail("must be a position 0..20");
                for (size_t phase = 0; phase < kPhases; ++phase) {
                    const bool told = std::ranges::find(phased, position.Int()) != phased.end();
                    // The full stop is added here, so the figures leave it out of both sentence
                    // and ending. A position outside `phased` gets the same text for all three
                    // phases.
                    const std::string text = cells[2].Text() + (told ? endings[phase].Text() : std::string()) + ".";
                    if (text.size() > kSentenceLimit)
                        cells[2].Fail("is too long with its ending: at most 127 characters");
                    tables["PRCT"_cc].push_back({{"PPOS"_cc, position.Int()},
                                                 {"PATT"_cc, rating},
                                                 {"PCPH"_cc, static_cast<int>(phase)},
                                                 {"PRMI"_cc, low},
                                                 {"PRMA"_cc, high},
                                                 {"PRCT"_cc, text}});
                }
            }
        }
        // A group with an empty list of bands fails here too, as `next` is still 0.
        if (next != kTopRating + 1)
            group["bands"].Fail("must reach 99");
    }
}

}  // namespace content::league
