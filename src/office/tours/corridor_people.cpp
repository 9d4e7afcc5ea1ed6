/*
 * Dresses a corridor of pedestals with copied objects and stands the teams' head skivors in its
 * cases. CorridorDressScene takes the template objects out of the scene, gives the pedestals
 * copies, and reads the heads and the best ranked skivor into `people`; CorridorPlaceFigures turns
 * those into figures, and CorridorFigureVisibility hides the ones far from the camera. Lighting
 * takes two steps: CorridorLightPedestals marks pedestals, and the scene changes only at the next
 * CorridorDressPedestals. CorridorUndressScene drops the templates and the ranking, while
 * CorridorReleaseFigures empties the slots.
 */
#include "office/tours/corridor_people.h"

#include "office/rooms/room_dressing.h"
#include "office/tours/case_people.h"
#include "tdb/database.h"
#include "tdb/query.h"

#include "render/figures/head_skivors.h"

#include "franchise/data/databases/databases.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/skivors/ranking.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace office {
namespace {

using namespace tdb::literals;

constexpr int32_t kPerGroup = 4;
/// Who stands in a team's case: its head skivor, else the assistant head.
constexpr int32_t kCaseRoles[] = {0, 1};
/// The first and last case of the corridor, whose middle is its centre line.
constexpr int32_t kFirstCase = 0;
constexpr int32_t kLastCase = kCorridorCases - 1;
/// Figures farther from the camera than this are not drawn: the far end of the corridor is out of sight.
constexpr float kSightLimit = 16.0f;

// The templates, in the order the pedestals of a group take them when lit: the first, the two middle ones, the last.
enum Template : size_t { EndOn, MiddleOn, EndOff, MiddleOff, TemplateCount };
// Indexed by Template, so both lists must keep the same order.
constexpr std::array<std::string_view, TemplateCount> kTemplateNames{"PED_S_on", "PED_T_on", "PED_S_off", "PED_T_off"};
constexpr std::string_view kEndPrefix = "PED_S_";
constexpr std::string_view kMiddlePrefix = "PED_T_";

struct CorridorPeople {
    std::array<std::unique_ptr<OfficeSceneObject>, TemplateCount> templates;
    std::bitset<kCorridorCases> lit;
    std::array<franchise::SkivorId, kCorridorCases> heads{};
    RankingHold ranking;
    franchise::SkivorId firstRanked = franchise::kNoSkivor;
    float centreLine = 0;
    // Set for slots whose figure has been given its place in a case; CorridorFigureVisibility
    // passes over the others.
    std::array<bool, kCorridorFigureSlots> placed{};
};
CorridorPeople people;

std::string PedestalName(std::string_view prefix, int32_t n)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", n);
    return std::string(prefix) + digits;
}

bool StartsWith(std::string_view name, std::string_view prefix)
{
    return name.size() >= prefix.size() && LocatorNameEquals(name.substr(0, prefix.size()), prefix);
}

// Each pedestal owns its own copy, so redressing or undressing one leaves the template whole. A
// missing template gives null, and the pedestal then holds no object.
std::unique_ptr<OfficeSceneObject> CopyOf(const OfficeSceneObject* original)
{
    if (original == nullptr)
        return nullptr;
    auto copy = std::make_unique<OfficeSceneObject>(*original);
    copy->highlighted = false;
    return copy;
}

// The object a pedestal shows: the first and last of a group stand on the wider end pedestals, the two between on
// the middle ones; each lit or not.
const OfficeSceneObject* PedestalObject(bool end, bool lit)
{
    const Template kind = end ? (lit ? EndOn : EndOff) : (lit ? MiddleOn : MiddleOff);
    return people.templates[kind].get();
}

// Pedestal n is the "PED_S_" entry n where the scene has one, else its "PED_T_" entry n.
SceneEntry* PedestalEntry(SceneList& scene, int32_t n, bool& end)
{
    // Tells the caller which kind was found; it means nothing when null is returned.
    end = true;
    if (SceneEntry* entry = OfficeFindEntry(scene, PedestalName(kEndPrefix, n)))
        return entry;
    end = false;
    return OfficeFindEntry(scene, PedestalName(kMiddlePrefix, n));
}

