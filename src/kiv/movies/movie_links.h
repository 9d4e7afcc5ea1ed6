// Links between loaded movies and the run-once initialisers: imported characters are bound to the exports of their
// source movie, font glyphs and morph shapes to their characters, images to the host; class initialisers (exports
// whose name contains "__Packages.") and the init actions of exported sprites run once per load.
#pragma once

#include <cstdint>

#include "kiv/runtime/host_functions.h"
#include "kiv/values/qv_string.h"

namespace kiv {

class KivMovieDefinition;
struct KivCharacter;
class KivCIH;

[[nodiscard]] const KivCharacter* FindExportedCharacter(const KivMovieDefinition& movie, const QvStringC& name);
[[nodiscard]] int32_t ImportSourceId(const KivMovieDefinition& movie, uint32_t importIndex);
[[nodiscard]] int32_t FindCharacterIndex(const KivMovieDefinition& movie, const KivCharacter* character);
[[nodiscard]] int32_t FindImportIndex(const KivMovieDefinition& movie, uint32_t characterIndex);
void LinkImports(KivMovieDefinition& movie, KivHostObject hostMovie);
void RunClassInitialisers(KivMovieDefinition& movie, KivCIH* clip);
void RunInitActions(KivMovieDefinition& movie, KivCIH* clip, int32_t id);

}  // namespace kiv
