// The databases of the franchise side and the templates that they start from. Loads and saves run at once; whoever
// wants one on a thread hands the engine a DbJob for the database's code.
#pragma once

#include "core/memory/heap.h"
#include "franchise/data/db.h"
#include "tdb/image.h"

namespace franchise {

inline constexpr FourCc kFranchiseDb = "FRAN"_cc;
inline constexpr FourCc kLeagueDb = "LEAG"_cc;
inline constexpr FourCc kConversationDb = "GODA"_cc;
inline constexpr FourCc kSettingsDb = "SETT"_cc;
inline constexpr FourCc kStandardDb = "STDA"_cc;
inline constexpr FourCc kScheduleDb = "SCHE"_cc;
inline constexpr FourCc kUserDb = "USR0"_cc;

inline constexpr std::string_view kTemplateFile = "db_templates.dat";

/// The items of the template file.
enum class TemplateItem : int32_t {
    None = -1,
    League = 2,
    EmptyFranchise = 4,
    ReadyFranchise = 5,
    Schedule = 6,
    Standard = 7,
    Conversation = 11,
    Settings = 12,
    User = 13,
};

struct DbTemplate {
    std::string file;
    TemplateItem item = TemplateItem::None;

    /// Reads the template into an attached database.
    DbResult ReadInto(FourCc database, DbLoadMode mode) const;
    /// Attaches the database and reads the template. On failure nothing stays attached.
    DbResult Attach(FourCc database, DbLoadMode mode) const;
};

// The franchise being played.

/// Attaches it from a template, or empty for TemplateItem::None, and copies the standard tables in.
DbResult FranDbAttach(const DbTemplate& source);
DbResult FranDbLoad(DbIoOps& source);
DbResult FranDbSave(DbIoOps& target);
DbResult FranDbCreateIndexes();
DbResult FranDbDropIndexes();
void FranDbSetSectionHeap(core::MemHeapId heap);
/// Forgets all that is remembered of the franchise's rows: the user skivor, rating views, names, role weights and the
/// ranking. An attach and a load do it by themselves.
void FranDataForget();

/// Start and end the franchise's random generator and the progress pump; the end also frees the statistics run.
void FranDataInit();
void FranDataShutdown();

// The standard tables. Their copies are not saved with the database that gets them.

void StdaDbInit(DbTemplate source);
void StdaDbShutdown();
DbResult StdaDbAttach();
DbResult StdaDbClose();
/// The standard tables must be attached.
DbResult StdaCopyTable(FourCc database, FourCc table);
/// Copies the tables that the database lacks and that its list names (TREF) in rows whose flag is 1.
DbResult StdaCopyListedTables(FourCc database, FourCc list, FourCc flagField);

// The settings store.

void SettDbInit(DbTemplate source);
void SettDbShutdown();
DbResult SettDbAttach();
DbResult SettDbLoad(DbIoOps& source);
DbResult SettDbSave(DbIoOps& target);
DbResult SettDbClose();
/// Append the game's, or the user's, options to that database's table of the same name.
DbResult SettCopyGopt(FourCc database);
DbResult SettCopyUopt(FourCc database);

// The schedule templates.

void ScheDbInit(DbTemplate source);
void ScheDbShutdown();
/// Appends the games of one stage (SEST) and variant (SESI) to the database's schedule.
DbResult ScheCopySchedule(FourCc database, int32_t stage, int32_t variant);

// The league from which franchises start.

void LeagDbInit(DbTemplate source);
void LeagDbShutdown();
DbResult LeagDbAttach(core::MemHeapId heap);
DbResult LeagDbLoad(DbIoOps& source);
DbResult LeagDbLoadFrom(std::span<const uint8_t> image);
/// Reads the template into the attached league again.
DbResult LeagDbReattach();
DbResult LeagDbSave(DbIoOps& target);
DbResult LeagDbClose();
/// Default while it is not attached.
[[nodiscard]] core::MemHeapId LeagDbHeap();
/// In bytes; 0 when the template can't be opened.
[[nodiscard]] uint32_t LeagDbTemplateSize();
/// Moves the league into the database heap, keeping the team-data tables in the mask.
DbResult LeagDbRebuildHeap2(uint32_t mask);

// The home of the conversation and text tables, which come on demand.

void GodaDbInit(DbTemplate source);
void GodaDbShutdown();
DbResult GodaDbAttach();
DbResult GodaDbClose();

}  // namespace franchise
