/*
 * Lets the franchise reach the match's playbook databases and play designer through one hooks
 * object with static storage. Lookups such as play types, table codes and free room are forwarded
 * to the match functions, with missing results turned into the franchise's empty values. Editing
 * goes through an editor object made for offence or defence: its Init opens the match's shared
 * edit context, selections and saves then work on that context, and its destructor closes it.
 * Until Init runs, the selections do nothing and the list getters answer 0.
 */
#include "shell/modules/playbook_hooks.h"

#include "franchise/season/playbook_hooks.h"
#include "match/flow/state/match_playbooks.h"
#include "match/people/play_types.h"
#include "match/setup/custom_plays.h"
#include "match/setup/play_designer.h"
#include "match/setup/playbook_db.h"
#include "match/setup/playbook_loader.h"

#include <algorithm>
#include <memory>

namespace shell {
namespace {

using core::FourCc;
using franchise::PlayDesignerEditor;
using franchise::PlayDesignerKind;
using franchise::PlayNameCheck;

/// The playbook kind whose team copy holds the user's own plays.
constexpr int32_t kUserPlaybookKind = 0;

/// One side of the match's play designer, seen as the franchise's editor. The match keeps one edit context at a
/// time, so the editor opens it on Init and closes it when it goes.
class MatchDesignerEditor final : public PlayDesignerEditor {
public:
    explicit MatchDesignerEditor(match::DesignerMode side) : side_(side) {}
    ~MatchDesignerEditor() override
    {
        // An editor that was made but never initialised must not close a context that it did not
        // open.
        if (opened_)
            match::DesignerClose();
    }
    // A copy would carry opened_ along, and both destructors would then close the one shared
    // context.
    MatchDesignerEditor(const MatchDesignerEditor&) = delete;
    MatchDesignerEditor& operator=(const MatchDesignerEditor&) = delete;

    void Init(FourCc database) override
    {
        match::DesignerOpenSide(side_, database);
        opened_ = true;
        database_ = database;
    }
    void RefreshList(bool selectFirst) override { match::DesignerListReload(selectFirst); }
    void SelectFormation(int32_t formation) override
    {
        match::PlayDesigner* d = Open();
        if (!d)
            return;
        // The list is switched before the selection is stored, so the reload that a switch causes
        // cannot come after it.
        ShowList(*d, match::DesignerList::Formations);
        d->currentItem[static_cast<size_t>(match::DesignerList::Formations)] = formation;
        // The choice is recorded in either case, but nothing is loaded for formation 0 or for a
        // list holding just its reserved entry.
        if (d->items.size() > 1 && formation != 0)
            match::DesignerLoadFormation(formation);
    }
    void SelectPlay(int32_t play) override
    {
        match::PlayDesigner* d = Open();
        if (!d)
            return;
        ShowList(*d, match::DesignerList::Plays);
        d->currentItem[static_cast<size_t>(match::DesignerList::Plays)] = play;
        match::DesignerLoadPlay(play);
    }
    int32_t OpenPlayList() override
    {
        match::PlayDesigner* d = Open();
        if (!d)
            return 0;
        d->listMode = match::DesignerList::Plays;
        // Unlike ShowList, this reloads even when the plays are already showing, so the search
        // below runs on a fresh list.
        match::DesignerListReload(false);
        if (d->database == FourCc{})
            return 0;
        // Item 0 of the list is reserved, so an item's index is its 0-based list position + 1.
        const auto found = std::find(d->items.begin() + 1, d->items.end(), d->play.designId);
        // A design found at items[3] answers 3; 0, the reserved entry's index, means that it is
        // not listed.
        return found == d->items.end() ? 0 : static_cast<int32_t>(found - d->items.begin());
    }
    int32_t SavePlay(bool force, uint32_t designerFlags) override
    {
        // A forced save skips the flag check but still needs room in the playbook, or it answers
        // -1.
        if (!force && (designerFlags & kSaveAllowed) == 0)
            return 0;
        if (!match::PlaybookHasRoomForPlays(database_, 1))
            return -1;
        match::PlayDesigner* d = Open();
        if (!d)
            return kNothingToWrite;
        // Set before the play goes into the save context, so that the written record carries the
        // flag.
        d->play.listFlags |= kSavedByUser;
        match::DesignerContext context;
        context.formation = d->formation;
        context.play = d->play;
        context.art = d->art;
        // The target playbook is state shared by the match's save code, so the earlier target is
        // kept and put back right after the write.
        const FourCc previous = match::SetTargetPlaybookDb(d->target);
        const match::SaveResult written = match::SavePlayWithNewFormation(context);
        match::SetTargetPlaybookDb(previous);
        match::DesignerListReload(false);
        match::DesignerLoadPlay(d->playIndex);
        return static_cast<int32_t>(written);
    }
    PlayNameCheck CheckName(std::string_view name) override
    {
        // Names past kNameLength are cut rather than refused. The cast relies on both enums using
        // the same numbers for the same results.
        return static_cast<PlayNameCheck>(match::DesignerSetPlayName(name.substr(0, kNameLength)));
    }

