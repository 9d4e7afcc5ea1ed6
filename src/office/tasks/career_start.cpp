#include "office/tasks/career_start.h"

#include "office/interaction/help_hints.h"
#include "office/interaction/hotspot_handlers.h"
#include "office/interaction/hotspots.h"
#include "office/rooms/draw_layers.h"
#include "office/rooms/environment.h"
#include "office/tasks/todo_tree.h"

#include "franchise/data/people_queries.h"
#include "franchise/data/skivors/ranking.h"
#include "franchise/office/job_offers.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/records/goals/career_milestones.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/goals/yearly_goals.h"
#include "franchise/season/season_manager.h"
#include "franchise/staff/skivors/skivor_contracts.h"
#include "render/screen/screen_transitions.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace office {
namespace {

constexpr std::string_view kSigningMovie = "quarlmov.dat";
constexpr int32_t kSigningVariant = 26;

constexpr int32_t kCreationStop = 29;
constexpr int32_t kDeskStop = 4;
constexpr int32_t kPhoneHotspot = 3;
constexpr int32_t kComputerHotspot = 0;
constexpr int32_t kInTrayHotspot = 1;
constexpr int32_t kFirstTransitionFrames = 10;
constexpr int32_t kCallTransitionFrames = 30;
constexpr int32_t kIntroConversation = 32;
constexpr int32_t kContextPopup = 20;
constexpr int32_t kLevelFront = 3;
constexpr int32_t kLevelOverlay = 2;
constexpr int32_t kScreenCreation = 58;
constexpr int32_t kScreenOffers = 15;
constexpr int32_t kScreenOfficeHud = 41;
constexpr int32_t kHintOffers = 6;
constexpr int32_t kHintCleared = 9;
constexpr int32_t kHintAny = 0;
constexpr int32_t kSalaryScale = 100;
constexpr int32_t kTextLength = 16;
constexpr int32_t kTextMode = 7;

// The to-do nodes of the first day: (tree, id).
constexpr int32_t kComputerTree = 1;
constexpr int32_t kFirstDayComputerNode = 19;
constexpr int32_t kPhoneTree = 2;
constexpr int32_t kReportsTree = 3;
constexpr int32_t kReportsNode = 1;
constexpr uint32_t kIconsComputer = 1u << 1;
constexpr uint32_t kIconsComputerAndReports = (1u << 1) | (1u << 3);

struct CareerState {
    ManagerHooks manager;
    uint32_t managerBit = 0;
    bool managerWaiting = false;
    IntroServices intro;
    bool offersShown = false;
    bool hintShown = false;
    bool advance = false;
    franchise::DbResult failure = franchise::DbResult::Ok;  ///< the first one of the first day
    franchise::TeamId creationTeam = franchise::kNoTeam;    ///< the league team that creation drew
};
CareerState cs;

template <typename... Args>
void Call(void (*f)(Args...), Args... args)
{
    if (f != nullptr)
        f(args...);
}

bool Ask(bool (*f)())
{
    return f != nullptr && f();
}

void Keep(franchise::DbResult result)
{
    if (cs.failure == franchise::DbResult::Ok)
        cs.failure = result;
}

void Next()
{
    OfficeSetIntroStep(OfficeIntroStep() + 1);
}

// A popup's answer moves the waiting step after the one that showed it.
void MoveOnFrom(int32_t waitingStep)
{
    if (OfficeIntroStep() == waitingStep)
        Next();
}

/// The first day's objects, with the focus on one of them: the HUD says what it is and what Enter does to it.
void FirstDayHotspots(int32_t focus)
{
    OfficeEnvironment& room = GetCurrentOfficeEnv();
    room.SetHotspots(OfficeHotspotTable(HotspotTable::OfficeFirstDay), focus);
    OfficeShowHotspotHint(room);
}

// The welcome's answer brings up skivor creation; its accept moves the first day on from step 1.
void ShowCreation()
{
    if (OfficeIntroStep() == 1)
        OfficeRequestScreen(kScreenCreation, kLevelOverlay, 0);
}

void StepStart()
{
    Call(cs.intro.stopMusic);
    Call(cs.intro.playMovie, kFirstDayMovie, kIntroPart, cs.intro.variant == 1 ? 1 : 0, true);
    render::ScreenTransitionStart(render::TransitionType::CrossFade, kFirstTransitionFrames, 0,
                                  [](render::TransitionPhase phase, float) {
                                      if (phase == render::TransitionPhase::End)
                                          OfficePopup("CC71", "CC03", "GN05", [](int32_t) { ShowCreation(); });
                                  });
    OfficeSkipNextTransition();
    GetCurrentOfficeEnv().RequestCameraStop(kCreationStop, 0, nullptr);
    Call(cs.intro.placeCharacters, std::string_view("Stand_01"));
    Next();
}

void StepSecondMovie()
{
    if (!OfficeScreenLevelsIdle() || (cs.intro.creationAllowsMovie != nullptr && !cs.intro.creationAllowsMovie()))
        return;
    Call(cs.intro.playMovie, kFirstDayMovie, cs.intro.variant == 1 ? kSecondPartAlternate : kSecondPart, 0, true);
    OfficeIdleInput();
    GetCurrentOfficeEnv().RequestCameraStop(kDeskStop, 0, nullptr);
    Call(cs.intro.placeCharacters, std::string_view("Chair_Head"));
    FirstDayHotspots(kPhoneHotspot);
    (void)GetCurrentOfficeEnv().EnableHotspot(kPhoneHotspot);
    Next();
}

void StepCall()
{
    Call(cs.intro.startConversation, kIntroConversation);
    FirstDayHotspots(kPhoneHotspot);
    (void)GetCurrentOfficeEnv().DisableHotspot(kComputerHotspot);
    (void)GetCurrentOfficeEnv().DisableHotspot(kInTrayHotspot);
    Next();
}

void StepAfterCall()
{
    OfficeSetIntroStep(10);
    render::ScreenTransitionStart(render::TransitionType::FadeInFromColour, kCallTransitionFrames, 0,
                                  [](render::TransitionPhase phase, float) {
                                      if (phase != render::TransitionPhase::End)
                                          return;
                                      FirstDayHotspots(kComputerHotspot);
                                      MoveOnFrom(10);
                                  });
    GetCurrentOfficeEnv().RequestCameraStop(kDeskStop, 0, nullptr);
}

void StepOffers()
{
    if (!cs.offersShown) {
        cs.offersShown = true;
        Keep(franchise::JobOffersIntroduction(cs.creationTeam));
        // The first day asks the user to read his mail before the letters; the league's welcome tells him where
        // they are.
        Keep(franchise::MailInbox::Send(franchise::MailType::FirstDayWelcome, franchise::MailNoExpiry()));
        OfficeRequestScreen(kScreenOffers, kLevelFront, 0);
    }
    if (!cs.hintShown && Ask(cs.intro.hudShown)) {
        cs.hintShown = true;
        OfficeShowHint(kHintOffers, kHintAny, false);
        OfficePopup("CC81", "CC82", "GN05", nullptr);
        Call(cs.intro.hudTaskLine, std::string_view("HD41"));
        Call(cs.intro.hudIcons, kIconsComputer);
        if (OfficeTodo() != nullptr)
            (void)OfficeTodo()->Add(kComputerTree, kFirstDayComputerNode, 1);
        // The computer's prompt was set before there was a bar to show it: the bar shows it now.
        OfficeShowHotspotHint(GetCurrentOfficeEnv());
    }
    if (std::exchange(cs.advance, false))
        Next();
}

void StepReadOffers()
{
    if (OfficeTodo() != nullptr) {
        OfficeTodo()->ClearTree(kComputerTree);
        (void)OfficeTodo()->Add(kReportsTree, kReportsNode, static_cast<int32_t>(franchise::JobOfferCount()));
    }
    Call(cs.intro.hudTaskLine, std::string_view("READ OFFER LETTERS"));
    Call(cs.intro.hudIcons, kIconsComputerAndReports);
    Next();
    FirstDayHotspots(kInTrayHotspot);
    OfficeSetIntroInTrayQuestion(true);
}

// The user has taken an offer: his skivor signs with that team on its terms.
void StepSign()
{
    const std::optional<int32_t> team = cs.intro.chosenTeam != nullptr ? cs.intro.chosenTeam() : std::nullopt;
    // An offer kept from before the in-tray asked is signed as soon as the letters that the question opened are up,
    // so that closing them finds them there.
    if (!team || !OfficeScreenLevelsIdle())
        return;
    (void)GetCurrentOfficeEnv().DisableHotspot(kInTrayHotspot);
    const franchise::JobOfferTeam* offer = franchise::JobOfferByTeam(static_cast<franchise::TeamId>(*team));
    franchise::StaffTerms terms;
    terms.skivor = franchise::FranUserSkivorId();
    terms.team = static_cast<franchise::TeamId>(*team);
    terms.post = franchise::StaffPost::Head;
    if (offer != nullptr) {
        terms.salary = static_cast<int32_t>(std::lround(offer->amount * kSalaryScale));
        terms.length = offer->length;
    }
    const franchise::DbResult signed_ = franchise::UserTakesTeam(terms.skivor, terms.team, terms.salary, terms.length);
    Keep(signed_);
    if (signed_ != franchise::DbResult::Ok)
        return;  // the first day stays at the signing
    // His first contract is the start of his career: its milestones begin with it.
    Keep(franchise::MilestonesNewCareer(terms.skivor));
    // The goals that the owner's letter named are his goals for the year: the year's review finds them set, and the
    // owner holds the user to what he was offered, not to goals drawn afresh.
    if (offer != nullptr)
        Keep(franchise::GoalsStore(terms.team, offer->goals));
    OfficeCloseLevel(kLevelOverlay);
    Next();
}

void StepClearOffers()
{
    franchise::JobOffersClear(franchise::JobOfferSaveClear::Clear);
    if (OfficeTodo() != nullptr) {
        OfficeTodo()->ClearTree(kPhoneTree);
        OfficeTodo()->ClearTree(kComputerTree);
        OfficeTodo()->ClearTree(kReportsTree);
    }
    // The letters are answered: the HUD no longer asks for them, its counts show the trees emptied, and the in-tray,
    // put out of use by the signing, is no longer offered on its help line.
    Call(cs.intro.hudTaskLine, std::string_view{});
    Call(cs.intro.hudIcons, kIconsComputerAndReports);
    OfficeShowHotspotHint(GetCurrentOfficeEnv());
    OfficeShowHint(kHintCleared, kHintAny, false);
    Next();
}

void StepWhenIdle(void (*then)())
{
    if (!OfficeScreenLevelsIdle())
        return;
    if (then != nullptr)
        then();
    Next();
}

// The skivor that a new franchise gives the user, and the terms on which a resumed one hires its coordinator as his.
constexpr franchise::SkivorId kStarterSkivor = 17;
constexpr int32_t kStarterSalary = 666;
constexpr int32_t kStarterLength = 5;
constexpr int32_t kSkivorCreated = 2;
constexpr int32_t kIntroDressed = 2;

constexpr int32_t kContextManager = 14;

bool IsCoordinator(int32_t post)
{
    return post == static_cast<int32_t>(franchise::StaffPost::OffensiveCoordinator) ||
           post == static_cast<int32_t>(franchise::StaffPost::DefensiveCoordinator);
}

}  // namespace

