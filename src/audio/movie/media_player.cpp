/*
 * Plays one media file at a time through a platform graph, with a state that decides which
 * commands are accepted. MediaFilePlay loads a file and leaves it Ready, and MediaPlayerRun starts
 * it. Run, pause and stop change the state only after the graph has accepted them. MediaPlayerPoll
 * must be called regularly, because nothing else moves a running file to Finished.
 */
#include "audio/movie/media_player.h"

#include "platform/audio/media_graph.h"
#include "platform/paths.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

namespace audio {
namespace {

// A graph can exist while the state is None, for example after a file failed to load, so the state
// tells whether a file is open.
struct MediaPlayer {
    std::unique_ptr<platform::MediaGraph> graph;
    MediaState state = MediaState::None;
};
MediaPlayer player;

bool In(std::initializer_list<MediaState> states)
{
    return std::ranges::find(states, player.state) != states.end();
}

}  // namespace

bool MediaFilePlay(std::string_view file)
{
    // The old file is closed before the new name is checked, so a refused name also ends what was
    // playing.
    player.graph.reset();
    player.state = MediaState::None;
    if (!MediaPlayerCreateGraph())
        return false;
    if (file.empty() || file.size() > kMediaLongestName)
        return false;
    // A path of the game's (with its separators) or one of the host's own, as the user chose it.
    const std::optional<std::filesystem::path> found = platform::FindForReading(file);
    const std::string path = found ? found->string() : std::string(file);
    if (!player.graph->RenderFile(path))
        return false;
    player.state = MediaState::Ready;
    return true;
}

bool MediaPlayerRun()
{
    if (!MediaPlayerCanRun() || player.graph == nullptr || !player.graph->Run())
        return false;
    player.state = MediaState::Running;
    return true;
}

bool MediaPlayerPause()
{
    if (!MediaPlayerCanPause() || player.graph == nullptr || !player.graph->Pause())
        return false;
    player.state = MediaState::Paused;
    return true;
}

bool MediaPlayerStop()
{
    if (!MediaPlayerCanStop() || player.graph == nullptr || !player.graph->Stop())
        return false;
    // The graph stays in place, and from Ready MediaPlayerRun is allowed again.
    player.state = MediaState::Ready;
    return true;
}

bool MediaPlayerSetVolume(int32_t hundredthsOfDecibel)
{
    return player.state != MediaState::None && player.graph != nullptr && player.graph->SetVolume(hundredthsOfDecibel);
}

void MediaPlayerPoll()
{
    if (player.state == MediaState::Running && player.graph != nullptr && player.graph->Completed())
        player.state = MediaState::Finished;
}

void MediaPlayerClose()
{
    player.graph.reset();
    player.state = MediaState::None;
}

bool MediaPlayerCreateGraph()
{
    // An existing graph is kept, so a call while a file is open does not disturb it.
    if (player.graph == nullptr)
        player.graph = std::make_unique<platform::MediaGraph>();
    return player.graph != nullptr;
}

void MediaPlayerForget()
{
    // Our graph does not live on the display device, so a reset leaves it whole; it is released rather than left
    // playing with nothing to stop it.
    player.graph.reset();
    player.state = MediaState::None;
}

MediaState MediaPlayerState()
{
    return player.state;
}

bool MediaPlayerIsOpen()
{
    return player.state != MediaState::None;
}

bool MediaPlayerIsRunning()
{
    return player.state == MediaState::Running;
}

bool MediaPlayerIsPaused()
{
    return player.state == MediaState::Paused;
}

bool MediaPlayerCanRun()
{
    return In({MediaState::Ready, MediaState::Paused, MediaState::Finished});
}

bool MediaPlayerCanPause()
{
    // Pausing is also accepted before the first run and after the end; a file already paused is
    // refused.
    return In({MediaState::Ready, MediaState::Running, MediaState::Finished});
}

bool MediaPlayerCanStop()
{
    return In({MediaState::Paused, MediaState::Running, MediaState::Finished});
}

}  // namespace audio
