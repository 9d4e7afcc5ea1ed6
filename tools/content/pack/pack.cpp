/*
 * Turns TOML recipes into packed resource files, and packs lists of items that other code has
 * already built. CompilePacks walks the recipes: CompilePackRecipe parses one, ReadItems checks
 * and compiles its items and sorts them by number, and a core::ResWriter lays them out. Files that
 * name a quick-load pack are also gathered in memory, and those packs are written after the last
 * recipe. Codec names are looked up in the shared codec registry, so both builders,
 * CompilePackRecipe and WritePack, call StartCore before anything else.
 */
#include "content/pack/pack.h"

#include "core/codec/codec_registry.h"
#include "core/four_cc.h"
#include "core/memory/heap.h"
#include "core/resource/item_codec.h"
#include "core/resource/resource_writer.h"

#include <toml++/toml.h>

#include <algorithm>
#include <functional>
#include <set>

namespace content {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kToolHeapSize = 256 << 20;
// The codec name for an item kept uncompressed, and the default when a recipe gives none.
constexpr std::string_view kStoredName = "none";

/// Turns an item's source into the bytes that are stored.
using ItemCompiler = std::vector<std::byte> (*)(const fs::path& source);

struct ItemKind {
    std::string_view name;
    ItemCompiler compile;
};

std::vector<std::byte> CompileBytes(const fs::path& source)
{
    const std::string text = ReadText(source);
    const auto* bytes = reinterpret_cast<const std::byte*>(text.data());
    return {bytes, bytes + text.size()};
}

/// Text with its line ends made "\n" and a terminating zero, as the game's text readers take it.
std::vector<std::byte> CompileText(const fs::path& source)
{
    // A file holding "a\r\nb" becomes the four bytes a, \n, b and 0, and an empty file becomes the
    // single zero byte.
    std::string text = ReadText(source);
    std::erase(text, '\r');
    std::vector<std::byte> bytes;
    for (const char c : text)
        bytes.push_back(static_cast<std::byte>(c));
    bytes.push_back(std::byte{0});
    return bytes;
}

constexpr ItemKind kItemKinds[] = {
    {"bytes", CompileBytes},
    {"text", CompileText},
};

/// The heaps and the codec registry, which the writer compresses through; started once for the run.
void StartCore()
{
    // Both steps are skipped when already done, so StartCore can run again for each recipe and
    // each WritePack call.
    if (!core::MemFindHeap(core::MemHeapId::Main) &&
        core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kToolHeapSize}) != core::ErrorCode::Ok)
        throw std::runtime_error("the tool's heap could not be made");
    if (!core::GcmpIsInitialised() && core::GcmpInit() != core::ErrorCode::Ok)
        throw std::runtime_error("the codecs could not be started");
}

size_t LineOf(const toml::node& node)
{
    return node.source().begin.line;
}

// Matches the name, read as a four-character tag, against the tags of the built-in codecs and
// returns the id found. A name that doesn't parse as a tag leaves the loop without a turn and so
// ends in the same error as an unknown one.
uint8_t CodecNamed(const fs::path& recipe, const toml::node& node, std::string_view name)
{
    if (name == kStoredName)
        return core::kStoredCodec;
    const std::optional<core::FourCc> tag = core::ParseFourCc(name);
    for (uint8_t id = 0; tag && id < core::kGcmpBuiltInCodecs; ++id)
        if (const core::GcmpCodec* codec = core::GcmpFindCodec(id); codec && codec->tag == *tag)
            return id;
    throw Error(recipe, LineOf(node), "no codec is called \"" + std::string(name) + "\"");
}

ItemCompiler KindNamed(const fs::path& recipe, const toml::node& node, std::string_view name)
{
    const auto* kind = std::ranges::find(kItemKinds, name, &ItemKind::name);
    if (kind == std::end(kItemKinds))
        throw Error(recipe, LineOf(node), "no kind of item is called \"" + std::string(name) + "\"");
    return kind->compile;
}

// The node must already be known to be a table, since as_table() is used unchecked. A value that
// can't be read as T is reported just like a missing one.
template <typename T>
T Required(const fs::path& recipe, const toml::node& table, std::string_view key)
{
    const std::optional<T> value = table.as_table()->get(key) ? table.as_table()->get(key)->value<T>() : std::nullopt;
    if (!value)
        throw Error(recipe, LineOf(table), "needs \"" + std::string(key) + "\"");
    return *value;
}

struct RecipeItem {
    uint32_t number;
    std::string name;
    uint8_t codec;
    std::vector<std::byte> bytes;
};

