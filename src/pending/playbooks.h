// Stand-in for the playbook files, which are not built yet: the default offence and defence books open as empty.
#pragma once

#include "core/four_cc.h"
#include "tdb/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pending {

/// The game plan screen's side (1 offence, 0 defence), which the office computer chooses before it opens the
/// screen; the game plan screen is not written, so the side is only kept.
void GamePlanSetSelector(int32_t selector);
[[nodiscard]] int32_t GamePlanSelector();

/// Whether play diagrams may be shown, and the diagram of a play drawn into a box of the stage; the play art is not
/// built, so none is shown.
[[nodiscard]] bool PlayArtShown();
void PlayArtDraw(int32_t play, float minX, float minY, float maxX, float maxY);

tdb::DbResult PlaybookFilesOpenDefault();
void PlaybookFilesClose();

/// The type code of a play of the user's playbook; nothing while no playbook can be read.
[[nodiscard]] std::optional<int32_t> UserPlaybookPlayType(int32_t play);
/// Passes are the type codes 1..6; the run class is 11..19, 37 and 41.
[[nodiscard]] bool PlayTypeIsPass(int32_t type);
[[nodiscard]] bool PlayTypeIsRunClass(int32_t type);

/// Whether a defensive playbook is built on a front of three linemen; the playbook table is not kept yet, so none is.
[[nodiscard]] bool PlaybookThreeFourFront(int32_t playbook);

/// Names a team's offensive playbook; the playbook table is not kept yet, so the name goes nowhere.
tdb::DbResult PlaybookNameSet(int32_t playbook, std::string_view name);

/// The four-letter code of a playbook database: PBD1 or PBD2 for kind 0 or 1, PBT1 or PBT2 with the flag set.
[[nodiscard]] core::FourCc PlaybookTableCode(int32_t kind, bool team);
/// Whether the play table of a playbook database can take `rows` more; no playbook database is kept yet, so none can.
[[nodiscard]] bool PlaybookHasRoom(core::FourCc database, int32_t rows);
/// Whether the play designer's screen counts the work of the task that sends the user to it; the screen is not built,
/// so nothing counts it, and that task may be left without its work.
[[nodiscard]] bool PlayDesignerCountsWork();
/// Makes the code the designer's current playbook database.
void PlayDesignerSetDatabase(core::FourCc database);
[[nodiscard]] core::FourCc PlayDesignerDatabase();

/// What a new play name comes to.
enum class PlayNameCheck : int32_t { Accepted = 0, Empty = 1, Taken = 2, Unchanged = 3 };

/// The play designer's editor of one side's formations and plays. Until the playbook tables are kept its lists are
/// empty, so nothing can be loaded or written; the selections and the name rules hold already.
class PlayDesignerEditor {
public:
    enum class ListMode : int32_t { Formations = 0, Plays = 1 };
    /// The Flag bit of a play that the user has saved.
    static constexpr uint32_t kSavedByUser = 1u << 5;
    /// The designer flag that lets a save run without being forced.
    static constexpr uint32_t kSaveAllowed = 1u << 0;
    /// What the playbook write answers when the editor has nothing to write.
    static constexpr int32_t kNothingToWrite = 4;
    static constexpr size_t kNameLength = 24;

    void Init(core::FourCc database);
    /// Reloads the list of the current mode; `selectFirst` also selects and loads its first entry.
    void RefreshList(bool selectFirst);
    void SelectFormation(int32_t formation);
    void SelectPlay(int32_t play);
    /// Shows the play list; the list position of the current play + 1, 0 while there is no database.
    [[nodiscard]] int32_t OpenPlayList();
    /// 0 when neither forced nor allowed by the designer flags, -1 when the play table is full, else the write's
    /// answer.
    [[nodiscard]] int32_t SavePlay(bool force, uint32_t designerFlags);
    [[nodiscard]] PlayNameCheck CheckName(std::string_view name);

    [[nodiscard]] ListMode Mode() const { return mode_; }
    [[nodiscard]] int32_t EntryCount() const { return entryCount_; }
    [[nodiscard]] int32_t Formation() const { return formation_; }
    [[nodiscard]] int32_t Play() const { return play_; }
    [[nodiscard]] uint32_t PlayFlags() const { return playFlags_; }
    [[nodiscard]] const std::string& PlayName() const { return playName_; }

private:
    ListMode mode_ = ListMode::Formations;
    int32_t entryCount_ = 0;
    int32_t formation_ = 0;
    int32_t play_ = 0;
    core::FourCc database_{};
    uint32_t playFlags_ = 0;
    std::string playName_;
};

/// Loads the playbook tables of the game data file, applies them for the skivor's new philosophy and unloads them;
/// the playbook tables are not read yet, so the skivor's playbooks stay as they were.
void PlaybookPhilosophyReapply(int32_t skivor);

/// The playbook state that the office keeps after the head skivor is made: prepared, filled from the in-game
/// playbooks, and released; the playbooks are not built, so nothing is kept.
void PostCreatePlaybooksPrepare();
void PostCreatePlaybooksLoad();
void PostCreatePlaybooksRelease();
/// The user's head skivor's game plan, set up for the office; the game plan is not built.
void PostCreateGamePlanSetUp();

}  // namespace pending
