// The office's routing of the play designer's requests to its open editor.
#include "franchise/season/play_designer_steps.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

using pending::PlayDesignerEditor;
using pending::PlayNameCheck;

constexpr FourCc kOffenceBook = "PBT1"_cc;
constexpr int32_t kFormation = 3;

class PlayDesignerSteps : public testing::Test {
protected:
    void TearDown() override { PlayDesignerClose(); }
};

TEST_F(PlayDesignerSteps, AKindThatIsNoSideOpensNoEditorButStillSetsTheDatabaseAndClearsTheBlock)
{
    PlayDesignerOpen(PlayDesignerKind::Offence, "PBD1"_cc);
    PlayDesignerSetFlags(1);
    PlayDesignerOpen(static_cast<PlayDesignerKind>(7), kOffenceBook);
    EXPECT_EQ(PlayDesignerOpenEditor(), nullptr);
    EXPECT_EQ(pending::PlayDesignerDatabase(), kOffenceBook);
    EXPECT_EQ(PlayDesignerState(), (PlayDesignerBlock{}));

    // With no editor every request has its fixed answer.
    PlayDesignerSelectFormation(kFormation, FormationSelect::ShowPlays);
    EXPECT_EQ(PlayDesignerState(), (PlayDesignerBlock{}));
    EXPECT_EQ(PlayDesignerSavePlay(PlaySave::Force), 0);
    EXPECT_EQ(PlayDesignerCheckName("Slant"), PlayNameCheck::Empty);
    EXPECT_FALSE(PlayDesignerSelectPlay(1)) << "no playbook has room";
}

TEST_F(PlayDesignerSteps, OpeningASideCountsItsFormationsAndSelectingMayKeepTheFormationList)
{
    PlayDesignerOpen(PlayDesignerKind::Defence, "PBD1"_cc);
    ASSERT_NE(PlayDesignerOpenEditor(), nullptr);
    EXPECT_EQ(PlayDesignerOpenKind(), PlayDesignerKind::Defence);
    const PlayDesignerEditor& editor = *PlayDesignerOpenEditor();
    const auto word = [](PlayDesignerWord w) { return PlayDesignerState()[static_cast<size_t>(w)]; };
    EXPECT_EQ(word(PlayDesignerWord::FormationEntries), editor.EntryCount() + 1);

    PlayDesignerSelectFormation(kFormation, FormationSelect::KeepFormations);
    EXPECT_EQ(editor.Formation(), kFormation);
    EXPECT_EQ(editor.Mode(), PlayDesignerEditor::ListMode::Formations);
    PlayDesignerSelectFormation(kFormation + 1, FormationSelect::ShowPlays);
    EXPECT_EQ(editor.Formation(), kFormation + 1);
    EXPECT_EQ(editor.Mode(), PlayDesignerEditor::ListMode::Plays);

    PlayDesignerClose();
    EXPECT_EQ(PlayDesignerOpenKind(), PlayDesignerKind::None);
    EXPECT_EQ(PlayDesignerOpenEditor(), nullptr);
}

TEST_F(PlayDesignerSteps, ASaveRunsOnlyWhenForcedOrAllowedByTheDesignerFlags)
{
    struct Case {
        PlaySave save;
        int32_t flags;
        bool reachesTheTable;
    };
    constexpr std::array kCases{
        Case{PlaySave::IfAllowed, 0, false},
        Case{PlaySave::IfAllowed, 2, false},
        Case{PlaySave::IfAllowed, 1, true},
        Case{PlaySave::Force, 0, true},
    };
    for (const Case& c : kCases) {
        PlayDesignerOpen(PlayDesignerKind::Offence, kOffenceBook);
        PlayDesignerSetFlags(c.flags);
        // A save that runs meets a full play table, since no playbook keeps plays yet.
        EXPECT_EQ(PlayDesignerSavePlay(c.save), c.reachesTheTable ? -1 : 0) << c.flags;
    }
}

TEST_F(PlayDesignerSteps, ANewPlayNameIsTrimmedAndTheCurrentNameIsKnown)
{
    PlayDesignerOpen(PlayDesignerKind::Offence, kOffenceBook);
    EXPECT_EQ(PlayDesignerCheckName(""), PlayNameCheck::Empty);
    EXPECT_EQ(PlayDesignerCheckName("    "), PlayNameCheck::Empty);
    EXPECT_EQ(PlayDesignerCheckName("Quick Slant  "), PlayNameCheck::Accepted);
    EXPECT_EQ(PlayDesignerOpenEditor()->PlayName(), "Quick Slant");
    EXPECT_EQ(PlayDesignerCheckName("Quick Slant"), PlayNameCheck::Unchanged);
    EXPECT_EQ(PlayDesignerCheckName("A name well past the twenty-four letters"), PlayNameCheck::Accepted);
    EXPECT_EQ(PlayDesignerOpenEditor()->PlayName(), "A name well past the twe");
}

}  // namespace
}  // namespace franchise
