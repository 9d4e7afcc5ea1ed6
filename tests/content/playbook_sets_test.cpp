// The set reader holds every offense set that snaps the ball to the match's slot order: passer first, the five who
// may go out next, the interior line last; a place kick keeps its kicker first and his holder second.
#include "content/common/job.h"
#include "content/playbooks/books.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <unistd.h>

namespace content::playbooks {
namespace {

namespace fs = std::filesystem;

class PlaybookSets : public testing::Test {
protected:
    void SetUp() override
    {
        file_ = fs::temp_directory_path() / ("strandel-sets-test-" + std::to_string(::getpid()) + ".txt");
    }
    void TearDown() override { fs::remove(file_); }

    /// Reads a file of one set; the reader's complaint, or "" when it takes the set.
    [[nodiscard]] std::string Read(const std::string& set) const
    {
        std::ofstream(file_) << set;
        try {
            (void)ReadSets(file_);
        } catch (const Error& e) {
            return e.what();
        }
        return "";
    }

    fs::path file_;
};

/// One player line of a set by its label: role, eligibility, spot and stance.
std::string Man(const std::string& label)
{
    static const std::map<std::string, std::string> lines = {
        {"QB", "QB passer 0 -1 4"},    {"HB", "HB back 0 -5.5 1"},    {"FB", "FB back 0 -4 1"},
        {"WR1", "WR wide -17 -0.8 1"}, {"TE", "TE tight 3.9 -0.9 3"}, {"WR2", "WR wide 15 -1.3 1"},
        {"LT", "LT none -2.6 -0.9 2"}, {"LG", "LG none -1.3 -0.8 2"}, {"C", "C none 0 -0.6 2"},
        {"RG", "RG none 1.3 -0.8 2"},  {"RT", "RT none 2.6 -0.9 2"},  {"LS", "LS none 0 -0.6 2"},
        {"P", "P none 0 -14 1"},       {"K", "K none -1.2 -8.5 1"},   {"H", "QB none 0 -7 6"},
    };
    return "  " + label + " " + lines.at(label) + "\n";
}

std::string Set(const std::string& name, std::initializer_list<const char*> labels)
{
    std::string set = "set 1 \"" + name + "\"\n";
    for (const char* label : labels)
        set += Man(label);
    return set;
}

TEST_F(PlaybookSets, AnOffenseSetOutOfTheSlotOrderIsRefusedWithTheSlotItGotWrong)
{
    struct Case {
        std::string set;
        const char* fault;  ///< a piece of the complaint, or "" when the set is taken
    };
    const Case cases[] = {
        {Set("in order", {"QB", "HB", "FB", "WR1", "TE", "WR2", "LT", "LG", "C", "RG", "RT"}), ""},
        {Set("centre among the five", {"QB", "C", "FB", "WR1", "TE", "WR2", "LT", "LG", "HB", "RG", "RT"}),
         "slot 1 (`C`) must be a back, end or wide out"},
        {Set("quarterback not first", {"HB", "QB", "FB", "WR1", "TE", "WR2", "LT", "LG", "C", "RG", "RT"}),
         "slot 0 (`HB`) must be the set's quarterback"},
        {Set("punt", {"P", "HB", "FB", "WR1", "TE", "WR2", "LT", "LG", "LS", "RG", "RT"}), ""},
        {Set("place kick", {"K", "H", "FB", "WR1", "TE", "WR2", "LT", "LG", "LS", "RG", "RT"}), ""},
        {Set("holder later", {"K", "FB", "H", "WR1", "TE", "WR2", "LT", "LG", "LS", "RG", "RT"}),
         "slot 1 (`FB`) must be the kicker's holder"},
    };
    for (const Case& c : cases) {
        const std::string fault = Read(c.set);
        if (std::string(c.fault).empty())
            EXPECT_EQ(fault, "") << c.set;
        else
            EXPECT_NE(fault.find(c.fault), std::string::npos) << c.set << fault;
    }
}

TEST_F(PlaybookSets, ASetWithoutASnapperKeepsAnyOrder)
{
    std::string kickoff = "set 66 \"Kickoff\"\n";
    for (int i = 0; i < 10; ++i)
        kickoff += "  L" + std::to_string(i) + " KOS none " + std::to_string(i * 4 - 20) + " -6 1\n";
    kickoff += Man("K");
    EXPECT_EQ(Read(kickoff), "");
}

TEST_F(PlaybookSets, ADefendersShiftSpotsAreTheMatchsCallsOnHisOwnSideOfTheBall)
{
    const std::string head = "set 2 \"4-3\"\n";
    std::string rest;
    for (int i = 1; i < 11; ++i)
        rest += "  D" + std::to_string(i) + " CB none " + std::to_string(i * 3 - 15) + " 6 1 facing 270\n";
    struct Case {
        const char* shifts;
        const char* fault;  ///< a piece of the complaint, or "" when the set is taken
    };
    const Case cases[] = {
        {"shift DL_P -3.3 1.3 shift DL_S -5.6 1.3 shift Blit -3 2", ""},
        {"shift dl_p -3.3 1.3", "a shift is DL_P"},
        {"shift M1ri -3.3 1.3", "a shift is DL_P"},
        {"shift DL_L -3.3 -1.0", "on the offense's side of the ball"},
        {"shift DL_L -30 1.3", "off the field"},
        {"shift DL_L -3 1.3 shift DL_L -2 1.3", "two `DL_L` spots"},
    };
    for (const Case& c : cases) {
        const std::string set = head + "  LE LE none -4.4 1.3 3 facing 270 " + c.shifts + "\n" + rest;
        const std::string fault = Read(set);
        if (std::string(c.fault).empty())
            EXPECT_EQ(fault, "") << c.shifts;
        else
            EXPECT_NE(fault.find(c.fault), std::string::npos) << c.shifts << ": " << fault;
    }
}

}  // namespace
}  // namespace content::playbooks
