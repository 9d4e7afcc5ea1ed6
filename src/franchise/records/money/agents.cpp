#include "franchise/records/money/agents.h"

#include "franchise/data/rows/person_rows.h"
#include "franchise/season/fran_random.h"

#include <array>
#include <optional>
#include <vector>

namespace franchise {
namespace {

constexpr size_t kAgentCount = 10;
constexpr AgentId kNoAgent = 255;

constexpr size_t kTiers = 4;
/// The lowest grade of each tier, best first; an agent below the last takes on no new players.
constexpr std::array<int32_t, kTiers> kTierFloors{90, 80, 70, 60};

/// The lowest overall of each class of player, best first; the last class takes everyone else.
constexpr std::array<int32_t, 5> kClassFloors{90, 82, 76, 70, 60};
constexpr size_t kPlayerClasses = kClassFloors.size() + 1;

/// The chance, by player class, that his agent comes from each tier: the best players mostly get the best agents.
constexpr std::array<std::array<float, kTiers>, kPlayerClasses> kTierChances{{
    {0.6f, 0.2f, 0.1f, 0.1f},
    {0.15f, 0.6f, 0.15f, 0.1f},
    {0.15f, 0.6f, 0.15f, 0.1f},
    {0.1f, 0.15f, 0.6f, 0.15f},
    {0.1f, 0.1f, 0.2f, 0.6f},
    {0.1f, 0.1f, 0.2f, 0.6f},
}};

struct AgentsState {
    std::optional<std::vector<Agent>> agents;
};
AgentsState state;

/// One spare record for lookups while no agent is loaded, so that the getters never fail.
const Agent kNobody{};

DbResult AgentsGenerateMissing()
{
    int32_t count = 0;
    DB_TRY(DbExec("select count(*) into ? from AGNT"_q, &count));
    AgntRow rows;
    for (; count < static_cast<int32_t>(kAgentCount); ++count) {
        DB_TRY(AgentGenerate(rows));
        // The last id is the mark of no agent: a row that took it would give nobody an agent.
        if (rows.CurrentId() >= kNoAgent) {
            DB_TRY(rows.Delete(rows.CurrentId()));
            return DbResult::TableFull;
        }
    }
    return DbResult::Ok;
}

DbResult AgentsRead(std::vector<Agent>& agents)
{
    Agent agent;
    DbScan rows("select AGID into ?, PAFN into ?, PALN into ?, AGNM into ?, SGEN into ?, TRUS into ? from AGNT"_q,
                &agent.id, &agent.firstName, &agent.lastName, &agent.agency, &agent.grade, &agent.trust);
    while (agents.size() < kAgentCount && rows.Next())
        agents.push_back(agent);
    return rows.Result();
}

Agent* CachedAgent(int32_t agent)
{
    if (!state.agents || state.agents->empty())
        return nullptr;
    for (Agent& record : *state.agents) {
        if (record.id == agent)
            return &record;
    }
    return &state.agents->front();
}

size_t PlayerClass(int32_t overall)
{
    size_t playerClass = 0;
    while (playerClass < kClassFloors.size() && overall < kClassFloors[playerClass])
        ++playerClass;
    return playerClass;
}

std::optional<size_t> AgentTier(int32_t grade)
{
    for (size_t tier = 0; tier < kTiers; ++tier) {
        if (grade >= kTierFloors[tier])
            return tier;
    }
    return std::nullopt;
}

/// The first tier whose running chance reaches the draw; a draw past the last sum falls to the last tier.
size_t TierForDraw(size_t playerClass, float draw)
{
    float reached = 0.0f;
    for (size_t tier = 0; tier < kTiers; ++tier) {
        reached += kTierChances[playerClass][tier];
        if (draw <= reached)
            return tier;
    }
    return kTiers - 1;
}

struct Unrepresented {
    PlayerId player = kNoPlayer;
    int32_t overall = 0;
};

}  // namespace

DbResult AgentsLoad()
{
    if (state.agents)
        return DbResult::Ok;
    DB_TRY(AgentsGenerateMissing());
    std::vector<Agent> agents;
    agents.reserve(kAgentCount);
    DB_TRY(AgentsRead(agents));
    state.agents = std::move(agents);
    return DbResult::Ok;
}

void AgentsUnload()
{
    state.agents.reset();
}

const Agent& AgentRecord(int32_t agent)
{
    const Agent* record = CachedAgent(agent);
    return record != nullptr ? *record : kNobody;
}

int32_t AgentTrust(int32_t agent)
{
    return AgentRecord(agent).trust;
}

int32_t AgentGrade(int32_t agent)
{
    return AgentRecord(agent).grade;
}

DbResult AgentRefreshTrust(int32_t agent)
{
    Agent* record = CachedAgent(agent);
    if (record == nullptr)
        return DbResult::NoRow;
    return DbExec("select TRUS into ? from AGNT where AGID = ?"_q, &record->trust, agent);
}

int32_t PlayerGetAgentId(PlayerId player)
{
    int32_t agent = kNoAgent;
    if (DbExec("select AGID into ? from PLAY where PGID = ?"_q, &agent, player) != DbResult::Ok)
        return kNoAgent;
    return agent;
}

DbResult AgentsAssign()
{
    std::array<std::vector<AgentId>, kTiers> tiers;
    bool anyTier = false;
    if (state.agents) {
        for (const Agent& agent : *state.agents) {
            if (const std::optional<size_t> tier = AgentTier(agent.grade)) {
                tiers[*tier].push_back(agent.id);
                anyTier = true;
            }
        }
    }
    std::vector<Unrepresented> players;
    {
        Unrepresented row;
        DbScan scan("select PGID into ?, POVR into ? from PLAY where AGID = ?"_q, &row.player, &row.overall, kNoAgent);
        while (scan.Next())
            players.push_back(row);
        DB_TRY(scan.Result());
    }
    // With no agent who takes on players the draws below would never end.
    if (!anyTier)
        return players.empty() ? DbResult::Ok : DbResult::NoRow;
    for (const Unrepresented& player : players) {
        const size_t playerClass = PlayerClass(player.overall);
        size_t tier = TierForDraw(playerClass, FranRandomReal());
        while (tiers[tier].empty())
            tier = TierForDraw(playerClass, FranRandomReal());
        const std::vector<AgentId>& pick = tiers[tier];
        const AgentId agent = pick[static_cast<size_t>(FranRandom(0, static_cast<int32_t>(pick.size())))];
        DB_TRY(DbExec("update PLAY set AGID = ? where PGID = ?"_q, agent, player.player));
    }
    return DbResult::Ok;
}

}  // namespace franchise
