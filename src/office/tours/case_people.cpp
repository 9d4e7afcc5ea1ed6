/*
 * Ties a room to two shared resources, the skivor ranking and the head-skivor figure slots. A
 * RankingHold builds the ranking at its first use and only sorts it again afterwards, until
 * Release. The slot functions fill, empty or refresh slots, and keep within the population's
 * count.
 */
#include "office/tours/case_people.h"

#include "render/figures/figure_draw.h"
#include "render/figures/head_skivors.h"
#include "render/figures/skivor_changes.h"
#include "render/figures/skivor_looks.h"

#include "franchise/data/people_queries.h"
#include "franchise/data/skivors/ranking.h"
#include "tdb/query.h"

#include <algorithm>
#include <utility>

namespace office {

tdb::DbResult RankingHold::RankByTotal(std::span<const franchise::SkivorId>& ranked)
{
    const franchise::SkivorId user = franchise::FranUserSkivorId();
    if (!held) {
        DB_TRY(franchise::FranSkivorRankingBuild(user));
        // Set only once the build has succeeded; if the sort then fails, the hold remains and
        // Release is still owed.
        held = true;
    }
    DB_TRY(franchise::FranSkivorRankingSort(franchise::RankColumn::Total, user));
    ranked = franchise::FranSkivorRankedIds();
    return tdb::DbResult::Ok;
}

tdb::DbResult RankingHold::Release()
{
    // The flag drops before the release is tried, so a failed release is not repeated by a second
    // call.
    if (!std::exchange(held, false))
        return tdb::DbResult::Ok;
    return franchise::FranSkivorRankingRelease();
}

void FigureSlotShow(uint32_t slot, int32_t person, bool shown)
{
    if (slot >= render::HeadSkivorCount())
        return;
    // An empty slot gets a figure made for this person; an existing figure is kept and given the
    // new person.
    if (render::HeadSkivorAt(slot) == nullptr)
        (void)render::HeadSkivorCreate(slot, person, render::kSkivorPersonKind, 0);
    else
        render::HeadSkivorSetPerson(slot, person, render::kSkivorPersonKind, render::kNoFigureTint, false);
    render::HeadSkivorSetVisible(slot, shown);
}

void FigureSlotsRelease(uint32_t count)
{
    const uint32_t slots = std::min(render::HeadSkivorCount(), count);
    for (uint32_t slot = 0; slot < slots; ++slot) {
        if (render::HeadSkivorAt(slot) == nullptr)
            continue;
        render::HeadSkivorSetVisible(slot, false);
        render::HeadSkivorSetScale(slot, 1.0f);
        render::HeadSkivorSetPerson(slot, -1, render::kSkivorPersonKind, render::kNoFigureTint, false);
    }
}

void FigureSlotsRefresh(uint32_t count)
{
    render::FigureLooksRefresh();
    const uint32_t slots = std::min(render::HeadSkivorCount(), count);
    for (uint32_t slot = 0; slot < slots; ++slot)
        if (render::HeadSkivorAt(slot) != nullptr)
            render::HeadSkivorSetFrozen(slot, false);
}

}  // namespace office
