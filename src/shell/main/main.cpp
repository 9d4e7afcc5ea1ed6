// strandel: the game.

#include "shell/app/entry.h"

#include <string>

int main(int argc, char** argv)
{
    shell::ProgramOptions options;
    for (int i = 1; i < argc; ++i) {
        // The space goes in only once text exists, so arguments "a" and "b" become "a b" with no
        // leading space.
        if (!options.commandLine.empty())
            options.commandLine += ' ';
        options.commandLine += argv[i];
    }
    options.noPicture = options.commandLine.find("nopicture") != std::string::npos;
    return shell::RunProgram(options);
}
