// What the animation tests share: the animation system started as the game starts it, and banks written in the
// stored layout.
#pragma once

#include "anim/bank_table.h"
#include "anim/layers.h"
#include "anim/ramp.h"
#include "anim/script.h"
#include "content/anim/bank_writer.h"

#include "core/math/angle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace anim::testing {

inline constexpr uint16_t kTestSet = 1;

class AnimFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)core::AngleMathInit();
        (void)AnimSystemStart(BankFormat::Plain);
        ASSERT_EQ(RampKindsInit(kBuiltInRampKinds), core::ErrorCode::Ok);
        BankTableConfig config;
        config.bankSlots = 8;
        config.fixedSlots = 1;
        config.dynamicSlots = 8;
        config.fixed = {{4096}};
        ASSERT_EQ(AnimBankTableInit(config), core::ErrorCode::Ok);
        ASSERT_EQ(AnimEntryCacheInit(4), core::ErrorCode::Ok);
        ASSERT_EQ(AnimEntryCacheSize(kTestSet, 64, 8), core::ErrorCode::Ok);
        AnimHandlersInit(4);
    }

    void TearDown() override
    {
        AnimHandlersFree();
        AnimEntryCacheFree();
        AnimBankTableShutdown();
        RampKindsFree();
        (void)AnimSystemStop();
    }

    /// A plain script over keys first..first + count - 1.
    static content::ScriptDesc Keys(uint16_t first, uint16_t count, uint8_t period = 16, bool loop = false)
    {
        content::ScriptDesc script;
        script.periodSixteenths = period;
        for (uint16_t i = 0; i < count; ++i)
            script.words.push_back(static_cast<uint16_t>(first + i));
        script.words.push_back(loop ? kWordRestart : kWordEnd);
        return script;
    }

    /// Key frames that differ only in the first angle of bone 1.
    static std::vector<content::KeyFrameDesc> Frames(uint16_t count, uint16_t bones = 2)
    {
        std::vector<content::KeyFrameDesc> frames(count);
        for (uint16_t i = 0; i < count; ++i) {
            frames[i].rotations.assign(bones * 3u, 0);
            frames[i].rotations[3] = static_cast<int16_t>(100 * i);
        }
        return frames;
    }

    /// Registers the bank; its slot.
    static uint32_t Register(const content::BankDesc& bank)
    {
        const std::vector<std::byte> image = content::WriteBankImage(bank);
        EXPECT_EQ(AnimBankRegister(image, nullptr), core::ErrorCode::Ok);
        return AnimBankFind(bank.setKey, bank.bankNumber);
    }
};

}  // namespace anim::testing
