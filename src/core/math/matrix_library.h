// Loads the build of the matrix library that suits the processor, and binds its exports by name.
#pragma once

#include "platform/processor.h"
#include "platform/shared_library.h"
#include "vektal/vektal.h"

#include <optional>
#include <string>

namespace vektal {

struct Exports {
#define VEKTAL_POINTER(result, name, parameters) result(*name) parameters = nullptr;
    VEKTAL_EXPORTS(VEKTAL_POINTER)
#undef VEKTAL_POINTER
};

}  // namespace vektal

namespace core {

enum class MatrixBuild { Release, Checked };

/// The build for a processor: the widest instruction set it has, in release or checked form.
[[nodiscard]] std::string MatrixLibraryFile(const platform::CpuFeatures& features, MatrixBuild build);

/// Fills the table from a loaded build; the name of the first export it lacks, with the table left as it was.
[[nodiscard]] std::optional<std::string> BindMatrixExports(const platform::SharedLibrary& library,
                                                           vektal::Exports& exports);

/// These two return what went wrong, with the file's name, or nothing once every export is bound. While a library is
/// bound they keep it. Paths are the host's.
[[nodiscard]] std::optional<std::string> LoadMatrixLibrary(MatrixBuild build, const std::string& folder);
[[nodiscard]] std::optional<std::string> BindMatrixLibrary(const std::string& path);

void UnloadMatrixLibrary();

/// The bound exports. Asking for them while no library is bound ends the program.
[[nodiscard]] const vektal::Exports& Vek();

}  // namespace core