void OfficeSetManagerHooks(const ManagerHooks& hooks)
{
    cs.manager = hooks;
}

void OfficeManagerStart(uint32_t environmentBit)
{
    OfficeSetInputContext(kContextManager);
    if (!OfficeLayersCreate(cs.manager.sceneObjects != nullptr ? cs.manager.sceneObjects() : nullptr))
        std::fprintf(stderr, "The office's draw layers could not be made; its rooms are not drawn.\n");
    cs.managerBit = environmentBit;
    cs.managerWaiting = false;
    if (!Ask(cs.manager.roomsLoaded) && cs.manager.loadRooms != nullptr && !cs.manager.loadRooms()) {
        cs.managerWaiting = true;
        return;
    }
    OfficeManagerRoomsLoaded();
}

void OfficeManagerRoomsLoaded()
{
    cs.managerWaiting = false;
    const uint32_t bit = cs.managerBit;
    Call(cs.manager.environmentBit, bit);
    const std::optional<int32_t> eventRoom =
        cs.manager.seasonEventRoom != nullptr ? cs.manager.seasonEventRoom(bit) : std::nullopt;
    RoomIndex room = OfficeRoomForEnv(bit);
    if (eventRoom && *eventRoom >= 0 && *eventRoom < kRoomCount)
        room = static_cast<RoomIndex>(*eventRoom);
    else
        Call(cs.manager.seasonRun);
    Call(cs.manager.teamColours);
    const bool orientation =
        franchise::SeasonIsActive() && franchise::CurrentTaskType() == franchise::TaskType::Orientation;
    OfficeSetInteractionAllowed(!orientation);
    OfficeSwitchRoom(room);
    Call(cs.manager.directorFollow);
}

