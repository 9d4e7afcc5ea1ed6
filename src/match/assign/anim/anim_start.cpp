// The start and stop of the animation interface of a match or the front end. Where no other part of the program has
// set the animation system up on "animdata.dat" (a match played with no window), the interface does so itself and
// undoes it at its stop; otherwise it takes the running system and only adds its callbacks and banks.
#include "anim/anim_setup.h"
#include "anim/bank_table.h"
#include "anim/people_clips.h"
#include "core/last_error.h"
#include "core/resource/resource_file.h"
#include "match/assign/anim/anim_banks.h"
#include "match/assign/anim/anim_interface.h"
#include "match/assign/anim/second_layers.h"
#include "match/engine/passing/catch_state.h"
#include "match/people/figure_pose.h"
#include "match/people/players_block.h"
#include "match/steps/receiving/routes.h"
#include "match/world/contact/interaction.h"
#include "match/world/people/anim_services.h"

#include <array>
#include <span>

namespace match {
namespace {

enum class FrameList : uint8_t { None = 0, First = 1, Second = 2, Third = 3 };

/// The match's people's sets, whose lookup caches get room for every id a bank can hold, normal and extended: their
/// clips run far past the few ids that the system's set-up gives their sets room for, and an id without room is
/// looked for in every bank each time a handler asks, which is every frame for every person.
constexpr std::array<uint16_t, 3> kMatchAnimSets = {kPlayerAnimSet, kOfficialAnimSet, kSidelineAnimSet};
constexpr uint16_t kAnimIdsOfAKind = anim::kExtendedIdFirst;

struct BankItem {
    uint32_t item;
    FrameList list;
};

constexpr std::array<BankItem, 10> kMatchItems = {{{25, FrameList::None},
                                                   {0, FrameList::First},
                                                   {8, FrameList::First},
                                                   {9, FrameList::First},
                                                   {18, FrameList::First},
                                                   {37, FrameList::First},
                                                   {31, FrameList::Third},
                                                   {33, FrameList::Second},
                                                   {32, FrameList::None},
                                                   {34, FrameList::None}}};
constexpr std::array<BankItem, 9> kMatchPlayItems = {{{1, FrameList::First},
                                                      {2, FrameList::First},
                                                      {3, FrameList::First},
                                                      {4, FrameList::First},
                                                      {5, FrameList::First},
                                                      {12, FrameList::First},
                                                      {6, FrameList::First},
                                                      {10, FrameList::First},
                                                      {11, FrameList::First}}};
constexpr std::array<BankItem, 5> kFrontEndItems = {{{0, FrameList::First},
                                                     {25, FrameList::None},
                                                     {19, FrameList::None},
                                                     {34, FrameList::None},
                                                     {32, FrameList::None}}};

struct {
    bool up = false;
    bool ownsSystem = false;  ///< the interface set the animation system up itself
    bool inGame = false;
    bool cleanStop = false;
    core::ResFileT* file = nullptr;
} state;

anim::AnimFrameCache* CacheOf(FrameList list)
{
    switch (list) {
    case FrameList::First:
        return anim::AnimSetupFrameCache(anim::FrameCacheId::Players);
    case FrameList::Second:
        return anim::AnimSetupFrameCache(anim::FrameCacheId::SmallA);
    case FrameList::Third:
        return anim::AnimSetupFrameCache(anim::FrameCacheId::SmallB);
    case FrameList::None:
        break;
    }
    return nullptr;
}

/// The items of the list that the file holds; the starter data leaves the items it needs no bank for empty. A bank
/// that is there but does not load fails the whole load.
bool LoadItems(std::span<const BankItem> items)
{
    core::ResFileT* file = anim::AnimBankResContext();
    for (const BankItem& item : items) {
        if (file == nullptr || item.item >= core::ResItemCount(file) || core::ResGetItemSize(file, item.item) == 0)
            continue;
        if (anim::AnimBankFindById(static_cast<int32_t>(item.item)) != anim::kNoSlot)
            continue;
        if (anim::AnimBankLoad(static_cast<int32_t>(item.item), CacheOf(item.list)) != core::ErrorCode::Ok)
            return false;
    }
    return true;
}

/// The silent event callback, used while scripts are only scanned: every event's operands are consumed so that they
/// are not taken for key frames.
uint8_t AnimEventSilent(void*, uint16_t eventWord, uint16_t)
{
    return AnimEventOperandsConsume(eventWord) ? 1 : 0;
}

/// The catch moves and the route cut moves measured on the players' clips. Without them no pass is caught and no
/// route cuts, so a file that lacks either, or holds one that does not read, fails the load.
bool LoadMeasuredMoves()
{
    core::ResFileT* file = anim::AnimBankResContext();
    if (file == nullptr)
        return true;  // banks given by a test, which sets its own catch banks and cut table
    const auto item = [file](uint32_t index) {
        return index < core::ResItemCount(file) ? core::ResReadItemCopy(file, index) : std::vector<std::byte>{};
    };
    return LoadCatchBanks(item(anim::kMatchCatchBanksItem)) && LoadRouteCutTable(item(anim::kMatchRouteCutsItem));
}

}  // namespace

void AnimSystemStart(bool inGame)
{
    state.inGame = inGame;
    if (!anim::AnimSystemIsUp()) {
        state.file = core::ResOpen(anim::kAnimDataFile, core::kFsDefaultDevice);
        anim::AnimSetupConfig config;
        config.file = state.file;
        state.ownsSystem = state.file != nullptr && anim::AnimSetupStart(config) == core::ErrorCode::Ok;
    }
    anim::AnimEventCallbacksSet(AnimEventHandler, AnimEventSilent);
}

bool AnimBanksLoad(bool inGame)
{
    if (!anim::AnimSystemIsUp())
        return false;
    if (!inGame)
        return LoadItems(kFrontEndItems);
    for (const uint16_t set : kMatchAnimSets)
        if (anim::AnimEntryCacheSize(set, kAnimIdsOfAKind, kAnimIdsOfAKind) != core::ErrorCode::Ok)
            return false;
    if (!LoadItems(kMatchItems) || !AnimBanksLoadMatch())
        return false;
    // The rules read the players' bones (hands to the ball, a foot to the held ball), so the skeleton they are posed
    // on comes with the banks.
    if (!AnimBanksCheck() || !LoadMeasuredMoves() || !FigurePosesStart())
        return false;
    TurnStepListsInit();
    InteractionReachTablesBuild();
    MouthShapeTablesBuild();
    return true;
}

bool AnimBanksLoadMatch()
{
    // The drill bank (item 13) takes the place of item 5 only in a practice drill that asks for it; the starter data
    // has no drill bank, so item 5's place is kept.
    return LoadItems(kMatchPlayItems);
}

bool AnimintfStart()
{
    const bool inGame = true;
    AnimSystemStart(inGame);
    state.up = AnimBanksLoad(inGame);
    if (!state.up)
        AnimintfStop();
    return state.up;
}

void AnimintfStop()
{
    FigurePosesStop();
    AnimBanksForget();
    if (state.ownsSystem) {
        anim::AnimSetupStop();
        if (state.file != nullptr)
            (void)core::ResClose(state.file);  // the file is only read: closing it can lose nothing
        state.file = nullptr;
        state.ownsSystem = false;
    } else if (anim::AnimSystemIsUp()) {
        anim::AnimEventCallbacksSet(nullptr, nullptr);
    }
    state.up = false;
    if (state.cleanStop) {
        state.cleanStop = false;
        (void)core::SetLastErrorCode(core::ErrorCode::Ok);  // the code it replaces is not wanted
    } else {
        (void)core::SetLastErrorCode(static_cast<core::ErrorCode>(kAnimStopErrorCode));
    }
}

void SetAnimCleanStop(bool clean)
{
    state.cleanStop = clean;
}

}  // namespace match
