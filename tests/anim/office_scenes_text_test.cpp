// The description of the office people's scenes: what it writes, and faults that name the line.
#include "content/anim/office_scenes.h"

#include "anim/people_clips.h"
#include "content/common/job.h"
#include "office/people/actor_rows.h"

#include <gtest/gtest.h>

#include <cstring>

namespace content {
namespace {

// Runs the scene compiler over short texts and reads its output back as raw bytes at fixed
// offsets. A row's scenes go into one scene file and a run of animation items, at the item numbers
// that office::kActorRows gives for that row. A bad text must end in an Error whose message holds
// the source name with the line, and the reason.
TEST(OfficeScenesText, ARowsScenesGoToItsSceneFileAndEachGetsABankAtItsItem)
{
    std::vector<PackItem> items;
    CompileOfficeScenes("row 9\nscene talk times=2\nscene sit\n", "office.scenes", BankDesc{}, items);
    const office::ActorRowNumbers& row = office::kActorRows[9];
    // times=2 makes two scenes of one line, so the two scene lines give three, and the list ends
    // right after the third scene's item.
    ASSERT_EQ(items.size(), row.animationBase + 3);
    const std::vector<std::byte>& file = items[row.sceneItem].bytes;
    uint32_t count = 0;
    std::memcpy(&count, file.data(), 4);
    EXPECT_EQ(count, 3u);
    // The third scene: its record names animation item 2 and one member, whose entry plays the sit clip.
    uint32_t record = 0;
    // The count takes 4 bytes and each record offset 4 more, so the third offset is at 4 + 2 * 4 =
    // 12.
    std::memcpy(&record, file.data() + 12, 4);
    uint16_t item = 0;
    uint32_t entry = 0;
    uint16_t clip = 0;
    std::memcpy(&item, file.data() + record, 2);
    std::memcpy(&entry, file.data() + record + 16, 4);
    // The entry's offset counts from the start of the file, as the record's does.
    std::memcpy(&clip, file.data() + entry + 4, 2);
    EXPECT_EQ(item, 2);
    EXPECT_EQ(clip, anim::kAnimSit);
    for (uint32_t scene = 0; scene < 3; ++scene)
        EXPECT_FALSE(items[row.animationBase + scene].bytes.empty()) << scene;
    EXPECT_TRUE(items[row.animationBase - 1].bytes.empty());
}

TEST(OfficeScenesText, FaultsNameTheLine)
{
    struct Case {
        const char* text;
        const char* where;
        const char* says;
    };
    const Case cases[] = {
        {"scene idle\n", "office.scenes:1", "before any \"row\""},
        {"row 7\n", "office.scenes:1", "8 to 13"},
        {"row 8\n# a comment\nscene dance\n", "office.scenes:3", "no clip \"dance\""},
        {"row 8\nscene idle times=0\n", "office.scenes:2", "times=N"},
        {"row 8\nrow 8\n", "office.scenes:2", "given twice"},
        {"row 8\nbow\n", "office.scenes:2", "unknown line"},
    };
    for (const Case& c : cases) {
        std::vector<PackItem> items;
        try {
            CompileOfficeScenes(c.text, "office.scenes", BankDesc{}, items);
            ADD_FAILURE() << c.text << " was taken";
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.where), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace content
