// The simulation screen's list: the games of a run are grouped under the header of the period they belong to.
#include "franchise/data/text/ui_text.h"
#include "franchise/season/hooks.h"
#include "franchise/season/manager/sim_lines.h"
#include "franchise/season/milestones.h"
#include "support/franchise/franchise_fixture.h"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

class ListedLines final : public ScreenHooks {
public:
    void AddSimLine(SimLineKind kind, std::string_view text) override { lines.emplace_back(kind, text); }
    std::vector<std::pair<SimLineKind, std::string>> lines;
};

class SimLines : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(SetUiTextTable(UiTextTable::FrontEnd), DbResult::Ok);
        saved_ = BoundHooks().screens;
        BoundHooks().screens = &screens;
        ResetSimLines();
    }
    void TearDown() override
    {
        BoundHooks().screens = saved_;
        (void)UnloadUiTextTable();
        FranchiseTest::TearDown();
    }
    std::vector<std::string> Headers() const
    {
        std::vector<std::string> headers;
        for (const auto& [kind, text] : screens.lines)
            if (kind == SimLineKind::Header)
                headers.push_back(text);
        return headers;
    }
    static std::string Upper(std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }

    ListedLines screens;

private:
    ScreenHooks* saved_ = nullptr;
};

TEST_F(SimLines, GamesOfTheNextPeriodGetItsHeaderAndThoseOfOnePeriodShareOne)
{
    constexpr Slot kHalfDay = 24;
    const Slot wildCard = CalEventSlot(Milestone::WildCardStart);
    const Slot divisional = CalEventSlot(Milestone::DivisionalStart);
    ASSERT_LT(wildCard, divisional);
    SimPeriodLine("A 10, B 20", wildCard + kHalfDay);
    SimPeriodLine("C 10, D 20", wildCard + kHalfDay);
    SimPeriodLine("E 10, F 20", wildCard + 2 * kHalfDay);
    SimPeriodLine("B 17, G 38", divisional + kHalfDay);
    const std::vector<std::string> expected{Upper(LookupUiText("SL83")), Upper(LookupUiText("SL84"))};
    EXPECT_EQ(Headers(), expected);
    int32_t dates = 0;
    for (const auto& [kind, text] : screens.lines)
        dates += kind == SimLineKind::Date;
    EXPECT_EQ(dates, 3) << "one for each new time";
}

}  // namespace
