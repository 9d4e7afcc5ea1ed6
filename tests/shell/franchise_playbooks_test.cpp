// The franchise's playbook hooks as the shell binds them to the match: the play designer's steps open the match's
// editor on a starter playbook, read its formations and plays, save a play with the user's mark, and the weekly
// goals read the type of a play of the user's book.
#include "shell/modules/playbook_hooks.h"

#include "franchise/season/play_designer_steps.h"
#include "match/setup/play_designer.h"
#include "match/setup/playbook_db.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

using namespace tdb::literals;
using franchise::PlayDesignerKind;
using franchise::PlayDesignerWord;
using tdb::DbResult;

// Drives the play designer through the hooks that the shell binds, on a real playbook opened by
// SetUp. A test opens the designer, selects a formation and then a play, since each selection
// works on the list left by the one before. The results are compared with direct queries on the
// book, which need a DbUseScope because the query texts name no database.
constexpr int32_t kOffenseItem = 21;
constexpr int32_t kOffenseFamilyKind = 1;

class FranchisePlaybooks : public test::GameDatabasesTest {
protected:
    void SetUp() override
    {
        GameDatabasesTest::SetUp();
        // The book is opened before anything uses it. TearDown runs the other way round: designer,
        // hooks, then the book, so nothing still refers to it when it closes.
        ASSERT_EQ(match::OpenGameDataFile(match::kOffenseBookSide0, kOffenseItem), DbResult::Ok);
        BindFranchisePlaybooks();
    }
    void TearDown() override
    {
        franchise::PlayDesignerClose();
        franchise::BindPlaybookHooks(nullptr);
        EXPECT_EQ(match::CloseGameDataFile(match::kOffenseBookSide0), DbResult::Ok);
        GameDatabasesTest::TearDown();
    }
    // The designer's state is an array of words, and the enum's value is the index.
    static int32_t Word(PlayDesignerWord w) { return franchise::PlayDesignerState()[static_cast<size_t>(w)]; }

    /// The book's offensive formations outside the special teams, counted family by family.
    static int32_t OffenseFormations()
    {
        // Families are gathered first and counted once the scan and its use scope have ended, so
        // CountFormations never runs inside the open scan.
        std::vector<int32_t> families;
        {
            tdb::DbUseScope use(match::kOffenseBookSide0);
            int32_t family = 0;
            std::string name;
            tdb::DbScan rows("select PBFM into ?, name into ? from PBFM where FTYP = ?"_q, &family, &name,
                             kOffenseFamilyKind);
            while (rows.Next()) {
                // The special teams' family has the same FTYP as the offensive ones, so only its
                // name tells it apart.
                if (name != match::kSpecialTeamsFamily)
                    families.push_back(family);
            }
        }
        int32_t count = 0;
        for (const int32_t family : families)
            count += match::CountFormations(match::kOffenseBookSide0, family);
        return count;
    }
    static int32_t PlaysListed()
    {
        tdb::DbUseScope use(match::kOffenseBookSide0);
        return tdb::DbCount("select * from PBPL"_q);
    }
};

TEST_F(FranchisePlaybooks, TheOffenceEditorListsTheBooksFormationsAndLoadsAPlayWithItsType)
{
    franchise::PlayDesignerOpen(PlayDesignerKind::Offence, match::kOffenseBookSide0);
    ASSERT_NE(franchise::PlayDesignerOpenEditor(), nullptr);
    ASSERT_EQ(match::CurrentDesignerMode(), match::DesignerMode::Offense);
    const int32_t formations = OffenseFormations();
    ASSERT_GT(formations, 0);
    // The list has one entry more than the book has formations: 12 formations would give 13
    // entries.
    EXPECT_EQ(Word(PlayDesignerWord::FormationEntries), formations + 1);

    franchise::PlayDesignerSelectFormation(1, franchise::FormationSelect::ShowPlays);
    // The reference is taken once and read again after the play is selected, so it must show the
    // editor's live state.
    const franchise::PlayDesignerEditor& editor = *franchise::PlayDesignerOpenEditor();
    EXPECT_EQ(editor.Mode(), franchise::PlayDesignerEditor::ListMode::Plays);
    ASSERT_GT(editor.EntryCount(), 0);

    EXPECT_TRUE(franchise::PlayDesignerSelectPlay(1)) << "a stock play may be saved while the book has room";
    const match::PlayRecord& play = match::CurrentDesigner()->play;
    EXPECT_EQ(editor.Play(), 1);
    EXPECT_EQ(editor.PlayFlags() & franchise::PlayDesignerEditor::kSavedByUser, 0u);

    int32_t type = -1;
    {
        tdb::DbUseScope use(match::kOffenseBookSide0);
        // The type is stored with the design, so the query uses designId, while the hook is given
        // playId and has to find the design itself.
        ASSERT_EQ(tdb::DbExec("select PLYT into ? from PLYL where PLYL = ?"_q, &type, play.designId), DbResult::Ok);
    }
    EXPECT_EQ(franchise::Playbooks().UserPlaybookPlayType(play.playId), type);
    // An unknown play gives no value at all, so it can't be mistaken for a type numbered 0.
    EXPECT_EQ(franchise::Playbooks().UserPlaybookPlayType(-1), std::nullopt);

    EXPECT_EQ(franchise::PlayDesignerCheckName(""), franchise::PlayNameCheck::Empty);
    EXPECT_EQ(franchise::PlayDesignerCheckName(match::DesignerPlayName()), franchise::PlayNameCheck::Unchanged);
}

TEST_F(FranchisePlaybooks, ASavedPlayGoesIntoTheBookWithTheUsersMark)
{
    franchise::PlayDesignerOpen(PlayDesignerKind::Offence, match::kOffenseBookSide0);
    franchise::PlayDesignerSelectFormation(1, franchise::FormationSelect::ShowPlays);
    ASSERT_TRUE(franchise::PlayDesignerSelectPlay(1));
    // The save below takes no name, yet the play is later found as Own Slant, so the check has to
    // come first: an accepted name is also the one that is saved.
    ASSERT_EQ(franchise::PlayDesignerCheckName("Own Slant"), franchise::PlayNameCheck::Accepted);

    // Both saves return 0, whether or not anything was written, so only the number of PBPL rows
    // tells them apart.
    const int32_t before = PlaysListed();
    EXPECT_EQ(franchise::PlayDesignerSavePlay(franchise::PlaySave::IfAllowed), 0) << "neither forced nor allowed";
    EXPECT_EQ(PlaysListed(), before);
    EXPECT_EQ(franchise::PlayDesignerSavePlay(franchise::PlaySave::Force), 0) << "saved";
    EXPECT_EQ(PlaysListed(), before + 1);

    int32_t flags = 0;
    {
        tdb::DbUseScope use(match::kOffenseBookSide0);
        int32_t design = 0;
        // Two lookups are needed: the name belongs to the design in PLYL, the mark to the book's
        // entry in PBPL, and the design's number links them.
        ASSERT_EQ(tdb::DbExec("select PLYL into ? from PLYL where name = ?"_q, &design, std::string("Own Slant")),
                  DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("select Flag into ? from PBPL where PLYL = ?"_q, &flags, design), DbResult::Ok);
    }
    EXPECT_NE(static_cast<uint32_t>(flags) & franchise::PlayDesignerEditor::kSavedByUser, 0u);
}

}  // namespace
}  // namespace shell