    ListMode Mode() const override
    {
        const match::PlayDesigner* d = Open();
        return d && d->listMode == match::DesignerList::Plays ? ListMode::Plays : ListMode::Formations;
    }
    int32_t EntryCount() const override
    {
        const match::PlayDesigner* d = Open();
        // The reserved entry is not counted: a list of 12 items answers 11.
        return d ? static_cast<int32_t>(d->items.size()) - 1 : 0;
    }
    int32_t Formation() const override { return Item(match::DesignerList::Formations); }
    int32_t Play() const override { return Item(match::DesignerList::Plays); }
    uint32_t PlayFlags() const override
    {
        const match::PlayDesigner* d = Open();
        return d ? d->play.listFlags : 0;
    }

private:
    /// The match's edit context while this editor holds it.
    match::PlayDesigner* Open() const { return opened_ ? match::CurrentDesigner() : nullptr; }
    // Each list has its own slot in currentItem, so the formation and the play can both be read
    // whichever list is showing.
    int32_t Item(match::DesignerList list) const
    {
        const match::PlayDesigner* d = Open();
        return d ? d->currentItem[static_cast<size_t>(list)] : 0;
    }
    static void ShowList(match::PlayDesigner& d, match::DesignerList list)
    {
        if (d.listMode == list)
            return;
        // The mode must be stored first, because the reload is told nothing about which list is
        // wanted.
        d.listMode = list;
        match::DesignerListReload(false);
    }

    match::DesignerMode side_;
    bool opened_ = false;
    FourCc database_{};
};

class MatchPlaybooks final : public franchise::PlaybookHooks {
public:
    // Finds the play's formation and its place there, then asks for the type of the play listed at
    // that place. A missing table code, a failed read and type 0 all come back as no value.
    std::optional<int32_t> UserPlaybookPlayType(int32_t play) override
    {
        const std::optional<FourCc> book = match::PlaybookTableCode(kUserPlaybookKind, match::PlaybookTable::TeamCopy);
        if (!book)
            return std::nullopt;
        int32_t formation = 0;
        int32_t order = 0;
        if (match::ReadPlayFormationAndOrder(*book, play, formation, order) != tdb::DbResult::Ok)
            return std::nullopt;
        match::PlayRecord record;
        // The stored order counts from 1 and the lookup from 0, so order 3 asks for position 2.
        // The record is filled as a by-product and dropped.
        const int32_t type = match::PlayTypeOfListedPlay(*book, formation, order - 1, record);
        if (type == 0)
            return std::nullopt;
        return type;
    }
    bool PlayTypeIsPass(int32_t type) override { return match::PlayTypeIsPassCode(type); }
    bool PlayTypeIsRunClass(int32_t type) override { return match::PlayTypeIsRunClassCode(type); }
    FourCc PlaybookTableCode(int32_t kind, bool team) override
    {
        const match::PlaybookTable table = team ? match::PlaybookTable::TeamCopy : match::PlaybookTable::Plain;
        return match::PlaybookTableCode(kind, table).value_or(FourCc::None);
    }
    bool PlaybookHasRoom(FourCc database, int32_t rows) override
    {
        return match::PlaybookHasRoomForPlays(database, rows);
    }
    void SetPlaybookCodeOverride(FourCc database) override { match::SetPlaybookOverride(database); }
    std::unique_ptr<PlayDesignerEditor> MakePlayDesignerEditor(PlayDesignerKind side) override
    {
        // Making an editor opens nothing, so the caller still has to call Init; any other kind
        // gets a null pointer.
        switch (side) {
        case PlayDesignerKind::Offence:
            return std::make_unique<MatchDesignerEditor>(match::DesignerMode::Offense);
        case PlayDesignerKind::Defence:
            return std::make_unique<MatchDesignerEditor>(match::DesignerMode::Defense);
        default:
            return nullptr;
        }
    }
};

// The franchise is handed this object's address, so it has to outlive the binding; static storage
// keeps it until the program exits.
MatchPlaybooks playbooks;

}  // namespace

void BindFranchisePlaybooks()
{
    franchise::BindPlaybookHooks(&playbooks);
}

}  // namespace shell
