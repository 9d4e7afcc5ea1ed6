// A career that `strandel-sim` played and saved, loaded into the benchmark's process as the game loads it: the
// engine, the state blocks with the league's random streams, the front end's databases, and the save manager over
// the career's folder, whose load runs to its end.
#pragma once

#include <filesystem>
#include <string>

namespace bench {

/// Loads the career saved under `folder`/Saved; false with `error` telling which step failed.
[[nodiscard]] bool LoadSavedCareer(const std::filesystem::path& folder, std::string& error);
/// Closes what the load opened.
void CloseSavedCareer();

}  // namespace bench
