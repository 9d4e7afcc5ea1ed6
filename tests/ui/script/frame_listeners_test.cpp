// Frame listeners: who is updated, in which order, and what leaving the list during a walk does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/script/frame_listeners.h"

namespace {

// Shared by every Counter and alive for the whole run, so a test that reads it clears it before
// its walk.
std::vector<int> updates;

// A Counter joins the list as it is constructed and leaves as it is destroyed: the tests see the
// list's count follow its lifetime without calling Add or Remove.
class Counter final : public ui::UiFrameListener {
public:
    explicit Counter(int id, bool wants = true) : id_(id), wants_(wants) {}
    bool WantsUpdate() override { return wants_; }
    void Update() override
    {
        // The id goes in before the callback runs, so the vector keeps the order of the calls even
        // where a callback takes a listener out.
        updates.push_back(id_);
        if (onUpdate)
            onUpdate();
    }
    std::function<void()> onUpdate;

private:
    int id_;
    bool wants_;
};

TEST(FrameListeners, UpdatesGoInJoiningOrderToThoseThatWantThem)
{
    updates.clear();
    Counter first(1);
    Counter idle(2, false);
    Counter third(3);
    ui::UiFrameListenerList::UpdateAll();
    EXPECT_EQ(updates, (std::vector<int>{1, 3}));
}

TEST(FrameListeners, AListenerThatLeavesDuringTheWalkIsNeverTouchedAgain)
{
    updates.clear();
    // The pointer named second is made first, so the joining order is 2, 1, 3.
    auto second = std::make_unique<Counter>(2);
    Counter first(1);
    // The first to be updated destroys one that comes later in the list.
    auto later = std::make_unique<Counter>(3);
    // Counter 3 goes while 1 is being updated. The walk has not reached it yet, so 3 never appears
    // and the result is 2, 1.
    first.onUpdate = [&] { later.reset(); };
    ui::UiFrameListenerList::UpdateAll();
    EXPECT_EQ(updates, (std::vector<int>{2, 1}));
    EXPECT_EQ(ui::UiFrameListenerList::Count(), 2u);
    // One that destroys itself.
    second->onUpdate = [&] { second.reset(); };
    updates.clear();
    ui::UiFrameListenerList::UpdateAll();
    EXPECT_EQ(updates, (std::vector<int>{2, 1}));
    EXPECT_EQ(ui::UiFrameListenerList::Count(), 1u);
}

TEST(FrameListeners, TheListHoldsSixteenAndTwiceJoinedLeavesWhole)
{
    std::vector<std::unique_ptr<Counter>> many;
    // Seventeen is one more than the list holds. The last Counter is constructed all the same and
    // merely stays out of the list.
    for (int i = 0; i < 17; ++i)
        many.push_back(std::make_unique<Counter>(i));
    EXPECT_EQ(ui::UiFrameListenerList::Count(), ui::UiFrameListenerList::kCapacity);
    EXPECT_FALSE(many.back()->Listening()) << "a seventeenth is left out";
    many.clear();
    EXPECT_EQ(ui::UiFrameListenerList::Count(), 0u);
    Counter twice(1);
    // The constructor has already joined it once. Add does not refuse a duplicate, so one listener
    // holds two entries and the count is 2.
    EXPECT_TRUE(ui::UiFrameListenerList::Add(&twice));
    EXPECT_EQ(ui::UiFrameListenerList::Count(), 2u);
    ui::UiFrameListenerList::Remove(&twice);
    EXPECT_EQ(ui::UiFrameListenerList::Count(), 0u) << "removal takes every entry";
}

TEST(FrameListeners, AMovieTargetKeepsSixtyThreeCharactersOfItsPath)
{
    // Seventy characters against a limit of 63: the last seven are dropped and the call still
    // succeeds.
    const std::string path(70, 'p');
    const ui::UiMovieTarget target(path);
    EXPECT_EQ(std::string(target.Path()), path.substr(0, 63));
    EXPECT_FALSE(target.Call("Anything")) << "no runtime, no call";
}

}  // namespace
