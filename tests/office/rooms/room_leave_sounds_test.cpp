// What leaving a room asks of the sound: the music fades out and the leave waits for it, once, and the room's own
// sound flag is cleared (the meeting room's 3, the war room's and the hall's 2).
#include "office/interaction/hotspot_handlers.h"
#include "office/rooms/environment.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace office {
namespace {

struct SoundLog {
    int32_t fades = 0;
    std::vector<std::pair<int32_t, bool>> flags;
};
SoundLog sl;

TEST(RoomLeave, EachRoomFadesTheMusicOnceAndClearsItsOwnSoundFlag)
{
    struct Case {
        RoomIndex room;
        std::optional<int32_t> clearedFlag;
    };
    const Case kCases[] = {
        {RoomIndex::Office, std::nullopt},
        {RoomIndex::MeetingRoom, kOfficeSoundFlagMeeting},
        {RoomIndex::WarRoom, kOfficeSoundFlagHall},
        {RoomIndex::Corridor, std::nullopt},
    };
    OfficeScreenHooks screens;
    screens.musicFadeOutAndWait = [] { ++sl.fades; };
    screens.soundFlag = [](int32_t index, bool on) { sl.flags.emplace_back(index, on); };
    OfficeSetScreenHooks(screens);
    for (const Case& c : kCases) {
        OfficeEnvironment& room = OfficeRoomAt(c.room);
        sl = SoundLog{};
        EXPECT_TRUE(room.Leave());
        EXPECT_EQ(sl.fades, 1) << static_cast<int>(c.room);
        std::vector<std::pair<int32_t, bool>> expected;
        if (c.clearedFlag)
            expected.emplace_back(*c.clearedFlag, false);
        EXPECT_EQ(sl.flags, expected) << static_cast<int>(c.room);
    }
    OfficeSetScreenHooks({});
}

}  // namespace
}  // namespace office
