// The sound library as the fuzz targets use it: started once for the process, mixing into a file, so that a target
// spends its time on the bytes it is given.
#pragma once

#include "audio/library.h"

#include <cstdlib>
#include <filesystem>

namespace audio::fuzz {

/// Starts the library on its first call; a library that cannot start ends the run, since no input could be tried.
inline void StartOnce()
{
    static const bool started = [] {
        SndSetOutputKind(SndOutputKind::File, (std::filesystem::temp_directory_path() / "strandel-fuzz.wav").string());
        return SndLibStart(0) == 0;
    }();
    if (!started)
        std::abort();
}

}  // namespace audio::fuzz
