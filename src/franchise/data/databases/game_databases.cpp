/*
 * Brings up the table engine and the long-lived databases, and takes them down again.
 * DbEngineStart must come before GameDatabasesStart, and GameDatabasesStop before DbEngineStop.
 * Both middle steps carry on after a failure and keep the first error, and the stop checks what is
 * open, so it can follow a start that only partly worked.
 */
#include "franchise/data/databases/game_databases.h"

#include "franchise/data/databases/databases.h"
#include "franchise/data/databases/teams_db.h"
#include "franchise/data/databases/user_db.h"
#include "franchise/data/on_demand.h"
#include "franchise/data/settings/ini_file.h"
#include "franchise/data/settings/settings.h"
#include "franchise/data/work_section.h"

namespace franchise {
namespace {

constexpr std::string_view kTeamsFile = "db_teams.dat";
constexpr std::string_view kStreamFile = "strmdata.db";
constexpr std::string_view kConversationFile = "convdata.db";
constexpr std::string_view kProgressionFile = "progdata.db";

DbTemplate TemplateOf(TemplateItem item)
{
    return {std::string(kTemplateFile), item};
}

void Call(const std::function<void()>& hook)
{
    // Calling an empty std::function throws, so this test is what lets a hook be left out.
    if (hook)
        hook();
}

struct GameDatabasesState {
    // Pairs the DbUsePush of the start with one DbUsePop in the stop.
    bool settingsInUse = false;
};

GameDatabasesState state;

}  // namespace

DbResult DbEngineStart()
{
    DbSetPools(core::MemHeapId::Main, core::MemHeapId::Db);
    return DbInit(kGameDbConfig);
}

void DbEngineStop()
{
    DbShutdown();
}

DbResult GameDatabasesStart(const GameDatabaseHooks& hooks)
{
    FranDataInit();
    GodaDbInit(TemplateOf(TemplateItem::Conversation));
    DbResult result = GodaDbAttach();
    SettDbInit(TemplateOf(TemplateItem::Settings));
    result = FirstFailure(result, SettDbAttach());
    // The league and the standard tables only get their templates here and are not attached yet.
    LeagDbInit(TemplateOf(TemplateItem::League));
    StdaDbInit(TemplateOf(TemplateItem::Standard));
    DbSetFirstDataFile(kStreamFile);
    result = FirstFailure(result, DbAddDataFile(kConversationFile));
    result = FirstFailure(result, DbAddDataFile(kProgressionFile));
    ScheDbInit(TemplateOf(TemplateItem::Schedule));
    UsrDbInit(TemplateOf(TemplateItem::User));
    // The result carries any earlier failure along, so the slot is added only if the steps
    // recorded so far have all worked.
    result = FirstFailure(result, UsrDbAttach());
    // The slot's new id becomes the current user's.
    if (result == DbResult::Ok && UsrAddUserSlot() == kNoUser)
        result = DbResult::StreamFailure;
    TeamsDbInit(kTeamsFile);

    // The settings: their defaults, then what was saved, then what the user wrote into the file by hand.
    if (DbIsOpen(kSettingsDb)) {
        // The settings become the default database before they are filled.
        result = FirstFailure(result, DbUsePush(kSettingsDb));
        state.settingsInUse = true;
        result = FirstFailure(result, ResetAllSettings());
        Call(hooks.loadSavedSettings);
        result = FirstFailure(result, IniReadSettings());
        // Comes last, so that it sees the final values.
        Call(hooks.applyGraphicsSettings);
    }
    return result;
}

DbResult GameDatabasesStop(const GameDatabaseHooks& hooks)
{
    DbResult result = DbResult::Ok;
    // Saved first, while the settings database is still open.
    if (DbIsOpen(kSettingsDb)) {
        Call(hooks.saveSettings);
        result = IniWriteSettings();
    }
    TeamsDbShutdown();
    if (DbIsOpen(kUserDb))
        result = FirstFailure(result, UsrDbClose());
    UsrDbShutdown();
    ScheDbShutdown();
    DbClearDataFiles();
    StdaDbShutdown();
    if (DbIsOpen(kConversationDb))
        result = FirstFailure(result, GodaDbClose());
    GodaDbShutdown();
    // The start doesn't attach the league, so it may or may not be open by now.
    if (DbIsOpen(kLeagueDb))
        result = FirstFailure(result, LeagDbClose());
    LeagDbShutdown();
    // Popped before the close below, so that the default database is not one already closed.
    if (state.settingsInUse) {
        result = FirstFailure(result, DbUsePop());
        state.settingsInUse = false;
    }
    if (DbIsOpen(kSettingsDb))
        result = FirstFailure(result, SettDbClose());
    SettDbShutdown();
    FranDataShutdown();
    return result;
}

}  // namespace franchise
