// "gamedata.dat": item 2 the play-call scripts, the route tables at items 114 and 115, then the offense and defense
// books at every item that a playbook id of the league names. The league names many ids, so one book stands under many
// items; each is stored compressed, since a book's image is mostly the room its tables keep for designed plays.
#include "content/pack/pack.h"
#include "content/playbooks/books.h"
#include "content/playbooks/call_assembler.h"
#include "content/playbooks/routes.h"
#include "core/codec/codec_registry.h"
#include "match/flow/state/call_scripts.h"
#include "match/setup/playbook_db.h"

#include <map>

namespace content::playbooks {
namespace {

constexpr int32_t kCallScriptItem = 2;
constexpr auto kBookCodec = static_cast<uint8_t>(core::GcmpCodecId::Lzh1);

}  // namespace

void CompilePlaybooks(const Job& job)
{
    const Schema schema(job.source / "schema");
    const std::filesystem::path folder = job.source / "playbooks";
    const std::map<int32_t, FormationSet> sets = ReadSets(folder / "sets.txt");
    const BuiltBook offense = BuildBook(schema, sets, folder / "offense.txt");
    const BuiltBook defense = BuildBook(schema, sets, folder / "defense.txt");
    if (!offense.offense || defense.offense)
        throw Error(folder, "offense.txt holds the offense book and defense.txt the defense book");

    ScriptNames names;
    names.plays = {&offense.playIds, &defense.playIds};
    names.groups = {&offense.groups, &defense.groups};
    const std::filesystem::path calls = folder / "calls.txt";
    const std::vector<uint8_t> scripts = AssembleCallScripts(calls, names);
    const match::PlayScriptCheck check = match::PlayScriptsCheck(scripts, calls.string());
    if (!check.ok)
        throw Error(calls, "the assembled scripts would be refused: " + check.error);

    std::map<int32_t, std::vector<std::byte>> items;
    const auto put = [&](int32_t item, const std::vector<uint8_t>& bytes, const std::filesystem::path& from) {
        if (items.contains(item))
            throw Error(from, "item " + std::to_string(item) + " of " + std::string(match::kGameDataFile) +
                                  " is given twice");
        items[item] = std::vector<std::byte>(reinterpret_cast<const std::byte*>(bytes.data()),
                                             reinterpret_cast<const std::byte*>(bytes.data() + bytes.size()));
    };
    put(kCallScriptItem, scripts, calls);
    for (const int32_t item : offense.items)
        put(item, offense.image, folder / "offense.txt");
    for (const int32_t item : defense.items)
        put(item, defense.image, folder / "defense.txt");
    for (const BuiltRouteTable& table : BuildRouteTables(schema, folder / "routes.txt"))
        put(table.item, table.image, table.file);

    std::vector<PackItem> pack;
    for (const auto& [item, bytes] : items) {
        while (static_cast<int32_t>(pack.size()) < item)
            pack.push_back({"", {}});
        pack.push_back({"item" + std::to_string(item), bytes});
    }
    const std::vector<std::byte> file = WritePack(pack, kBookCodec);
    WriteOutput(job, match::kGameDataFile, {reinterpret_cast<const uint8_t*>(file.data()), file.size()});
}

}  // namespace content::playbooks
