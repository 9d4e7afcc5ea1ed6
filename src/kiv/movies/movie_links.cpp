/*
 * Connects a decoded movie to the movies it imports from and starts its run-once scripts.
 * LinkImports needs importSources filled in step with imports; it rewrites the imported slots of
 * the character table first and then the fonts and morph shapes that point into that table. An id
 * in exports or initActions turns negative just before its script starts, so character lookups
 * strip the sign, while the search for an init action compares the stored id and passes over those
 * already started.
 */
#include "kiv/movies/movie_links.h"

#include "kiv/actions/interpreter.h"
#include "kiv/display/cih.h"
#include "kiv/display/movie_image.h"
#include "kiv/movies/movie_definition.h"

namespace kiv {

namespace {

// Matched anywhere in an export name, not only at its start.
constexpr std::string_view kClassMarker = "__Packages.";
constexpr uint32_t kFontKind = 3;
constexpr uint32_t kImageKind = 7;
constexpr uint32_t kMorphShapeKind = 8;

// Null both for an index past the table and for an empty slot, so callers cannot tell the two
// apart.
const KivCharacter* CharacterAt(const KivMovieDefinition& movie, uint32_t index)
{
    return index < movie.characters.size() ? movie.characters[index] : nullptr;
}

// Runs a block with the clip as its target and the program of the movie at the clip's root.
// Without a clip the target is the undefined value and the program is null. The token from
// ProtectedEnter has to go back to ProtectedExit after the run.
void RunBlock(const KivActionBlock& block, KivCIH* clip)
{
    KivActionInterpreter& interpreter = KivInterpreter();
    KivCIH* root = clip ? clip->Root() : nullptr;
    KivActionProgram* movie =
        root && root->KivCIHGetCharacterData() ? root->KivCIHGetCharacterData()->Program() : nullptr;
    const int32_t token = interpreter.ProtectedEnter();
    interpreter.Run(block, clip ? static_cast<KivValue*>(clip) : KivUndefinedValue(), kOpenRun, movie);
    interpreter.ProtectedExit(token);
}

KivInitAction* FindInitAction(KivMovieDefinition& movie, int32_t id)
{
    for (KivInitAction& action : movie.initActions) {
        if (action.kind == kInitActionSprite && action.id == id)
            return &action;
    }
    return nullptr;
}

}  // namespace

// The first export with the name wins. Its id may already be negated by RunClassInitialisers, so
// -5 and 5 both lead to slot 5.
const KivCharacter* FindExportedCharacter(const KivMovieDefinition& movie, const QvStringC& name)
{
    for (const KivExport& entry : movie.exports) {
        if (entry.name.Equal(name)) {
            const int32_t id = entry.id < 0 ? -entry.id : entry.id;
            return CharacterAt(movie, static_cast<uint32_t>(id));
        }
    }
    return nullptr;
}

// Gives -1 when the index is outside either table, when the source is not linked, or when the
// source does not export the symbol.
int32_t ImportSourceId(const KivMovieDefinition& movie, uint32_t importIndex)
{
    if (importIndex >= movie.imports.size() || importIndex >= movie.importSources.size())
        return -1;
    const KivMovieDefinition* source = movie.importSources[importIndex];
    if (!source)
        return -1;
    for (const KivExport& entry : source->exports) {
        if (entry.name.Equal(movie.imports[importIndex].symbol))
            return entry.id < 0 ? -entry.id : entry.id;
    }
    return -1;
}

int32_t FindCharacterIndex(const KivMovieDefinition& movie, const KivCharacter* character)
{
    for (size_t i = 0; i < movie.characters.size(); ++i) {
        // Empty slots hold null, so a null character must not match one; it yields -1.
        if (movie.characters[i] == character && character)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t FindImportIndex(const KivMovieDefinition& movie, uint32_t characterIndex)
{
    for (size_t i = 0; i < movie.imports.size(); ++i) {
        if (movie.imports[i].characterIndex == characterIndex)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void LinkImports(KivMovieDefinition& movie, KivHostObject hostMovie)
{
    // Starting from one empty link per display character leaves no link behind from an earlier
    // linking.
    if (movie.displayImage)
        movie.displayImage->importLinks.assign(movie.displayImage->characters.size(), {});
    for (size_t i = 0; i < movie.imports.size(); ++i) {
        const KivImport& import = movie.imports[i];
        const KivMovieDefinition* source = i < movie.importSources.size() ? movie.importSources[i] : nullptr;
        // An unresolved import clears its slot instead of keeping an old pointer.
        if (import.characterIndex < movie.characters.size())
            movie.characters[import.characterIndex] = source ? FindExportedCharacter(*source, import.symbol) : nullptr;
        // The display places an imported character from its source movie's own image.
        const int32_t sourceId = ImportSourceId(movie, static_cast<uint32_t>(i));
        if (movie.displayImage && source && source->displayImage && sourceId >= 0 &&
            import.characterIndex < movie.displayImage->importLinks.size())
            movie.displayImage->importLinks[import.characterIndex] = {source->displayImage.get(),
                                                                      static_cast<uint32_t>(sourceId)};
    }
    // This has to follow the import loop, because a link index may name an imported slot. If a
    // font lists glyph 12 and 12 is an import, slot 12 now holds the source movie's character and
    // the font picks that up. Only the movie's own characters are visited; imported ones belong to
    // their source.
    for (const std::unique_ptr<KivCharacter>& own : movie.ownCharacters) {
        KivCharacter& character = *own;
        if (character.kind == kFontKind || character.kind == kMorphShapeKind) {
            character.links.clear();
            for (uint32_t index : character.linkIndices)
                character.links.push_back(CharacterAt(movie, index));
        } else if (character.kind == kImageKind && KivHost().bindImage) {
            KivHost().bindImage(hostMovie, character.index, character.hostImage);
        }
    }
}

void RunClassInitialisers(KivMovieDefinition& movie, KivCIH* clip)
{
    // The negative id serves as a stop mark. With exports a:3, __Packages.X:5 and __Packages.Y:6,
    // the first call skips a, then runs 5 and 6; a second call skips a again and stops at -5. A
    // call made from inside X's script also stops there, and the outer loop goes on to Y.
    for (KivExport& entry : movie.exports) {
        if (entry.id < 0)
            break;
        if (entry.name.View().find(kClassMarker) == std::string_view::npos)
            continue;
        const int32_t id = entry.id;
        // Negated before the block runs, so that a script which comes back here does not start its
        // own initialiser again.
        entry.id = -id;
        // The initialiser's own init-clip record is done too, so that reaching it in a frame runs nothing again.
        if (KivInitAction* action = FindInitAction(movie, id)) {
            action->id = -id;
            RunBlock(action->block, clip);
        }
    }
}

// Does nothing, not even the class initialisers, unless an init action with this id is still to
// run.
void RunInitActions(KivMovieDefinition& movie, KivCIH* clip, int32_t id)
{
    if (!FindInitAction(movie, id))
        return;
    RunClassInitialisers(movie, clip);
    // The second search is needed because the class initialisers may just have run this very
    // action. If id 5 belongs to a __Packages. export, its record now holds -5 and nothing is
    // found.
    if (KivInitAction* action = FindInitAction(movie, id)) {
        action->id = -id;
        RunBlock(action->block, clip);
    }
}

}  // namespace kiv
