// The route tables of "gamedata.dat" from content/playbooks/routes.txt: the option routes among which a receiver
// chooses by his read of the defence before the snap, and the custom hot routes. Each route is an entry and option of
// the designer's menus for a receiver at a spot, or its commands written out; each table is built into a database of
// its own, as the match loads it.
#pragma once

#include "content/database/schema.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace content::playbooks {

/// A built route table: its database image and the item of "gamedata.dat" that holds it.
struct BuiltRouteTable {
    int32_t item = 0;
    std::vector<uint8_t> image;
    std::filesystem::path file;
};

/// Reads the tables and builds their databases; throws content::Error naming the file and line of the fault.
[[nodiscard]] std::vector<BuiltRouteTable> BuildRouteTables(const Schema& schema, const std::filesystem::path& file);

}  // namespace content::playbooks
