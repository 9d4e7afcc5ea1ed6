// Hints on the office HUD's help line: their texts by group and number, the ones that change while the head
// skivor is being created, and the prompt that follows a hint. Without the database a text shows as its id.
#include "office/interaction/help_hints.h"

#include "office/interaction/help_texts.h"
#include "office/interaction/hotspots.h"
#include "office/rooms/environment.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <tuple>
#include <vector>

namespace office {
namespace {

bool creating = false;
bool forwarding = false;

class HintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        creating = false;
        forwarding = false;
        OfficeSetHintQueries({[] { return creating; }, [] { return forwarding; }});
        OfficeHudHelp() = HudHelp{};
        OfficeHudHelp().exists = true;
    }
    void TearDown() override { OfficeSetHintQueries({}); }
};

TEST_F(HintTest, GroupsAndNumbersShowTheirTexts)
{
    const std::tuple<int32_t, int32_t, const char*> cases[] = {
        {0, 999, "HD58"}, {1, 17, "HD43"}, {1, 101, "HD51"}, {1, 23, "DUNNO"}, {1, 100, "00HD"}, {2, 51, "HD53"},
        {2, 50, "DUNNO"}, {3, 73, "SR01"}, {3, 1, "DUNNO"},  {4, 0, "HD60"},   {7, 3, "HD59"},   {8, 3, "HD55"}};
    for (const auto& [group, number, text] : cases) {
        OfficeShowHint(group, number, false);
        EXPECT_EQ(OfficeHudHelp().main, text) << group << "/" << number;
        EXPECT_TRUE(OfficeHudHelp().upper.empty());
    }
    OfficeShowHint(9, 0, false);
    EXPECT_TRUE(OfficeHudHelp().main.empty()) << "group 9 clears the line";
    OfficeShowHint(0, 0, false);
    OfficeShowHint(5, 0, false);
    EXPECT_EQ(OfficeHudHelp().main, "HD58") << "group 5 leaves the line";
    OfficeShowHint(12, 0, false);
    EXPECT_EQ(OfficeHudHelp().main, "HD58") << "groups past 9 show nothing";
}

TEST_F(HintTest, CreatingTheSkivorAddsOrHoldsBackTexts)
{
    creating = true;
    OfficeShowHint(1, 19, false);
    EXPECT_EQ(OfficeHudHelp().main, "HD40");
    EXPECT_EQ(OfficeHudHelp().upper, "HD41");
    OfficeShowHint(6, 0, false);
    EXPECT_EQ(OfficeHudHelp().upper, "READ OFFER LETTERS");
    EXPECT_TRUE(OfficeHudHelp().main.empty());
    OfficeShowHint(0, 0, false);
    OfficeShowHint(2, 51, true);
    EXPECT_EQ(OfficeHudHelp().main, "HD58") << "not shown while the skivor is being created";
    EXPECT_EQ(OfficeHudHelp().promptGroup, 2) << "but the prompt is still set, switched off";
    EXPECT_FALSE(OfficeHudHelp().promptEnabled);

    creating = false;
    OfficeShowHint(1, 19, true);
    EXPECT_TRUE(OfficeHudHelp().upper.empty());
    EXPECT_EQ(OfficeHudHelp().promptGroup, 1);
    EXPECT_TRUE(OfficeHudHelp().promptEnabled);
    OfficeShowHint(6, 0, false);
    EXPECT_TRUE(OfficeHudHelp().upper.empty()) << "outside creation group 6 clears the line";
}

TEST_F(HintTest, AFastForwardingSeasonTakesNoPromptAndNoHudTakesNothing)
{
    forwarding = true;
    OfficeShowHint(4, 0, true);
    EXPECT_EQ(OfficeHudHelp().main, "HD60");
    EXPECT_EQ(OfficeHudHelp().promptGroup, -1);

    OfficeSetHudMode(1, 5);
    EXPECT_EQ(OfficeHudHelp().modeByte, 255);
    EXPECT_EQ(OfficeHudHelp().modePrompt, 5);
    OfficeSetHudMode(2, 7);
    EXPECT_EQ(OfficeHudHelp().modeByte, 10);

    OfficeHudHelp() = HudHelp{};
    OfficeShowHint(0, 0, true);
    EXPECT_TRUE(OfficeHudHelp().main.empty());
    OfficeSetHudMode(1, 5);
    EXPECT_EQ(OfficeHudHelp().mode, 0);
}

// The office's own line, with an object in focus, says what Enter does to it, and the task line names it; while the
// view rests away from the object's stop, both say that nothing in focus can be used.
TEST_F(HintTest, TheOfficesOwnLineSpeaksOfTheObjectInFocusWhereItCanBeUsed)
{
    OfficeEnvironment& room = GetCurrentOfficeEnv();
    room.Enter();
    room.Scene().clear();
    SceneEntry& phone = room.Scene().emplace_back();
    phone.name = "SELECT_PHONE";
    phone.object = std::make_unique<OfficeSceneObject>();
    room.SetCameraStops(std::vector<CameraRecord>(3, CameraRecord{{0, -5, 1}, {0, 0, 1}, 60, 0}));
    std::array<Hotspot, 1> spots{};
    spots[0] = {.selectName = "SELECT_PHONE",
                .handlerId = static_cast<int32_t>(HandlerId::Phone),
                .cameraStop = 1,
                .helpContext = 2};
    room.SetHotspots(spots, 0);
    ASSERT_TRUE(room.GoToCameraStop(1, true));
    OfficeShowHotspotHint(room);
    const std::string objectLine = OfficeHudHelp().main;
    ASSERT_NE(objectLine, "HD58");

    OfficeShowHint(6, 0, false);
    OfficeShowHint(0, 0, false);
    EXPECT_EQ(OfficeHudHelp().main, objectLine) << "not the line that asks the user to pick an object";
    EXPECT_EQ(OfficeHudHelp().objectPrompt, HudObjectPrompt::Phone);
    EXPECT_FALSE(OfficeFocusedCaption().empty());

    ASSERT_TRUE(room.GoToCameraStop(2, true));  // a meeting's view of the room
    OfficeShowHint(0, 0, false);
    EXPECT_NE(OfficeHudHelp().main, objectLine);
    EXPECT_TRUE(OfficeFocusedCaption().empty()) << "the task line names nothing that Enter cannot use";
    EXPECT_TRUE(room.Leave());
}

}  // namespace
TEST_F(HintTest, TheHotspotHintTextIsTheShownLineCutToTheBuffer)
{
    // A room whose one hotspot, seen from its own stop, prompts for the first help context.
    OfficeEnvironment room(RoomDescriptor{});
    std::array<Hotspot, 1> spots{};
    spots[0].prompt = 0;
    room.SetHotspots(spots, 0);
    OfficeShowHotspotHint(room);
    const std::string shown = OfficeHudHelp().main;
    ASSERT_GT(shown.size(), 2u);
    EXPECT_EQ(OfficeHotspotHintText(room, 64), shown);
    EXPECT_EQ(OfficeHotspotHintText(room, 3), shown.substr(0, 2)) << "the last place ends the text";
    EXPECT_EQ(OfficeHotspotHintText(room, 0), "");
}

}  // namespace office
