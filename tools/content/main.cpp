// strandel-content: compiles the text under content/ into the data files that the game reads.

#include "content/anim/clips.h"
#include "content/clips/clips.h"
#include "content/common/job.h"
#include "content/figures/figures.h"
#include "content/font/font.h"
#include "content/font/lettering.h"
#include "content/league/compile.h"
#include "content/loading/loading.h"
#include "content/model/model.h"
#include "content/movie/movie.h"
#include "content/music/music.h"
#include "content/news/news.h"
#include "content/office/office.h"
#include "content/pack/pack.h"
#include "content/pictures/pictures.h"
#include "content/playbooks/books.h"
#include "content/saves/saves.h"
#include "content/sound/sound_data.h"
#include "content/stadium/skies.h"
#include "content/talk/commentary.h"
#include "content/voice/voice.h"

#include <CLI/CLI.hpp>

#include <initializer_list>
#include <iostream>

namespace {

// One subcommand of the tool. The loop in main turns each entry of kKinds into a command, so a new
// kind of content needs an entry there and no change to main.
struct Kind {
    // Typed on the command line to pick the kind, so it must differ from the names of the other
    // entries.
    const char* name;
    const char* description;
    // Does the whole work for its kind. It returns nothing, so a failure reaches main only as an
    // exception.
    void (*compile)(const content::Job&);
};

/// The build runs each kind that a CMakeLists.txt names with strandel_content().
const std::initializer_list<Kind> kKinds = {
    {"packs", "Packed resource files and quick-load packs from content/packs/", content::CompilePacks},
    {"databases", "The tables, the texts and the starter league, as database images",
     content::league::CompileDatabases},
    {"news", "Story definitions, story texts and mail templates from content/news/", content::news::CompileNews},
    {"clips", "The intro and the career milestones' clips from content/clips/, encoded as MAD streams",
     content::CompileClips},
    {"movies", "The menu movies from content/movies/, as resource files of image and header", content::CompileMovies},
    {"fonts", "Bitmap fonts rasterised from the faces that content/fonts/ names, as one resource file",
     content::CompileFonts},
    {"lettering", "The letterings drawn onto models, from content/lettering/, as \"lettering.dat\"",
     content::CompileLettering},
    {"anims", "The people's clips from content/anims/ and the figure skeleton, as \"animdata.dat\"",
     content::CompileAnims},
    {"models", "Model images from the descriptions in content/models/, as one resource file", content::CompileModels},
    {"figures",
     "The skivor figures' body, head and part models on the figure skeleton, as \"skivores.dat\" and the part files",
     content::CompileFigures},
    {"office", "The office rooms and their objects from content/office/, as \"envobjs.dat\" and \"dynobjs.dat\"",
     content::CompileOffice},
    {"saves", "The texts of the save and load prompts from content/saves/, as \"mcdata.dat\"",
     content::CompileSaveMessages},
    {"loading", "The loading screens' pictures drawn from content/loading/, as \"loaddata.dat\"",
     content::CompileLoadingPictures},
    {"playbooks", "The starter playbooks and the play-call scripts from content/playbooks/, as \"gamedata.dat\"",
     content::playbooks::CompilePlaybooks},
    {"music", "The music of the menus, the office, the draft and the stadium from content/music/, as \"bgm.dat\"",
     content::CompileMusic},
    {"voice", "The spoken commands of play calling from content/voice/, as the recogniser's \"VOICEREC.DAT\"",
     content::CompileVoiceCommands},
    {"pictures", "The menus' picture libraries and the teams' pictures, as \"ui_all.dat\" and the three team files",
     content::CompileMenuPictures},
    {"commentary", "The commentary's phrase banks from content/commentary/, spoken into \"speech.dat\"",
     content::CompileCommentary},
    {"sounds", "The synthesised sounds, the registry block and the crowd's programs, as \"sounddat.dat\"",
     content::CompileSounds},
    {"stadiums", "The stadium data from content/stadiums/: the sky domes over the fields, as \"stadata.dat\"",
     content::CompileStadiumData},
};

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app("Compiles Strandel's content into the game's data files.");
    // Exactly one kind is compiled per run; a call that names none ends as a parse error.
    app.require_subcommand(1);

    // Shared by all subcommands, which works because a run picks just one of them. It stands
    // outside the loop since the options and callbacks keep references to it until parsing is
    // over.
    content::Job job;
    for (const Kind& kind : kKinds) {
        CLI::App* command = app.add_subcommand(kind.name, kind.description);
        // The source folder must exist already, or parsing fails before any compiling starts; the
        // output folder only has to be named.
        command->add_option("--source", job.source, "The content folder")->required()->check(CLI::ExistingDirectory);
        command->add_option("--out", job.out, "The folder to write to")->required();
        // Runs inside app.parse, once the chosen command's options have filled job. Capturing kind
        // by reference is valid after the loop because it refers to an element of the static
        // kKinds list and not to a copy.
        command->callback([&job, &kind] { kind.compile(job); });
    }

    try {
        // Parsing also does the compiling, through the callback, so the handlers below cover both.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // ParseError derives from std::exception, so its handler has to come first. A request for
        // help arrives here too: exit prints the text and returns 0 for it, and a nonzero code for
        // a bad command line.
        return app.exit(error);
    } catch (const std::exception& error) {
        // Errors thrown by a compile function end here: the message goes to the error stream, and
        // the status of 1 tells the calling build that the step failed.
        std::cerr << "strandel-content: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