std::vector<RecipeItem> ReadItems(const fs::path& recipe, const toml::table& root, const fs::path& source)
{
    std::vector<RecipeItem> items;
    const toml::array* list = root["item"].as_array();
    if (!list)
        throw Error(recipe, "has no [[item]]");
    std::set<uint32_t> numbers;
    for (const toml::node& node : *list) {
        if (!node.is_table())
            throw Error(recipe, LineOf(node), "an item is a table");
        const toml::table& table = *node.as_table();
        const auto number = Required<int64_t>(recipe, node, "number");
        // The range is tested first, so the narrowing cast sees only numbers that fit; insert then
        // reports a number that an earlier item took.
        if (number < 0 || number > core::kLongestItemCount - 1 || !numbers.insert(static_cast<uint32_t>(number)).second)
            throw Error(recipe, LineOf(node), "the item number is out of range or used twice");
        const std::string file = Required<std::string>(recipe, node, "source");
        const ItemCompiler compile = KindNamed(recipe, node, table["kind"].value_or<std::string>("bytes"));
        const fs::path path = source / file;
        if (!fs::is_regular_file(path))
            throw Error(recipe, LineOf(node), "the source \"" + file + "\" is missing");
        items.push_back({static_cast<uint32_t>(number), table["name"].value_or<std::string>(""),
                         CodecNamed(recipe, node, table["codec"].value_or<std::string>(std::string(kStoredName))),
                         compile(path)});
    }
    // Recipes may list items in any order, but the writer numbers them as they are added, and the
    // caller takes the item count from the last one.
    std::ranges::sort(items, {}, &RecipeItem::number);
    return items;
}

}  // namespace

CompiledPack CompilePackRecipe(const fs::path& recipe, const fs::path& source)
{
    // Must come before ReadItems, which resolves codec names through the registry.
    StartCore();
    toml::table root;
    try {
        root = toml::parse_file(recipe.string());
    } catch (const toml::parse_error& error) {
        throw Error(recipe, error.source().begin.line, error.description());
    }
    CompiledPack pack;
    pack.file = root["file"].value_or<std::string>("");
    if (pack.file.empty())
        throw Error(recipe, "needs \"file\", the name the game opens");
    pack.quickLoad = root["quick_load"].value_or<std::string>("");
    const std::vector<RecipeItem> items = ReadItems(recipe, root, source);
    const bool withCodecs = std::ranges::any_of(items, [](const RecipeItem& item) { return item.codec != 0; });
    const int64_t alignment = root["alignment"].value_or<int64_t>(core::kResDefaultAlignment);
    if (alignment < 1 || alignment > UINT16_MAX)
        throw Error(recipe, "the alignment must be between 1 and 65535");

    core::ResWriterDesc desc;
    // The count covers the gaps too: items 0 and 3 alone make a file of four.
    desc.itemCount = static_cast<uint16_t>(items.empty() ? 0 : items.back().number + 1);
    desc.alignment = static_cast<uint16_t>(alignment);
    desc.withNames = root["names"].value_or(true);
    desc.withCodecs = withCodecs;
    core::ResWriter writer = core::ResWriterCreate(desc);
    uint32_t next = 0;
    for (const RecipeItem& item : items) {
        // Fills the numbers that the recipe skips with empty items, so that each real item lands
        // on its own number. With items 0 and 3, numbers 1 and 2 are added here before item 3.
        for (; next < item.number; ++next)
            (void)core::ResWriterAddItem(writer, {}, {}, core::kStoredCodec);
        // An item that was taken adds to the writer's offsets, so an unchanged size is the sign
        // that it was refused.
        const size_t before = writer.offsets.size();
        (void)core::ResWriterAddItem(writer, item.name, item.bytes, item.codec);
        if (writer.offsets.size() == before)
            throw Error(recipe, "item " + std::to_string(item.number) + " does not fit the file");
        ++next;
    }
    pack.bytes = core::ResWriterFinish(writer);
    return pack;
}

std::vector<std::byte> WritePack(const std::vector<PackItem>& items, uint8_t codec)
{
    StartCore();
    core::ResWriterDesc desc;
    desc.itemCount = static_cast<uint16_t>(items.size());
    desc.withNames = true;
    desc.withCodecs = codec != core::kStoredCodec;
    core::ResWriter writer = core::ResWriterCreate(desc);
    for (const PackItem& item : items) {
        // An empty item is always stored, whatever codec was asked for, and a refused item shows
        // in the offsets as it does for recipes.
        const size_t before = writer.offsets.size();
        (void)core::ResWriterAddItem(writer, item.name, item.bytes, item.bytes.empty() ? core::kStoredCodec : codec);
        if (writer.offsets.size() == before)
            throw std::runtime_error("the item \"" + item.name + "\" does not fit a resource file");
    }
    return core::ResWriterFinish(writer);
}

void CompilePacks(const Job& job)
{
    const fs::path folder = job.source / "packs";
    if (!fs::is_directory(folder))
        return;
    // Keyed by the quick-load pack's name, so recipes that share a name fill one writer, made when
    // the first of them is met.
    std::map<std::string, core::ResPackWriter> quickLoads;
    for (const fs::path& recipe : FilesBelow(folder, ".toml")) {
        const CompiledPack pack = CompilePackRecipe(recipe, job.source);
        WriteOutput(job, pack.file, {reinterpret_cast<const uint8_t*>(pack.bytes.data()), pack.bytes.size()});
        // A packed file is written on its own as well as joining its quick-load pack. The test for
        // an empty name comes first, or the map would gain a writer with no name.
        if (!pack.quickLoad.empty() && !quickLoads[pack.quickLoad].AddFile(pack.file, pack.bytes))
            throw Error(recipe, "\"" + pack.file + "\" can't join the quick-load pack \"" + pack.quickLoad + "\"");
    }
    for (const auto& [name, writer] : quickLoads) {
        const std::vector<std::byte> bytes = writer.Finish();
        WriteOutput(job, name, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    }
}

}  // namespace content