franchise::SkivorId HeadOfTeam(int32_t team)
{
    if (team < 0)
        return franchise::kNoSkivor;
    for (const int32_t role : kCaseRoles) {
        franchise::SkivorId skivor = franchise::kNoSkivor;
        // Any result but Ok moves on to the next role, so role 1 is asked for only when the query
        // for role 0 does not succeed.
        if (tdb::DbExec("select CCID into ? from SKVR where TGID = ? and COPS = ?"_q, &skivor, team, role) ==
            tdb::DbResult::Ok)
            return skivor;
    }
    return franchise::kNoSkivor;
}

float Distance(const core::Vec3T& a, const std::array<float, 3>& b)
{
    const float dx = a.x - b[0];
    const float dy = a.y - b[1];
    const float dz = a.z - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

tdb::DbResult CorridorDressScene(SceneList& scene)
{
    for (size_t t = 0; t < TemplateCount; ++t) {
        SceneEntry* entry = OfficeFindEntry(scene, kTemplateNames[t]);
        // The object is moved out, which leaves the template's own entry empty. The pedestals are
        // copied from here, so this has to come before CorridorDressPedestals.
        people.templates[t] = entry != nullptr ? std::move(entry->object) : nullptr;
    }
    people.lit.reset();
    CorridorDressPedestals(scene);
    if (scene.size() >= 2)
        SceneListSort(scene);
    CorridorReadHeadSkivors();
    // Looked up after the sort, since sorting may change which entry a pointer names. Cases at x 2
    // and 10 give a centre line of 6; with either missing it is 0.
    const SceneEntry* first = OfficeFindEntry(scene, CorridorCaseLocator(kFirstCase));
    const SceneEntry* last = OfficeFindEntry(scene, CorridorCaseLocator(kLastCase));
    people.centreLine = first != nullptr && last != nullptr ? (first->position[0] + last->position[0]) / 2.0f : 0.0f;
    people.firstRanked = franchise::kNoSkivor;
    // Without a franchise there is nobody to rank.
    if (!tdb::DbIsOpen(franchise::kFranchiseDb))
        return tdb::DbResult::Ok;
    std::span<const franchise::SkivorId> ranked;
    // The pedestals and heads are done by now, so a failure here costs only the best ranked
    // skivor, which stays kNoSkivor.
    DB_TRY(people.ranking.RankByTotal(ranked));
    if (!ranked.empty())
        people.firstRanked = ranked.front();
    return tdb::DbResult::Ok;
}

tdb::DbResult CorridorUndressScene(SceneList& scene)
{
    for (std::unique_ptr<OfficeSceneObject>& t : people.templates)
        t.reset();
    for (SceneEntry& entry : scene)
        if (StartsWith(entry.name, kEndPrefix) || StartsWith(entry.name, kMiddlePrefix))
            entry.object.reset();
    people.lit.reset();
    people.firstRanked = franchise::kNoSkivor;
    return people.ranking.Release();
}

void CorridorLightPedestals(int32_t first, int32_t count)
{
    people.lit.reset();
    // The range is cut to the existing cases: first -2 with count 4 lights 0 and 1, and a count of
    // 0 lights none.
    for (int32_t n = std::max(first, 0); n < std::min(first + count, kCorridorCases); ++n)
        people.lit.set(static_cast<size_t>(n));
}

bool CorridorPedestalLit(int32_t n)
{
    return n >= 0 && n < kCorridorCases && people.lit.test(static_cast<size_t>(n));
}

void CorridorDressPedestals(SceneList& scene)
{
    for (int32_t n = 0; n < kCorridorCases; ++n) {
        bool end = true;
        SceneEntry* entry = PedestalEntry(scene, n, end);
        if (entry == nullptr)
            continue;
        entry->object = CopyOf(PedestalObject(end, people.lit.test(static_cast<size_t>(n))));
    }
}

const OfficeSceneObject* CorridorPedestalTemplate(bool end, bool lit)
{
    return PedestalObject(end, lit);
}

// `bind` runs once with every pedestal unlit and once with the first group lit, so it meets both
// states. The last dressing lights the user's group and is not followed by a bind here. The heads
// must have been read before, as CorridorUserCase searches them.
void CorridorBindPedestals(SceneList& scene, const std::function<void()>& bind)
{
    CorridorLightPedestals(0, 0);
    CorridorDressPedestals(scene);
    bind();
    CorridorLightPedestals(0, kPerGroup);
    CorridorDressPedestals(scene);
    bind();
    const int32_t userCase = CorridorUserCase();
    // Integer division finds the start of the group: case 13 gives 13 / 4 * 4 = 12, lighting 12 to
    // 15 as far as there are cases. Without a user case the first group is lit.
    CorridorLightPedestals(userCase < 0 ? 0 : userCase / kPerGroup * kPerGroup, kPerGroup);
    CorridorDressPedestals(scene);
}

void CorridorReadHeadSkivors()
{
    for (int32_t i = 0; i < kCorridorCases; ++i)
        people.heads[static_cast<size_t>(i)] =
            tdb::DbIsOpen(franchise::kFranchiseDb) ? HeadOfTeam(CorridorCaseTeam(i)) : franchise::kNoSkivor;
}

franchise::SkivorId CorridorCaseSkivor(int32_t index)
{
    return index >= 0 && index < kCorridorCases ? people.heads[static_cast<size_t>(index)] : franchise::kNoSkivor;
}

franchise::SkivorId CorridorReadCaseSkivor(int32_t index)
{
    if (index < 0 || index >= kCorridorCases)
        return franchise::kNoSkivor;
    // Stored as well as returned, so CorridorUserCase and the next CorridorPlaceFigures use the
    // new head.
    return people.heads[static_cast<size_t>(index)] = HeadOfTeam(CorridorCaseTeam(index));
}

int32_t CorridorUserCase()
{
    if (!tdb::DbIsOpen(franchise::kFranchiseDb) || !franchise::FranHasUserSkivor())
        return -1;
    const franchise::SkivorId user = franchise::FranUserSkivorId();
    const auto* found = std::ranges::find(people.heads, user);
    return found == people.heads.end() ? -1 : static_cast<int32_t>(found - people.heads.begin());
}

float CorridorCentreLine()
{
    return people.centreLine;
}

void CorridorPlaceFigures(const SceneList& scene)
{
    people.placed.fill(false);
    const int32_t best = people.firstRanked != franchise::kNoSkivor ? static_cast<int32_t>(people.firstRanked) : -1;
    // The slots before the cases get the best ranked skivor, hidden. They are not marked as
    // placed, so CorridorFigureVisibility does not bring them into view.
    for (uint32_t slot = 0; slot < kCorridorFirstCaseSlot; ++slot)
        FigureSlotShow(slot, best, false);
    for (int32_t k = 0; k < kCorridorCases; ++k) {
        const uint32_t slot = kCorridorFirstCaseSlot + static_cast<uint32_t>(k);
        const franchise::SkivorId head = people.heads[static_cast<size_t>(k)];
        const SceneEntry* entry = nullptr;
        // The search runs to the end, so the last entry of that name counts.
        for (const SceneEntry& e : scene)
            if (LocatorNameEquals(e.name, CorridorCaseLocator(k)))
                entry = &e;
        // A team without a head skivor, or a case the scene lacks, shows nobody.
        const bool stands = head != franchise::kNoSkivor && entry != nullptr;
        FigureSlotShow(slot, stands ? static_cast<int32_t>(head) : -1, stands);
        // FigureSlotShow makes no figure in a slot past the population's count, so there may be
        // nothing to place.
        if (!stands || render::HeadSkivorAt(slot) == nullptr)
            continue;
        render::HeadSkivorSetFrozen(slot, false);
        render::HeadSkivorSetScale(slot, kCorridorFigureScale);
        const Placement at = OfficeAttachPlacement(*entry);
        render::HeadSkivorSetPlacement(slot, {at.position[0], at.position[1], at.position[2]}, at.heading, 0);
        people.placed[slot] = true;
    }
}

void CorridorReleaseFigures()
{
    FigureSlotsRelease(kCorridorFigureSlots);
    // The marks go with the figures, or CorridorFigureVisibility would make the emptied slots
    // visible again.
    people.placed.fill(false);
}

void CorridorRefreshFigures()
{
    FigureSlotsRefresh(kCorridorFigureSlots);
}

void CorridorFigureVisibility(const std::array<float, 3>& camera)
{
    for (uint32_t slot = 0; slot < kCorridorFigureSlots; ++slot) {
        const render::HeadSkivor* figure = render::HeadSkivorAt(slot);
        if (!people.placed[slot] || figure == nullptr)
            continue;
        // Straight-line distance, limit included: offsets of 12, 0 and 9 give 15 and are drawn;
        // 12, 0 and 12 give about 17 and are hidden.
        render::HeadSkivorSetVisible(slot, Distance(figure->position, camera) <= kSightLimit);
    }
}

bool CorridorFigurePlaced(uint32_t slot)
{
    return slot < kCorridorFigureSlots && people.placed[slot];
}

}  // namespace office
