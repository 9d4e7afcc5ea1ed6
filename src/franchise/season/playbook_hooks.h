// How the franchise reaches the playbooks and the play designer's editors, which live with the match: the type of a
// play of the user's playbook, the codes of the playbook databases and the room of their play tables, and an editor
// object for each side of the designer. The shell binds the match's own; with nothing bound there is no playbook to
// read, no table has room and no editor can be made.
#pragma once

#include "franchise/data/db.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace franchise {

/// What a new play name comes to.
enum class PlayNameCheck : int32_t { Accepted = 0, Empty = 1, Taken = 2, Unchanged = 3 };

/// The play designer's editor of one side's formations and plays, on one playbook database. Numbers of formations
/// and plays are 1-based positions in the editor's current list.
class PlayDesignerEditor {
public:
    enum class ListMode : int32_t { Formations = 0, Plays = 1 };
    /// The Flag bit of a play that the user has saved.
    static constexpr uint32_t kSavedByUser = 1u << 5;
    /// The designer flag that lets a save run without being forced.
    static constexpr uint32_t kSaveAllowed = 1u << 0;
    /// What the playbook write answers when the editor has nothing to write.
    static constexpr int32_t kNothingToWrite = 4;
    /// The longest play name that the editor keeps.
    static constexpr size_t kNameLength = 24;

    virtual ~PlayDesignerEditor() = default;

    /// Sets the editor up on the database, on its formation list.
    virtual void Init(FourCc database) = 0;
    /// Reloads the list of the current mode; `selectFirst` also selects and loads its first entry.
    virtual void RefreshList(bool selectFirst) = 0;
    /// Changes to the formation list (reloading it when the mode changes), and loads the formation.
    virtual void SelectFormation(int32_t formation) = 0;
    /// Changes to the play list (reloading it when the mode changes), and loads the play with its Flag.
    virtual void SelectPlay(int32_t play) = 0;
    /// Changes to a reloaded play list; the list position of the current play + 1, 0 while there is no database.
    [[nodiscard]] virtual int32_t OpenPlayList() = 0;
    /// 0 when neither forced nor allowed by the designer flags, -1 when the play table is full, else the write's
    /// answer.
    [[nodiscard]] virtual int32_t SavePlay(bool force, uint32_t designerFlags) = 0;
    [[nodiscard]] virtual PlayNameCheck CheckName(std::string_view name) = 0;

    [[nodiscard]] virtual ListMode Mode() const = 0;
    [[nodiscard]] virtual int32_t EntryCount() const = 0;
    [[nodiscard]] virtual int32_t Formation() const = 0;
    [[nodiscard]] virtual int32_t Play() const = 0;
    /// The Flag value of the loaded play.
    [[nodiscard]] virtual uint32_t PlayFlags() const = 0;
};

/// The editor kind as stored: any number other than Offence and Defence means that no editor is open.
enum class PlayDesignerKind : int32_t { Offence = 0, Defence = 1, None = 2 };

class PlaybookHooks {
public:
    virtual ~PlaybookHooks() = default;

    /// The type code of a play of the user's playbook; nothing when the play cannot be read.
    virtual std::optional<int32_t> UserPlaybookPlayType(int32_t /*play*/) { return std::nullopt; }
    virtual bool PlayTypeIsPass(int32_t /*type*/) { return false; }
    virtual bool PlayTypeIsRunClass(int32_t /*type*/) { return false; }
    /// The code of a playbook database of that kind, its team copy with the flag; none while nothing is bound.
    virtual FourCc PlaybookTableCode(int32_t /*kind*/, bool /*team*/) { return FourCc::None; }
    /// Whether the play table of the database can take `rows` more.
    virtual bool PlaybookHasRoom(FourCc /*database*/, int32_t /*rows*/) { return false; }
    /// Makes the database the play designer's current playbook: while it is set, every playbook code of the match's
    /// playbooks answers it.
    virtual void SetPlaybookCodeOverride(FourCc /*database*/) {}
    /// A new, empty editor of the side (Offence or Defence); null when none can be made.
    virtual std::unique_ptr<PlayDesignerEditor> MakePlayDesignerEditor(PlayDesignerKind /*side*/) { return nullptr; }
};

/// Binds the playbooks; null unbinds. What is bound must outlive its binding.
void BindPlaybookHooks(PlaybookHooks* hooks);
[[nodiscard]] PlaybookHooks& Playbooks();

}  // namespace franchise
