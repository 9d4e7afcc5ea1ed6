/*
 * Reads and lists input files and writes output files, turning each failure it tests for into an
 * Error that begins with the path.
 */
#include "content/common/job.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace content {

namespace fs = std::filesystem;

Error::Error(const fs::path& file, std::string_view what) : runtime_error(file.string() + ": " + std::string(what)) {}

Error::Error(const fs::path& file, size_t line, std::string_view what)
    : Error(file.string() + ":" + std::to_string(line), what)
{}

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw Error(file, "cannot be read");
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<fs::path> FilesBelow(const fs::path& folder, std::string_view extension)
{
    if (!fs::is_directory(folder))
        throw Error(folder, "is not a folder");
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            files.push_back(entry.path());
    std::ranges::sort(files);
    return files;
}

void WriteOutput(const Job& job, const fs::path& name, std::span<const uint8_t> bytes)
{
    const fs::path target = job.out / name;
    // The partial file lies in the target's own folder, so the rename below stays inside one file
    // system.
    const fs::path partial = target.string() + ".partial";
    fs::create_directories(target.parent_path());
    std::ofstream out(partial, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the test after it also catches a failure that shows
    // only then, such as a full disk. The old target stays untouched until the rename.
    out.close();
    if (!out)
        throw Error(target, "cannot be written");
    fs::rename(partial, target);
}

}  // namespace content