void SkivorCreationEnd(void (*releaseGoalTables)())
{
    const bool clothing =
        franchise::SeasonIsActive() && franchise::CurrentTaskType() == franchise::TaskType::SelectClothing;
    if (!clothing && releaseGoalTables != nullptr)
        releaseGoalTables();
    OfficeSetIntroStep(kIntroFinished);
    Call(cs.intro.creationEnd);
}

franchise::DbResult SkivorCreationStartingTeam()
{
    using namespace franchise;
    std::vector<std::pair<SkivorId, int32_t>> coordinators;
    SkivorId skivor{};
    int32_t post = 0;
    DbScan unemployed("select CCID into ?, COPS into ? from SKVR where TGID = ?"_q, &skivor, &post, kFreeAgentTeam);
    while (unemployed.Next())
        if (IsCoordinator(post))
            coordinators.emplace_back(skivor, post);
    DB_TRY(unemployed.Result());
    std::pair<SkivorId, int32_t> chosen{kStarterSkivor, static_cast<int32_t>(StaffPost::OffensiveCoordinator)};
    if (!coordinators.empty())
        chosen = coordinators[static_cast<size_t>(FranRandom(0, static_cast<int32_t>(coordinators.size())))];

    std::vector<TeamId> teams;
    TeamId each{};
    DbScan league("select TGID into ? from TEAM where TGID <= ? order by TGID"_q, &each, kLastLeagueTeam);
    while (league.Next())
        teams.push_back(each);
    DB_TRY(league.Result());
    const TeamId team =
        teams.empty() ? kNoTeam : teams[static_cast<size_t>(FranRandom(0, static_cast<int32_t>(teams.size())))];
    cs.creationTeam = team;

    if (FranGetOpenMode() != FranOpenMode::New) {
        if (team == kNoTeam)
            return DbResult::NoRow;
        // The coordinator is hired as the user's skivor, at the head of the team his first offers start from.
        return UserTakesTeam(chosen.first, team, kStarterSalary, kStarterLength);
    }
    DB_TRY(DbExec("update SKVR set CFUC = ?, CFRP = ?, CFFA = ?, CFDA = ?, CFDP = ?, CFFR = ?, CFRR = ?, CFEX = ?, "
                  "CFCO = ? where CCID = ?"_q,
                  1, 0, 0, 0, 0, 0, 0, 0, 0, kStarterSkivor));
    FranUserSkivorReset();
    return DbResult::Ok;
}

