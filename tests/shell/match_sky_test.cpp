// The sky kind of the match's stadium on the starter league: a domed stadium plays under its roof, an open one in
// the wide open country under that country's sky, the others under the open sky, and a game row that names no
// stadium, or none at all, gives the open sky.
#include "render/lighting/sky_lights.h"

#include "franchise/data/db.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using namespace tdb::literals;
using franchise::DbExec;
using franchise::DbResult;

class MatchSky : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(DbExec("delete from GINF"_q), DbResult::Ok);
    }
    static int32_t StadiumNamed(const char* name)
    {
        int32_t stadium = -1;
        std::string found;
        tdb::DbScan named("select SGID into ?, SNAM into ? from STAD"_q, &stadium, &found);
        while (named.Next())
            if (found == name)
                return stadium;
        return -1;
    }
    static void PlayAt(int32_t stadium)
    {
        ASSERT_EQ(DbExec("delete from GINF"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into GINF set SGID = ?"_q, stadium), DbResult::Ok);
    }
};

TEST_F(MatchSky, TheSkyKindIsTheMatchStadiumsOwn)
{
    EXPECT_EQ(render::SkyKindOfMatchStadium(), render::SkyKind::Open) << "no game row";
    struct Case {
        const char* stadium;
        render::SkyKind kind;
    };
    for (const Case c :
         {Case{"Lakefront Dome", render::SkyKind::Roofed}, Case{"Solstice Stadium", render::SkyKind::Bowl},
          Case{"Harborlight Field", render::SkyKind::Open}}) {
        const int32_t stadium = StadiumNamed(c.stadium);
        ASSERT_GE(stadium, 0) << c.stadium;
        PlayAt(stadium);
        EXPECT_EQ(render::SkyKindOfMatchStadium(), c.kind) << c.stadium;
    }
    constexpr int32_t kNoStadium = 127;
    PlayAt(kNoStadium);
    EXPECT_EQ(render::SkyKindOfMatchStadium(), render::SkyKind::Open) << "no stadium";
}

}  // namespace
