#include "match/setup/stadium_statics.h"

#include "core/random/random_streams.h"
#include "core/resource/resource_file.h"
#include "match/engine/environment.h"
#include "match/setup/crowd.h"
#include "pending/match.h"
#include "pending/match_scene.h"

#include <vector>

namespace match {
namespace {

using core::RandomInRange;
using core::RandomStream;

constexpr int32_t kFlyerKinds = 3;
constexpr int32_t kFirstFlyerKind = 4;
constexpr int32_t kSpreadX = 200;
constexpr float kLowestY = 400;
constexpr int32_t kSpreadY = 100;
constexpr float kLowestZ = 200;
constexpr int32_t kSpreadZ = 200;
constexpr float kSceneTimeScale = 1.0f;
constexpr size_t kKindCapacity = 32;
constexpr std::string_view kStadiumDataFile = "stadata.dat";

struct StaticsState {
    StadiumSetup setup{};
    std::array<int32_t, kSkyObjectSlots> slots{};
    std::array<StaticObjectUpdate, kKindCapacity> updates{};
    std::vector<StaticSceneObject> objects;
    StaticsState() { slots.fill(kNoSkyObject); }
};
StaticsState statics;

/// A scene draw of [0, n), as a float for the place's coordinates.
float SceneDraw(int32_t n)
{
    return static_cast<float>(RandomInRange(RandomStream::Scene, n));
}

/// Makes one flying object somewhere high over the stadium, one draw a coordinate term.
int32_t MakeFlyer()
{
    const float east = SceneDraw(kSpreadX);
    const float west = SceneDraw(kSpreadX);
    const float y = kLowestY + SceneDraw(kSpreadY);
    const float z = kLowestZ + SceneDraw(kSpreadZ);
    const int32_t kind = kFirstFlyerKind + RandomInRange(RandomStream::Scene, kFlyerKinds);
    return pending::SkyObjectCreate({east - west, y, z}, kind);
}

/// The stadium data file that the set-up asks for its items while it is built.
core::ResFileT* stadiumData = nullptr;

bool StadiumItemInFile(int32_t item)
{
    return stadiumData != nullptr && item >= 0 && core::ResGetItemSize(stadiumData, static_cast<uint32_t>(item)) != 0;
}

}  // namespace

StadiumWeather StadiumWeatherOfMatch()
{
    constexpr int32_t kFairDayTemperature = 60;
    StadiumWeather weather;
    weather.temperature = kFairDayTemperature;
    weather.lightingPhase = static_cast<int32_t>(SkyPhase::Day);
    if (const GameWeather* game = HasGameWeather() ? GameWeatherRecord() : nullptr) {
        weather.temperature = game->temperature;
        weather.precipitation = game->precipitation;
        weather.lightingPhase = static_cast<int32_t>(game->skyPhase);
        weather.lightingBlend = game->skyProgress;
    }
    return weather;
}

franchise::DbResult StadiumStaticsSetup()
{
    using namespace tdb::literals;
    statics.setup = {};
    int32_t home = 0;
    DB_TRY(franchise::DbExec("select GHTG into ? from GINF"_q, &home));
    // A missing stadium data file leaves every optional step of the backdrop out, as an item it lacks would.
    stadiumData = core::ResOpen(kStadiumDataFile, core::kFsDefaultDevice);
    const franchise::DbResult built =
        StadiumSetupBuild(statics.setup, home, StadiumWeatherOfMatch(), StadiumItemInFile);
    const bool closed =
        stadiumData == nullptr || core::ResClose(std::exchange(stadiumData, nullptr)) == core::ErrorCode::Ok;
    const franchise::DbResult result =
        tdb::FirstFailure(built, closed ? franchise::DbResult::Ok : franchise::DbResult::ResourceCloseFailed);
    if (result != franchise::DbResult::Ok) {
        statics.setup = {};
        return result;
    }
    pending::StadiumSceneStart(statics.setup);
    // The crowd of this match, from the season situation, the two teams' records and the weather, in place of the
    // level drawn when the match's modules began.
    return CrowdLevelCompute();
}

const StadiumSetup& MatchStadiumSetup()
{
    return statics.setup;
}

void SkyObjectsUpdate()
{
    pending::StadiumPiecesUpdate(kSceneTimeScale);
    pending::SceneParticlesUpdate(kSceneTimeScale);
    if (!pending::StadiumFlyersEnabled())
        return;
    bool made = false;
    for (int32_t& slot : statics.slots) {
        // The object's own system disposes of it; the slot only forgets it.
        if (slot != kNoSkyObject && !pending::SkyObjectActive(slot))
            slot = kNoSkyObject;
        if (slot != kNoSkyObject || made)
            continue;
        if (RandomInRange(RandomStream::Scene, kSkyObjectChance) != 0)
            continue;
        slot = MakeFlyer();
        made = true;
    }
}

int32_t SkyObjectInSlot(int32_t slot)
{
    return slot >= 0 && slot < kSkyObjectSlots ? statics.slots[static_cast<size_t>(slot)] : kNoSkyObject;
}

void StaticObjectKindSet(int32_t kind, StaticObjectUpdate update)
{
    if (kind >= 0 && static_cast<size_t>(kind) < kKindCapacity)
        statics.updates[static_cast<size_t>(kind)] = update;
}

StaticSceneObject* StaticObjectRegister(int32_t kind)
{
    if (statics.objects.size() >= kStaticObjectCapacity)
        return nullptr;
    if (statics.objects.capacity() < kStaticObjectCapacity)
        statics.objects.reserve(kStaticObjectCapacity);  // the handed-out objects never move
    return &statics.objects.emplace_back(StaticSceneObject{kind, 0});
}

void SceneObjectsTick()
{
    for (StaticSceneObject& object : statics.objects) {
        const bool known = object.kind >= 0 && static_cast<size_t>(object.kind) < kKindCapacity;
        if (const StaticObjectUpdate update = known ? statics.updates[static_cast<size_t>(object.kind)] : nullptr)
            update(object);
        if ((object.flags & kStaticHeld) == 0 && (object.flags & (kStaticMoved | kStaticLit)) != 0)
            object.flags |= kStaticChanged;
    }
}

void StaticsRelease()
{
    pending::StadiumPiecesRelease();
    statics.slots.fill(kNoSkyObject);
    statics.objects.clear();
    statics.updates.fill(nullptr);
    statics.setup = {};
}

}  // namespace match
