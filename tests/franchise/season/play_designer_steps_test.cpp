// The office's routing of the play designer's requests to its open editor, over an editor that records what it is
// asked and answers from a small script.
#include "franchise/season/play_designer_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace franchise {
namespace {

constexpr FourCc kOffenceBook = "PBT1"_cc;
constexpr FourCc kDefenceBook = "PBD1"_cc;
constexpr int32_t kFormation = 3;
constexpr int32_t kFormations = 6;
constexpr int32_t kCurrentPlayItem = 4;

/// What the scripted editor was asked, in order.
struct Calls {
    // The log lives outside the editor because the editor is handed over by unique_ptr and goes
    // away on a close; the tests can still read what it was asked. It also runs on from one editor
    // to the next.
    std::vector<std::string> log;
    uint32_t playFlags = 0;
};

// Besides logging, it keeps a small state: choosing a formation puts it in the formation list,
// while choosing a play or opening the play list puts it in the plays. The tests read the mode to
// tell which of these calls the routing made last.
class ScriptedEditor final : public PlayDesignerEditor {
public:
    explicit ScriptedEditor(Calls& calls) : calls_(calls) {}
    void Init(FourCc database) override { calls_.log.push_back("init " + core::ToString(database)); }
    void RefreshList(bool selectFirst) override { calls_.log.push_back(selectFirst ? "refresh first" : "refresh"); }
    void SelectFormation(int32_t formation) override
    {
        mode_ = ListMode::Formations;
        formation_ = formation;
    }
    void SelectPlay(int32_t play) override
    {
        mode_ = ListMode::Plays;
        play_ = play;
    }
    int32_t OpenPlayList() override
    {
        mode_ = ListMode::Plays;
        return kCurrentPlayItem;
    }
    int32_t SavePlay(bool force, uint32_t flags) override
    {
        // The bool is promoted to an integer, so a forced save with flags 0 is logged as "save 1
        // 0".
        calls_.log.push_back("save " + std::to_string(force) + " " + std::to_string(flags));
        return kNothingToWrite;
    }
    PlayNameCheck CheckName(std::string_view name) override
    {
        // One name gets an answer of its own, which differs from the Empty given when no editor is
        // open, so a test can tell that the editor was really asked.
        return name == "Slant" ? PlayNameCheck::Unchanged : PlayNameCheck::Accepted;
    }
    ListMode Mode() const override { return mode_; }
    // The same count in either mode; the routing reports one entry more, 7 for these 6.
    int32_t EntryCount() const override { return kFormations; }
    int32_t Formation() const override { return formation_; }
    int32_t Play() const override { return play_; }
    uint32_t PlayFlags() const override { return calls_.playFlags; }

private:
    Calls& calls_;
    ListMode mode_ = ListMode::Formations;
    int32_t formation_ = 0;
    int32_t play_ = 0;
};

class ScriptedPlaybooks final : public PlaybookHooks {
public:
    FourCc PlaybookTableCode(int32_t kind, bool team) override
    {
        // For kind 0 the team argument picks the side: true gives the offence book, false the
        // defence book. Other kinds have no code.
        return kind == 0 ? (team ? kOffenceBook : kDefenceBook) : FourCc{};
    }
    bool PlaybookHasRoom(FourCc database, int32_t rows) override
    {
        // Noted before the answer, so refused requests are listed too. Room is granted for exactly
        // one row and in the one database the test has named in roomIn.
        asked.push_back(database);
        return rows == 1 && database == roomIn;
    }
    void SetPlaybookCodeOverride(FourCc database) override { overrideCode = database; }
    std::unique_ptr<PlayDesignerEditor> MakePlayDesignerEditor(PlayDesignerKind kind) override
    {
        made.push_back(kind);
        // Each editor refers to this object's calls, so the playbooks must outlive the editor they
        // made.
        return std::make_unique<ScriptedEditor>(calls);
    }

    Calls calls;
    std::vector<PlayDesignerKind> made;
    std::vector<FourCc> asked;
    FourCc roomIn{};
    FourCc overrideCode{};
};

class PlayDesignerSteps : public testing::Test {
protected:
    void SetUp() override { BindPlaybookHooks(&books_); }
    void TearDown() override
    {
        // The open editor outlasts the test body and refers to books_, so it is closed while the
        // fixture still exists, and before the hooks are unbound.
        PlayDesignerClose();
        BindPlaybookHooks(nullptr);
    }
    static int32_t Word(PlayDesignerWord w) { return PlayDesignerState()[static_cast<size_t>(w)]; }

