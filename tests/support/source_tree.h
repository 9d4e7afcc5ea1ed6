// For tests that read the project's own sources and content.
#pragma once

#include <filesystem>

namespace test {

/// The root of the checkout that the tests were built from.
std::filesystem::path SourceTree();

}  // namespace test
