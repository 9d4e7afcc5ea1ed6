// The kicking game's clips as the kick step reads them: every kick variant that the kick's kind can ask for is in the
// bank for a real kick and a fake, a real kick has the foot's contact (the act-now event) before its end and a fake
// has none, and the holder, the kicker's set and the returner's wave are there for the link bytes that start them.
#include "content/anim/clip_template.h"
#include "match/engine/kicking/kick_launch.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace anim {
namespace {

const content::ClipVariant* Find(const content::ClipDef& clip, std::array<uint8_t, 3> links)
{
    for (const content::ClipVariant& v : clip.variants) {
        const auto& a = v.data.attributes;
        bool fits = true;
        for (size_t i = 0; i < links.size(); ++i)
            fits = fits && (a[i] == kClipAnyAttribute || links[i] == kClipAnyAttribute || a[i] == links[i]);
        if (fits)
            return &v;
    }
    return nullptr;
}

bool HasEvent(const content::ClipVariant& v, uint16_t code)
{
    return std::ranges::any_of(v.events, [&](const content::ClipEvent& e) { return e.code == code; });
}

TEST(KickClipsTest, EveryKickKindHasItsRunUpWithTheFootsContactAndAFakeWithout)
{
    const content::ClipBook book = content::BuildMatchClips();
    const content::ClipDef* kick = book.Find(content::ClipSet::Players, 39);
    ASSERT_NE(kick, nullptr);
    for (int32_t kind = 1; kind <= 6; ++kind) {
        const uint8_t variant = match::kKickRoleTable[static_cast<size_t>(kind)];
        const content::ClipVariant* real = Find(*kick, {variant, 2, kClipAnyAttribute});
        const content::ClipVariant* fake = Find(*kick, {variant, 1, kClipAnyAttribute});
        ASSERT_NE(real, nullptr) << "kind " << kind;
        ASSERT_NE(fake, nullptr) << "kind " << kind;
        EXPECT_TRUE(HasEvent(*real, content::kClipActNow)) << "kind " << kind;
        EXPECT_FALSE(HasEvent(*fake, content::kClipActNow)) << "kind " << kind;
        EXPECT_TRUE(HasEvent(*real, content::kClipEnd)) << "kind " << kind;
        EXPECT_FALSE(real->loop);
        const auto contact = std::ranges::find(real->events, content::kClipActNow, &content::ClipEvent::code);
        EXPECT_LT(contact->key, real->keys - 1) << "the foot meets the ball before the follow-through ends";
    }
}

TEST(KickClipsTest, TheSetTheWaveAndTheHolderAnswerTheLinksThatStartThem)
{
    const content::ClipBook book = content::BuildMatchClips();
    const content::ClipDef* set = book.Find(content::ClipSet::Players, 26);
    const content::ClipDef* holder = book.Find(content::ClipSet::Players, 41);
    ASSERT_NE(set, nullptr);
    ASSERT_NE(holder, nullptr);
    for (const uint8_t pose : {1, 2, 4})
        EXPECT_NE(Find(*set, {2, pose, kClipAnyAttribute}), nullptr) << "set pose " << +pose;
    for (const uint8_t gesture : {1, 3})
        EXPECT_NE(Find(*set, {gesture, kClipAnyAttribute, kClipAnyAttribute}), nullptr) << +gesture;
    EXPECT_NE(Find(*set, {4, 4, kClipAnyAttribute}), nullptr) << "the fair-catch wave";
    for (const uint8_t side : {1, 2}) {
        EXPECT_NE(Find(*holder, {2, side, 1}), nullptr);
        EXPECT_NE(Find(*holder, {1, side, 1}), nullptr);
        const content::ClipVariant* takes = Find(*holder, {2, side, 2});
        ASSERT_NE(takes, nullptr);
        EXPECT_TRUE(HasEvent(*takes, content::kClipActNow));
    }
}

}  // namespace
}  // namespace anim
