// A world with the officials, their command table and the ball, for tests that run the officials' commands.
#pragma once

#include "match/assign/commands/command_tables.h"
#include "match/people/officials.h"
#include "match/world/ball/ball.h"
#include "pending/match_people.h"

#include "../world_fixture.h"

namespace match {

class OfficialsFixture : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        pending::FiguresReset();
        AssignTablesCreate(kAssignKindCount);
        AssignInstallRefereeTable(AssignKind::Referee);
        ASSERT_TRUE(RegisterReferees(kRefereeCount));
        ASSERT_TRUE(BallArrayRegister(kBallCount));
        BallModuleStart();
    }
    void TearDown() override
    {
        ForgetReferees();
        AssignTablesDestroy();
        WorldFixture::TearDown();
    }
};

}  // namespace match
