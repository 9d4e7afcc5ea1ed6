// The host's player of the user's own sound files: a graph is made, a file is rendered into it (decoded whole, at
// the output's rate), and the graph runs, pauses and stops on a sound device of its own. The file kinds it renders
// are those the host's decoders take: RIFF WAVE files of PCM samples, and MPEG audio (the ".mp3" files).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class MediaGraph {
public:
    MediaGraph();
    ~MediaGraph();
    MediaGraph(const MediaGraph&) = delete;
    MediaGraph& operator=(const MediaGraph&) = delete;

    /// Decodes the file into the graph, stopped at its start; false when it cannot be read or decoded.
    [[nodiscard]] bool RenderFile(const std::string& path);
    /// Plays on from where the graph stands; false without a rendered file or a sound device.
    [[nodiscard]] bool Run();
    [[nodiscard]] bool Pause();
    /// Stops where it stands: a graph that runs again goes on from there, and one that reached the end stays there.
    [[nodiscard]] bool Stop();
    /// Hundredths of a decibel, from -10000 (silent) to 0 (full).
    [[nodiscard]] bool SetVolume(int32_t hundredthsOfDecibel);
    /// Whether playback has reached the end of the file.
    [[nodiscard]] bool Completed() const;
    /// The frames played so far.
    [[nodiscard]] uint64_t Position() const;
    /// The host's words for the last failure.
    [[nodiscard]] std::string LastError() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace platform