franchise::TeamId SkivorCreationTeam()
{
    return cs.creationTeam;
}

franchise::DbResult SkivorCreationDressed()
{
    using namespace franchise;
    if (SeasonIsActive() && CurrentTaskType() == TaskType::SelectClothing) {
        Season().BeginTask();
        OfficeRequestScreen(kScreenOfficeHud, kLevelOverlay, 0);
    } else if (OfficeIntroStep() == 1) {
        OfficeSetIntroStep(kIntroDressed);
    }
    if (!FranHasUserSkivor())
        return DbResult::NoRow;
    return DbExec("update SKVR set COTY = ? where CCID = ?"_q, kSkivorCreated, FranUserSkivorId());
}

franchise::DbResult SkivorCreationCommit(const CreationCommitHooks& hooks)
{
    using namespace franchise;
    // The creation and the signing wrote his rows by statements: what was remembered of the user is stale.
    FranUserSkivorReset();
    if (!FranHasUserSkivor())
        return DbResult::Ok;
    const SkivorId skivor = FranUserSkivorId();
    if (hooks.bindOfficeCharacter != nullptr)
        hooks.bindOfficeCharacter(skivor);
    if (FranOpenedAsNew())
        DB_TRY(DbExec("update SKVR set COTY = ? where CCID = ?"_q, kSkivorCreated, skivor));
    DB_TRY(FranSkivorRankingRefresh(skivor));
    if (hooks.refreshStaff != nullptr)
        hooks.refreshStaff();
    return DbResult::Ok;
}

