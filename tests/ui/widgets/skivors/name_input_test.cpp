// The skivor pages' name input stores the user skivor's names into his SKVR row, cut to their lengths, and keeps his
// short name in step; a field that is neither name reads "Error" and stores nothing.

#include <gtest/gtest.h>

#include <string>

#include "franchise/data/ids.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/skivor_row.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"
#include "ui/widgets/skivors/input_text.h"

namespace {

using namespace tdb::literals;

struct Names {
    std::string first;
    std::string last;
    std::string shortName;
    bool operator==(const Names&) const = default;
};

class NameInput : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        tdb::DbScan staff("select CCID into ? from SKVR where TGID < ?"_q, &user_, franchise::kFreeAgentTeam);
        ASSERT_TRUE(staff.Next());
        ASSERT_EQ(staff.Result(), tdb::DbResult::Ok);
        ASSERT_EQ(franchise::SkvrRow::SetUserSkivor(user_), tdb::DbResult::Ok);
        franchise::FranUserSkivorReset();
        ASSERT_EQ(tdb::DbExec("update SKVR set CRFN = ?, CRLN = ?, CLNA = ? where CCID = ?"_q, std::string("Ada"),
                              std::string("Quill"), std::string("A.Quill"), user_),
                  tdb::DbResult::Ok);
    }

    Names Stored() const
    {
        Names names;
        EXPECT_EQ(tdb::DbExec("select CRFN into ?, CRLN into ?, CLNA into ? from SKVR where CCID = ?"_q, &names.first,
                              &names.last, &names.shortName, user_),
                  tdb::DbResult::Ok);
        return names;
    }

    int32_t user_ = -1;
};

TEST_F(NameInput, ANameIsCutToItsFieldAndTheShortNameFollows)
{
    const struct {
        int32_t field;
        std::string typed;
        Names stored;
    } cases[] = {
        // Twelve letters keep their first eleven; the short name takes the initial of what was kept.
        {ui::kFirstNameField, "Bartholomewx", {"Bartholomew", "Quill", "B.Quill"}},
        // Fourteen letters fit; seventeen keep their first fourteen, in the row and in the short name.
        {ui::kLastNameField, "Wintersmithson", {"Bartholomew", "Wintersmithson", "B.Wintersmithson"}},
        {ui::kLastNameField, "Featherstonehaugh", {"Bartholomew", "Featherstoneha", "B.Featherstoneha"}},
        {ui::kFirstNameField, "Cy", {"Cy", "Featherstoneha", "C.Featherstoneha"}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(ui::InputTextStoreName(c.field, c.typed), tdb::DbResult::Ok) << c.typed;
        EXPECT_EQ(Stored(), c.stored) << c.typed;
        EXPECT_EQ(ui::InputTextName(c.field), c.field == ui::kFirstNameField ? c.stored.first : c.stored.last);
    }
}

TEST_F(NameInput, AFieldThatIsNoNameReadsErrorAndStoresNothing)
{
    const Names before = Stored();
    EXPECT_EQ(ui::InputTextName(2), "Error");
    EXPECT_EQ(ui::InputTextName(-1), "Error");
    EXPECT_EQ(ui::InputTextStoreName(2, "Zed"), tdb::DbResult::Ok);
    EXPECT_EQ(Stored(), before);
}

}  // namespace
