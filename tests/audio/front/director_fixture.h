// What the audio director's tests share: the front end started on the file output with a set of the game's 168 cues
// whose every bank slot holds a small bank of sines, a registry block that declares the sound data's event classes
// and watched variables, the random streams in a state block group (the director draws from the scene stream), a
// system clock that the test moves by ticks, and a fresh sound-event channel.
#pragma once

#include "audio/front/cues.h"
#include "audio/front/registry.h"
#include "audio/front/sound_data.h"
#include "audio/front/sound_events.h"
#include "audio/front/sound_sets.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "core/system.h"
#include "front_fixture.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace audio::testing {

class Director : public FrontEnd {
protected:
    void SetUp() override
    {
        FrontEnd::SetUp();
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        group_ = core::CreateStateBlockGroup(core::kMatchGroup, 4,
                                             {"STATE", core::MemHeapId::State, core::SystemMemory{}, 64 << 10, 16});
        ASSERT_NE(group_, nullptr);
        core::OpenStateBlockGroup(*group_);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 7), nullptr);
        platform::FixMicroseconds(kStart);
        ASSERT_EQ(core::SysInit(), core::ErrorCode::Ok);
        Start();
        LoadCueSet();
        RegisterEventBlock();
        ASSERT_TRUE(SndEventChannelOpen());
    }
    void TearDown() override
    {
        SndEventChannelClose();
        if (SndSetLoaded())
            SndSetUnload();
        if (ShrIsRunning())
            (void)ShrUnregisterBlock(block_);
        SndSetDirectorHooks({});
        (void)SndSystemStop();
        (void)core::SysShutdown();
        platform::FixMicroseconds(std::nullopt);
        core::DestroyStateBlockGroup(*group_);
        core::DestroyStateBlockRegistry();
        FrontEnd::TearDown();
    }

    /// Moves the system clock on by whole ticks of 1/60 s.
    void Advance(uint32_t ticks)
    {
        ticks_ += ticks;
        // The clock counts whole milliseconds: round up, so that the tick has begun.
        const uint64_t milliseconds = (ticks_ * 1000 + core::kTicksPerSecond - 1) / core::kTicksPerSecond;
        platform::FixMicroseconds(kStart + milliseconds * 1000);
    }

    /// The cues that started since the last call, in cue order; each is then forgotten, so it may start again.
    static std::vector<int32_t> TakeCues()
    {
        std::vector<int32_t> cues;
        for (SndCue& row : SndSetCues()) {
            if (row.lastVoice != kSndNothingPlayed)
                cues.push_back(row.cue);
            row.lastVoice = kSndNothingPlayed;
        }
        return cues;
    }

    /// Shared objects of the event classes created so far.
    [[nodiscard]] static int32_t Created() { return created; }

private:
    void LoadCueSet()
    {
        std::vector<std::vector<uint8_t>> items = {{}};
        for (uint32_t slot = 0; slot < kSndSetBankSlots; ++slot) {
            int32_t patches = 0;
            for (const SndCue& cue : CueTable())
                if (cue.bankSlot == static_cast<int32_t>(slot))
                    patches = std::max(patches, cue.patch + 1);
            std::vector<double> hertz;
            for (int32_t p = 0; p < std::max(patches, 1); ++p)
                hertz.push_back(200.0 + 10.0 * p + slot);
            items.push_back(SineBankOf(hertz));
            loads_[slot] = SndLoadEntry{slot, slot + 1, SndLoadKind::Bank, 0, 0};
        }
        loads_[kSndSetBankSlots] = SndLoadEntry{};
        set_ = SndSetDesc{OpenItems(items), kSndSetBankSlots, kSndSetSongSlots, 0, CueTable(), loads_, {}};
        SndSetLoad(set_);
        SndCategoriesInit({});
        for (int category = 0; category < kSndCategoryCount; ++category)
            SndCategorySetLevel(category, 99);
        for (SndCue& row : SndSetCues())
            row.lastVoice = kSndNothingPlayed;
    }
    static std::vector<uint8_t> SineBankOf(const std::vector<double>& hertz)
    {
        std::vector<std::vector<RegionSpec>> patches;
        for (double hz : hertz) {
            RegionSpec region;
            region.tags = {{130, 1}, {132, 22050}, {133, 2205}, {160, 8, 1}};
            region.samples = SineBytes(hz, 22050, 2205, 8000);
            patches.push_back({region});
        }
        return BuildBank(patches);
    }
    void RegisterEventBlock()
    {
        constexpr uint16_t kBlockId = 2911;
        block_ = ShrBlock{};
        block_.blockId = kBlockId;
        for (auto [name, id] :
             {std::pair{"CrowdAmbient_Event", 29379}, {"Reaction_Event", 30532}, {"Pause_Event", 4918}})
            block_.classes.push_back(ShrEntry{nullptr, 0, name, static_cast<uint16_t>(id)});
        for (auto [name, id] : {std::pair{"Whistle_Volume", 18710},
                                {"Whistle_1and0_trigger", 30065},
                                {"Airhorn_Volume", 27748},
                                {"Airhorn_1and0_trigger", 18212}})
            block_.variables.push_back(ShrEntry{nullptr, 0, name, static_cast<uint16_t>(id)});
        ASSERT_EQ(ShrRegisterBlock(block_), kShrOk);
        created = 0;
        hooks_.assign(block_.classes.size(), ShrListener{});
        for (size_t i = 0; i < block_.classes.size(); ++i) {
            hooks_[i].onCreate = [](ShrObject*, const void*, void*) { ++created; };
            ShrHandle handle{&block_.classes[i], static_cast<int32_t>(block_.classes[i].stamp)};
            ASSERT_EQ(ShrAddClassHook(handle, hooks_[i]), kShrOk);
        }
    }

    static constexpr uint64_t kStart = 1000000000ull;
    static inline int32_t created = 0;
    core::StateBlockGroup* group_ = nullptr;
    uint64_t ticks_ = 0;
    std::array<SndLoadEntry, kSndSetBankSlots + 1> loads_{};
    SndSetDesc set_;
    ShrBlock block_;
    std::vector<ShrListener> hooks_;
};

}  // namespace audio::testing