void OfficeSetIntroServices(const IntroServices& services)
{
    cs.intro = services;
}

void OfficeIntroduction()
{
    switch (OfficeIntroStep()) {
    case 0:
        StepStart();
        return;
    case 2:
        StepSecondMovie();
        return;
    case 3:
        OfficeSetInputContext(kContextPopup);
        OfficePopup("1tp0", "1TP3", "GN05", [](int32_t) { MoveOnFrom(4); });
        Next();
        return;
    case 5:
        StepCall();
        return;
    case 6:
        if (Ask(cs.intro.conversationBusy))
            Next();
        return;
    case 7:
        if (!Ask(cs.intro.conversationBusy)) {
            Next();
            Call(cs.intro.userCharacterStop);
        }
        return;
    case 8:
        StepWhenIdle([] { cs.advance = false; });
        return;
    case 9:
        StepAfterCall();
        return;
    case 11:
        StepOffers();
        return;
    case 12:
        StepReadOffers();
        return;
    case 14:
        StepSign();
        return;
    case 15:
        StepClearOffers();
        return;
    case 16:
        StepWhenIdle([] {
            Call(cs.intro.stopMusic);
            Call(cs.intro.playMovie, kSigningMovie, 0, kSigningVariant, true);
        });
        return;
    case 17:
        Call(cs.intro.keepHud);
        Call(cs.intro.showText, std::string_view("CC00"), kTextLength, kTextMode);
        cs.advance = false;
        Next();
        return;
    case 18:  // waits for the screens to take the text
        if (std::exchange(cs.advance, false))
            Next();
        return;
    case 19:
        StepWhenIdle(nullptr);
        return;
    case kIntroLastStep:
        SkivorCreationEnd(cs.intro.releaseGoalTables);
        Call(cs.intro.officeManagerUp);
        return;
    default:  // 1 waits for the skivor's accept, 4, 10 and 13 for their popup or transition
        return;
    }
}

franchise::DbResult OfficeIntroFailure()
{
    return cs.failure;
}

void OfficeIntroRequestAdvance()
{
    cs.advance = true;
}

void OfficeIntroReset()
{
    const IntroServices intro = cs.intro;
    cs = CareerState{};
    cs.intro = intro;
    OfficeSetIntroStep(0);
    OfficeSetIntroInTrayQuestion(false);
}

}  // namespace office
