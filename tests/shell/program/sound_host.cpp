// The sound output that every run of the program in this binary has: the host's disk output into a file that nobody
// hears. The sound library looks for its output once in a process, so a run that came first without one would leave
// every later run of the same process silent, and a test of the music would pass or fail by the tests before it.
// An output named by whoever runs the binary is kept, so that the same roads can be walked on a host with no sound
// at all (a driver that does not exist), where the game must go on silent.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class SoundHost final : public testing::Environment {
public:
    void SetUp() override
    {
        constexpr int kKeepTheCallers = 0;
        if (setenv("SDL_AUDIODRIVER", "disk", kKeepTheCallers) != 0 ||
            setenv("SDL_DISKAUDIOFILE", "/dev/null", kKeepTheCallers) != 0)
            FAIL() << "the program's sound output could not be chosen";
    }
};

[[maybe_unused]] testing::Environment* const soundHost = testing::AddGlobalTestEnvironment(new SoundHost);

}  // namespace
