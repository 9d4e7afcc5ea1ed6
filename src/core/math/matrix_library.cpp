/*
 * Picks one build of the matrix library by processor features, loads it, and keeps it beside a
 * table of its function pointers in one file-wide record, `bound`. Loading goes from file name to
 * shared library to a table bound by name, and the record changes only when every step has worked.
 * Vek hands out that table, so a load has to succeed before it is called.
 */
#include "core/math/matrix_library.h"

#include "core/last_error.h"
#include "platform/shared_library.h"

namespace core {
namespace {

struct {
    std::optional<platform::SharedLibrary> library;
    vektal::Exports exports;
} bound;

}  // namespace

std::string MatrixLibraryFile(const platform::CpuFeatures& features, MatrixBuild build)
{
    // Tested from SSE2 down, so the first hit wins: a processor with SSE but not SSE2 gets
    // VektalSSE.so, or VektalSSEd.so when checked.
    const std::string set = features.sse2 ? "SSE2" : features.sse ? "SSE" : features.threeDNow ? "3DNOW" : "FPU";
    return "Vektal" + set + (build == MatrixBuild::Checked ? "d" : "") + ".so";
}

std::optional<std::string> BindMatrixExports(const platform::SharedLibrary& library, vektal::Exports& exports)
{
    vektal::Exports found;
    const char* missing = nullptr;
    const auto bind = [&]<typename Function>(Function& pointer, const char* name) {
        pointer = reinterpret_cast<Function>(library.Find(name));
        missing = pointer || missing ? missing : name;
    };
#define BIND(result, name, parameters) bind(found.name, #name);
    VEKTAL_EXPORTS(BIND)
#undef BIND
    if (missing)
        return missing;
    exports = found;
    return std::nullopt;
}

std::optional<std::string> LoadMatrixLibrary(MatrixBuild build, const std::string& folder)
{
    return BindMatrixLibrary(folder + "/" + MatrixLibraryFile(platform::CpuidProbe(), build));
}

std::optional<std::string> BindMatrixLibrary(const std::string& path)
{
    if (bound.library)
        return std::nullopt;
    std::string reason;
    std::optional<platform::SharedLibrary> library = platform::SharedLibrary::Load(path, reason);
    if (!library)
        return "The matrix library " + path + " cannot be loaded: " + reason;

    vektal::Exports exports;
    if (std::optional<std::string> missing = BindMatrixExports(*library, exports))
        return "The matrix library " + path + " lacks " + *missing;

    bound.library = std::move(library);
    bound.exports = exports;
    return std::nullopt;
}

void UnloadMatrixLibrary()
{
    // The table keeps its old pointers; the test of `library` in Vek is what bars access to them.
    bound.library.reset();
}

const vektal::Exports& Vek()
{
    if (!bound.library)
        Panic("the matrix library was used while it was not loaded");
    return bound.exports;
}

}  // namespace core
