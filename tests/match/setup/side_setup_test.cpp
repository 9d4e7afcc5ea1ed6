// The side set-up records: the user options a side brings become its settings and back, and what a peer sends of a
// side is refused whole when any value is out of range or it names a side the peer does not own.
#include "match/setup/game_options.h"
#include "match/setup/side_setup.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace match {
namespace {

// Builds a message body from 32-bit words in the machine's own byte order, so {5, 0, 0} becomes 12
// bytes. The values are copied with memcpy because a byte buffer can't simply be written through
// an int32_t pointer.
std::vector<std::byte> Words(std::initializer_list<int32_t> values)
{
    std::vector<std::byte> bytes(values.size() * sizeof(int32_t));
    size_t at = 0;
    for (const int32_t value : values) {
        std::memcpy(bytes.data() + at, &value, sizeof(value));
        at += sizeof(value);
    }
    return bytes;
}

// Settings and set-up records are global and outlive a test. The fixture saves the settings of
// both sides and puts them back, while the set-up records are simply reset.
class SideSetup : public testing::Test {
protected:
    void SetUp() override { saved_ = {SideSettingsOf(0), SideSettingsOf(1)}; }
    void TearDown() override
    {
        SideSetupReset();
        SideSettingsStore(0, saved_[0]);
        SideSettingsStore(1, saved_[1]);
    }
    std::array<SideSettings, 2> saved_{};
};

TEST_F(SideSetup, UserOptionsBecomeTheSidesSettingsWithNoSixth)
{
    std::array<int32_t, kSideUserOptionCount> values{};
    // Distinct values from 10 upward show in the checks below which option ended up at which
    // index.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<int32_t>(10 + i);
    SideSetupSetUserOptions(1, values);
    SideSettingsFromSetup(1);
    EXPECT_EQ(SideSettingGet(1, 0), 10);
    EXPECT_EQ(SideSettingGet(1, 4), 14);
    // The settings have an index 5 that no user option fills. Options 0 to 4 keep their index and
    // later ones move up by one: option 5, value 15, lands at 6, and option 12, value 22, lands at
    // 13.
    EXPECT_EQ(SideSettingGet(1, 5), 0);
    EXPECT_EQ(SideSettingGet(1, 6), 15);
    EXPECT_EQ(SideSettingGet(1, 13), 22);
    // The options are overwritten before the way back, so the final comparison can't merely find
    // the values stored at the start.
    SideSetupSetUserOptions(1, {});
    SideSetupFromSettings(1);
    EXPECT_EQ(SideSetupUserOptions(1), values);
}

// Makes the body of a settings message as the raw bytes of the array, with none of the widening to
// 32 bits that Words does.
std::vector<std::byte> Settings(const SideSettings& values)
{
    std::vector<std::byte> bytes(sizeof(values));
    std::memcpy(bytes.data(), values.data(), sizeof(values));
    return bytes;
}

TEST_F(SideSetup, APeersSettingsBecomeItsSidesSettingsAndSetUpOptions)
{
    std::array<int32_t, kSideUserOptionCount> before{};
    // A known value in side 0 makes it visible if a refused message stored even part of its
    // content.
    before.fill(7);
    SideSetupSetUserOptions(0, before);
    SideSettingsFromSetup(0);

    SideSettings sent{};
    for (size_t i = 0; i < sent.size(); ++i)
        sent[i] = static_cast<uint16_t>(100 + i);
    // The largest 16-bit value must arrive in the wider option as 65535 and not as -1, which the
    // last check of this test confirms.
    sent[13] = 0xFFFF;
    std::vector<std::byte> body = Settings(sent);
    // The length must match exactly; one missing byte is enough to refuse the whole body.
    body.pop_back();
    EXPECT_FALSE(PeerTeamOptionsMessage(body)) << "a body one byte short";
    EXPECT_FALSE(PeerTeamOptionsMessage(Words({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}))) << "thirteen words";
    EXPECT_EQ(SideSetupUserOptions(0), before);
    EXPECT_EQ(SideSettingGet(0, 0), 7);

    // Without a link this machine plays side 1, so the peer's settings are side 0's.
    const SideSettings own = SideSettingsOf(1);
    ASSERT_TRUE(PeerTeamOptionsMessage(Settings(sent)));
    EXPECT_EQ(SideSettingsOf(0), sent);
    EXPECT_EQ(SideSettingsOf(1), own) << "this machine's side is left alone";
    const std::array<int32_t, kSideUserOptionCount> options = SideSetupUserOptions(0);
    EXPECT_EQ(options[0], 100);
    EXPECT_EQ(options[4], 104);
    EXPECT_EQ(options[5], 106) << "the set-up record has no place for index 5";
    EXPECT_EQ(options[12], 0xFFFF);
}

TEST_F(SideSetup, APeersTeamAndControllersAreCheckedBeforeTheyAreKept)
{
    EXPECT_FALSE(PeerTeamMessage(Words({5, 0, 0})));
    // The second word names the side, and 3 is not one. The bodies around it each spoil a
    // different thing: the length, the team in the first word, or the third word.
    EXPECT_FALSE(PeerTeamMessage(Words({5, 3, 0, 0})));
    EXPECT_FALSE(PeerTeamMessage(Words({5000, 0, 0, 0})));
    EXPECT_FALSE(PeerTeamMessage(Words({5, 0, 99, 0})));
    // Without a link this machine plays slot 1, so the peer owns side 0 and may not set side 1.
    EXPECT_FALSE(PeerTeamMessage(Words({5, 1, 0, 0})));
    // The first word is the slot, which must be 0 or 1, and the second is a mask with one bit for
    // each controller.
    EXPECT_FALSE(PeerControllersMessage(Words({2, 1})));
    // As a mask, -1 has every bit set, including those above the sixteen that are allowed.
    EXPECT_FALSE(PeerControllersMessage(Words({0, -1})));
    EXPECT_FALSE(PeerControllersMessage(Words({0, 0x10000}))) << "a seventeenth controller";
    EXPECT_FALSE(PeerControllersMessage(Words({0})));
}

using namespace franchise;
using SideSetupDb = test::FranchiseTest;

TEST_F(SideSetupDb, ALoneMachinePublishesItsControllersAsSlotOneOverWhatWasThere)
{
    ASSERT_EQ(DbExec("delete from NWST"_q), DbResult::Ok);
    // The row starts with a mask other than the expected 0, so the test can tell an overwritten
    // row from one left alone.
    ASSERT_EQ(DbExec("insert into NWST set SLNU = 1, NWCS = 5"_q), DbResult::Ok);
    ASSERT_EQ(ControllersPublish(), DbResult::Ok);
    int32_t rows = 0;
    // Starts at a value the query shouldn't deliver, so a mask of 0 must really have been read
    // from the row.
    int32_t mask = -1;
    ASSERT_EQ(DbExec("select count(*) into ? from NWST"_q, &rows), DbResult::Ok);
    ASSERT_EQ(DbExec("select NWCS into ? from NWST where SLNU = 1"_q, &mask), DbResult::Ok);
    // The existing row is replaced; a second row for slot 1 would make this 2.
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(mask, 0);  // no match input: no controller is plugged in

    // The first publication makes the machine's row.
    ASSERT_EQ(DbExec("delete from NWST"_q), DbResult::Ok);
    ASSERT_EQ(ControllersPublish(), DbResult::Ok);
    ASSERT_EQ(DbExec("select count(*) into ? from NWST where SLNU = 1"_q, &rows), DbResult::Ok);
    EXPECT_EQ(rows, 1);
}

TEST_F(SideSetupDb, APeersControllersStandInItsSlotsNetworkRow)
{
    ASSERT_EQ(DbExec("delete from NWST"_q), DbResult::Ok);
    // Only slot 0 gets a row, so the two messages cover both cases: updating a row that exists and
    // adding one that doesn't.
    ASSERT_EQ(DbExec("insert into NWST set SLNU = 0, NWCS = 5"_q), DbResult::Ok);
    ASSERT_TRUE(PeerControllersMessage(Words({0, 0x3})));
    // 0x8001 sets bits 0 and 15, the lowest and the highest of the sixteen allowed.
    ASSERT_TRUE(PeerControllersMessage(Words({1, 0x8001})));
    int32_t first = -1;
    int32_t second = -1;
    ASSERT_EQ(DbExec("select NWCS into ? from NWST where SLNU = 0"_q, &first), DbResult::Ok);
    ASSERT_EQ(DbExec("select NWCS into ? from NWST where SLNU = 1"_q, &second), DbResult::Ok);
    EXPECT_EQ(first, 0x3) << "over what was there";
    EXPECT_EQ(second, 0x8001) << "a slot without a row gets one";
}

TEST_F(SideSetupDb, TheAwaySideWearsItsFirstUniformOfAnotherShadeOrItsLastWhenNoneDiffers)
{
    constexpr int32_t kAwayTeam = 2;
    std::vector<int32_t> uniforms;
    int32_t uniform = 0;
    // The order matters: the indexes PickAwayUniform returns are compared with positions in this
    // list, so both must count the uniforms by TUCO.
    DbScan rows("select UFID into ? from TUNI where TGID = ? order by TUCO"_q, &uniform, kAwayTeam);
    while (rows.Next())
        uniforms.push_back(uniform);
    ASSERT_EQ(rows.Result(), DbResult::Ok);
    // The cases below change the uniforms at positions 1 and 2, so at least three are needed.
    ASSERT_GE(uniforms.size(), 3u);
    // Sets a uniform's shade and its alternate flag in the database. ASSERT_EQ needs a function
    // returning void, which this lambda is; a failure leaves only the lambda, not the test.
    const auto shade = [&](size_t at, int32_t light, int32_t preferred) {
        ASSERT_EQ(DbExec("update UNIF set ULTF = ?, UFAD = ? where UFID = ?"_q, light, preferred, uniforms[at]),
                  DbResult::Ok);
    };
    // Every uniform starts with shade 0 and no flag, the same shade the home side is given next,
    // so at first there is nothing to choose.
    for (size_t at = 0; at < uniforms.size(); ++at)
        shade(at, 0, 0);
    SideSetupOf(0).uniformShade = 0;
    SideSetupOf(1).teamId = kAwayTeam;
    // The team must be set before this call, since the cursor is opened for the side's team. It
    // stays open through all the picks below, which must still see the shades changed in between.
    ASSERT_EQ(UniformCursorOpen(1), DbResult::Ok);

    int32_t count = 0;
    // The result is -1 when no shade differs, even though a uniform is put on. The number of
    // uniforms comes back through the argument.
    EXPECT_EQ(PickAwayUniform(count), -1) << "every away uniform has the home shade";
    EXPECT_EQ(count, static_cast<int32_t>(uniforms.size()));
    EXPECT_EQ(SideSetupOf(1).uniformIndex, count - 1) << "the last one is worn";

    shade(1, 1, 0);
    // This result counts from 0 and equals the index worn, and the side's shade follows the
    // uniform picked.
    EXPECT_EQ(PickAwayUniform(count), 1);
    EXPECT_EQ(SideSetupOf(1).uniformIndex, 1);
    EXPECT_EQ(SideSetupOf(1).uniformShade, 1);

    // A flagged alternate of another shade is only reported, counted from 1; the uniform worn stays.
    shade(2, 1, 1);
    // Index 0 is neither of the differing uniforms, 1 and 2, so putting on either of them would
    // show.
    SideSetupOf(1).uniformIndex = 0;
    // The uniform at position 2 is reported as 2 + 1 = 3. The one at position 1 still differs from
    // the home shade, but the flagged one decides the result.
    EXPECT_EQ(PickAwayUniform(count), 3);
    EXPECT_EQ(SideSetupOf(1).uniformIndex, 0);
    UniformCursorsClose();
}

}  // namespace
}  // namespace match
