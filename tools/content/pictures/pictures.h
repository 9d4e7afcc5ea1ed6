// The menus' picture files, drawn from content/pictures/menus.toml and the team colours of content/league/teams.toml:
// "ui_all.dat", whose items are libraries of pictures (each a resource file of texture images), and the three team
// files "ui_sliv.dat", "ui_tmlo.dat" and "ui_hlmt.dat", whose item n is the picture of the team with id n.
#pragma once

#include "content/common/job.h"
#include "content/common/texture_image.h"

#include <filesystem>
#include <string>
#include <vector>

namespace content {

void CompileMenuPictures(const Job& job);

/// One file that the pictures kind writes: its name and bytes.
struct PictureFile {
    std::string name;
    std::vector<std::byte> bytes;
};

/// Builds the four files from a content folder, without writing them.
[[nodiscard]] std::vector<PictureFile> BuildMenuPictures(const std::filesystem::path& source);

}  // namespace content
