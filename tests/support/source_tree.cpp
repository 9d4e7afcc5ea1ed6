/*
 * Hands out the source directory that the build compiled in.
 */
#include "support/source_tree.h"

namespace test {

std::filesystem::path SourceTree()
{
    return STRANDEL_SOURCE_DIR;
}

}  // namespace test
