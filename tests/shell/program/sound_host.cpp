// The sound output that every run of the program in this binary has: the host's disk output into a file that nobody
// hears. The sound library looks for its output once in a process, so a run that came first without one would leave
// every later run of the same process silent, and a test of the music would pass or fail by the tests before it.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class SoundHost final : public testing::Environment {
public:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    }
};

[[maybe_unused]] testing::Environment* const soundHost = testing::AddGlobalTestEnvironment(new SoundHost);

}  // namespace