    ScriptedPlaybooks books_;
};

TEST_F(PlayDesignerSteps, AKindThatIsNoSideOpensNoEditorButStillSetsTheDatabaseAndClearsTheBlock)
{
    // The first open gives the second something to replace: an editor, another database code and a
    // block that is no longer empty. Kind 7 then never reaches the factory, so made still holds
    // Offence alone.
    PlayDesignerOpen(PlayDesignerKind::Offence, kDefenceBook);
    PlayDesignerSetFlags(1);
    PlayDesignerOpen(static_cast<PlayDesignerKind>(7), kOffenceBook);
    EXPECT_EQ(books_.made, (std::vector{PlayDesignerKind::Offence}));
    EXPECT_EQ(PlayDesignerOpenEditor(), nullptr);
    EXPECT_EQ(books_.overrideCode, kOffenceBook);
    EXPECT_EQ(PlayDesignerState(), (PlayDesignerBlock{}));

    // With no editor every request has its fixed answer, and a play's room is asked of no playbook.
    PlayDesignerSelectFormation(kFormation, FormationSelect::ShowPlays);
    EXPECT_EQ(PlayDesignerState(), (PlayDesignerBlock{}));
    EXPECT_EQ(PlayDesignerSavePlay(PlaySave::Force), 0);
    EXPECT_EQ(PlayDesignerCheckName("Slant"), PlayNameCheck::Empty);
    // The scripted check says yes for this code only, so the play counts as savable through the
    // room check, and asked shows that it was made once, with None.
    books_.roomIn = FourCc::None;
    EXPECT_TRUE(PlayDesignerSelectPlay(1));
    EXPECT_EQ(books_.asked, (std::vector{FourCc::None}));
}

TEST_F(PlayDesignerSteps, OpeningASideCountsItsFormationsAndSelectingMayKeepTheFormationList)
{
    PlayDesignerOpen(PlayDesignerKind::Defence, kDefenceBook);
    ASSERT_NE(PlayDesignerOpenEditor(), nullptr);
    EXPECT_EQ(PlayDesignerOpenKind(), PlayDesignerKind::Defence);
    EXPECT_EQ(books_.calls.log, (std::vector<std::string>{"init " + core::ToString(kDefenceBook), "refresh first"}));
    const PlayDesignerEditor& editor = *PlayDesignerOpenEditor();
    // The 6 formations the editor reports, and one entry more: 7.
    EXPECT_EQ(Word(PlayDesignerWord::FormationEntries), kFormations + 1);

    // KeepFormations stops after the editor's SelectFormation, so the mode stays on formations and
    // the current play stays 0. ShowPlays goes on to OpenPlayList, whose result, 4, becomes the
    // current play.
    PlayDesignerSelectFormation(kFormation, FormationSelect::KeepFormations);
    EXPECT_EQ(editor.Formation(), kFormation);
    EXPECT_EQ(editor.Mode(), PlayDesignerEditor::ListMode::Formations);
    EXPECT_EQ(Word(PlayDesignerWord::CurrentPlay), 0);
    PlayDesignerSelectFormation(kFormation + 1, FormationSelect::ShowPlays);
    EXPECT_EQ(editor.Mode(), PlayDesignerEditor::ListMode::Plays);
    EXPECT_EQ(Word(PlayDesignerWord::CurrentPlay), kCurrentPlayItem);

    // Destroys the editor behind the reference above, which must not be used from here on.
    PlayDesignerClose();
    EXPECT_EQ(PlayDesignerOpenKind(), PlayDesignerKind::None);
    EXPECT_EQ(PlayDesignerOpenEditor(), nullptr);
    EXPECT_EQ(PlayDesignerState(), (PlayDesignerBlock{}));
}

TEST_F(PlayDesignerSteps, APlayTheUserSavedMayAlwaysBeSavedAgainAnotherOnlyWhileItsSideHasRoom)
{
    struct Case {
        PlayDesignerKind side;
        uint32_t flags;
        FourCc roomIn;
        bool savable;
    };
    // The first case has no room anywhere and passes on the user's flag alone. The third and fifth
    // have room only in the other side's book, which doesn't help, and bit 4 in the fifth doesn't
    // stand in for the user's flag.
    constexpr std::array kCases{
        Case{PlayDesignerKind::Offence, PlayDesignerEditor::kSavedByUser, FourCc{}, true},
        Case{PlayDesignerKind::Offence, 0, kOffenceBook, true},
        Case{PlayDesignerKind::Offence, 0, kDefenceBook, false},
        Case{PlayDesignerKind::Defence, 0, kDefenceBook, true},
        Case{PlayDesignerKind::Defence, 1u << 4, kOffenceBook, false},
    };
    for (const Case& c : kCases) {
        // Opened again without a close in between; each open replaces the editor of the case
        // before.
        PlayDesignerOpen(c.side, c.side == PlayDesignerKind::Offence ? kOffenceBook : kDefenceBook);
        books_.calls.playFlags = c.flags;
        books_.roomIn = c.roomIn;
        EXPECT_EQ(PlayDesignerSelectPlay(2), c.savable) << static_cast<int32_t>(c.side) << " " << c.flags;
        // The play is selected in the editor even when the answer is that it can't be saved.
        EXPECT_EQ(PlayDesignerOpenEditor()->Play(), 2);
    }
}

TEST_F(PlayDesignerSteps, ASaveHandsTheForceAndTheDesignerFlagsToTheEditor)
{
    PlayDesignerOpen(PlayDesignerKind::Offence, kOffenceBook);
    PlayDesignerSetFlags(1);
    EXPECT_EQ(PlayDesignerSavePlay(PlaySave::IfAllowed), PlayDesignerEditor::kNothingToWrite);
    PlayDesignerSetFlags(0);
    EXPECT_EQ(PlayDesignerSavePlay(PlaySave::Force), PlayDesignerEditor::kNothingToWrite);
    // The last two entries are the two saves in order: not forced with flags 1, then forced with
    // flags 0. The flags are those set at the time of each save.
    EXPECT_EQ(books_.calls.log.back(), "save 1 0");
    EXPECT_EQ(books_.calls.log[books_.calls.log.size() - 2], "save 0 1");
    EXPECT_EQ(PlayDesignerCheckName("Slant"), PlayNameCheck::Unchanged);
}

}  // namespace
}  // namespace franchise
