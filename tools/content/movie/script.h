// The script language of movies, compiled to action code: statements are emitted as they are read, expressions
// are read into a small tree first, since the code pushes a call's arguments before what it calls. Function bodies
// are kept as a token position and compiled where their definition is emitted.
#pragma once

#include "content/movie/image_writer.h"
#include "content/movie/lexer.h"

#include <filesystem>
#include <vector>

namespace content::movie {

/// Reads statements from a shared token stream and writes their code into an image.
class ScriptCompiler {
public:
    ScriptCompiler(const std::vector<Token>& tokens, ImageWriter& out, const std::filesystem::path& file);

    /// Compiles one statement at `position`, which is moved past it.
    void Statement(size_t& position);
    /// Ends a block of code.
    void EndBlock();

private:
    struct Impl;
    const std::vector<Token>& tokens_;
    ImageWriter& out_;
    std::filesystem::path file_;
};

}  // namespace content::movie
