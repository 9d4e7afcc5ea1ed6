/*
 * Turns a text description of a model into one binary image whose parts find each other by 32-bit
 * offsets. The parser reads the text line by line into a plain model, and references that may
 * point forward are checked once the lines are read. The Write functions then append sections to
 * one growing buffer, each returning the tag, version and extent of its section. The header and
 * the section table are reserved at the front before the first section and filled last, when the
 * places are known. A batch function does this for each description in the source folder and packs
 * the images together.
 */
#include "content/model/model.h"

#include "anim/frame_blocks.h"
#include "content/anim/bank_writer.h"
#include "content/anim/clips.h"
#include "content/pack/pack.h"
#include "platform/graphics/device.h"
#include "render/models/model_image.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

namespace content {
namespace {

namespace fs = std::filesystem;
using render::ChunkTag;

struct Material {
    std::string name;
    std::string pass;
    std::vector<std::string> textures;
};

struct Bone {
    std::string name;
    int16_t parent = -1;
};

// Values stay floats until WriteVertices packs them, even those that stand for whole numbers, such
// as bone numbers and the vertex number of a delta.
struct Buffer {
    std::string name;
    render::VertexLayout layout = render::VertexLayout::Plain;
    std::vector<std::vector<float>> rows;  // one per vertex or delta record, in the order of the line
};

// The buffer and the material are kept as names, so a cluster may be described before the things
// it refers to; WriteGeometry turns them into indices.
struct Cluster {
    std::string buffer;
    std::string material;
    uint8_t targets = 0;
    uint8_t morph = 0;
    uint8_t bone = 0;
    std::vector<uint16_t> indices;
};

// A named place in a scene, in the file's axes (the second is up), with its heading in degrees.
struct Locator {
    std::string name;
    std::array<float, 3> position{};
    float heading = 0;
};

struct Model {
    std::string name;
    std::vector<Locator> locators;
    std::vector<Material> materials;
    std::vector<Bone> bones;
    std::vector<Buffer> buffers;
    std::vector<Cluster> clusters;
    std::map<uint32_t, std::vector<std::vector<uint16_t>>> swaps;  // group: choices: clusters
    // Empty unless a box line gives the limits; BoxOf then measures the vertices instead.
    std::optional<render::BoundingBox> box;
    std::vector<std::vector<std::vector<std::byte>>> banks;  // per animation block, the bank image of each part
};

// The values each record line holds: position, normal and a coordinate pair, then two more coordinates for plain
// vertices, or four weights and four bone numbers for skinned ones; a delta is dx dy dz vertex nx ny nz.
constexpr size_t kPlainValues = 10;
// The short plain form leaves out the second coordinate pair, which AddRecord fills with zeros.
constexpr size_t kPlainShortValues = 8;
constexpr size_t kSkinnedValues = 16;
constexpr size_t kDeltaValues = 7;
// Counts the zero that ends the name, so 15 letters fit. WriteLocators depends on this, as its
// name field is the last 16 bytes of a record.
constexpr size_t kLocatorNameBytes = 16;

// The line number and the model build up inside the object, so each description needs a Parser of
// its own. The text is held as a view and has to stay alive until Parse returns.
class Parser {
public:
    Parser(std::string_view text, const fs::path& file) : text_(text), file_(file) {}

    Model Parse()
    {
        std::istringstream lines{std::string(text_)};
        std::string line;
        while (std::getline(lines, line)) {
            // Counted before comments and blank lines are dropped, so an error gives the line
            // number of the file itself.
            ++number_;
            // A # cuts the line wherever it stands, even in the middle of a word, so no name can
            // contain one.
            if (const size_t hash = line.find('#'); hash != std::string::npos)
                line.resize(hash);
            std::vector<std::string> words = Split(line);
            if (!words.empty())
                Statement(words);
        }
        if (model_.name.empty())
            Fail("no \"model\" line names the model");
        // Done here and not in AddCluster, so that a buffer may be defined after the clusters that
        // use it. The search in WriteGeometry has no end condition of its own and relies on this
        // check. An error raised here carries the number of the last line, since reading is over.
        for (const Cluster& cluster : model_.clusters)
            if (BufferIndex(cluster.buffer) < 0)
                Fail("a cluster names the buffer \"" + cluster.buffer + "\", which is not defined");
        return model_;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const { throw Error(file_, number_, what); }

    static std::vector<std::string> Split(const std::string& line)
    {
        std::vector<std::string> words;
        std::istringstream in(line);
        for (std::string word; in >> word;)
            words.push_back(word);
        return words;
    }

    float Number(const std::string& word) const
    {
        float value = 0;
        // The conversion does not depend on the locale and stops at the first character it cannot
        // use. Hence the test that the whole word was consumed: 1.5x stops after 1.5 and is
        // refused.
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size())
            Fail("\"" + word + "\" is not a number");
        return value;
    }

    // Both limits are allowed values. The narrowing casts in AddCluster rely on them: targets=256
    // fails here, where the cast alone would turn it into 0.
    long Whole(const std::string& word, long low, long high) const
    {
        long value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size() || value < low || value > high)
            Fail("\"" + word + "\" is not a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        return value;
    }

    // key=value words after the first ones.
    std::map<std::string, std::string> Options(const std::vector<std::string>& words, size_t from) const
    {
        std::map<std::string, std::string> options;
        for (size_t i = from; i < words.size(); ++i) {
            // The first equals sign splits the word, so a value may contain more of them: a=b=c
            // gives the key a and the value b=c.
            const size_t equals = words[i].find('=');
            if (equals == std::string::npos)
                Fail("\"" + words[i] + "\" should be key=value");
            options[words[i].substr(0, equals)] = words[i].substr(equals + 1);
        }
        return options;
    }

    // The position in definition order is also the index of the buffer's entry in the image; -1
    // means there is no such buffer.
    int BufferIndex(const std::string& name) const
    {
        for (size_t i = 0; i < model_.buffers.size(); ++i)
            if (model_.buffers[i].name == name)
                return static_cast<int>(i);
        return -1;
    }

    // The word counts tested here let the handlers index w without checks of their own. Record and
    // index lines belong to the buffer or cluster defined last, and several index lines continue
    // one list. Such a line before the first buffer or cluster falls through to the error at the
    // end.
    void Statement(const std::vector<std::string>& w)
    {
        const std::string& key = w[0];
        if (key == "model" && w.size() == 2)
            model_.name = w[1];
        else if (key == "material" && w.size() >= 2)
            AddMaterial(w);
        else if (key == "bone" && w.size() == 3)
            AddBone(w);
        else if (key == "buffer" && w.size() == 3)
            AddBuffer(w);
        else if ((key == "v" || key == "d") && !model_.buffers.empty())
            AddRecord(w);
        else if (key == "cluster" && w.size() >= 2)
            AddCluster(w);
        else if (key == "i" && !model_.clusters.empty())
            for (size_t i = 1; i < w.size(); ++i)
                model_.clusters.back().indices.push_back(static_cast<uint16_t>(Whole(w[i], 0, 65535)));
        else if (key == "box" && w.size() == 7)
            model_.box = render::BoundingBox{{Number(w[1]), Number(w[2]), Number(w[3])},
                                             {Number(w[4]), Number(w[5]), Number(w[6])}};
        else if (key == "choice" && w.size() >= 3)
            AddChoice(w);
        else if (key == "locator" && w.size() == 6)
            AddLocator(w);
        else if (key == "bank" && w.size() >= 2)
            AddBank(w);
        else
            Fail("\"" + key + "\" is not a statement here, or has the wrong number of words");
    }

    void AddMaterial(const std::vector<std::string>& w)
    {
        Material material{w[1], "", {}};
        for (const auto& [option, value] : Options(w, 2)) {
            if (option == "pass")
                material.pass = value;
            else if (option == "texture")
                material.textures.push_back(value);
            else
                Fail("a material has no option \"" + option + "\"");
        }
        if (material.textures.size() > render::kMaterialTextureNames)
            Fail("a material names at most 8 textures");
        model_.materials.push_back(material);
    }

    // An animation block of the model: the clips of each named file, beside the model's own, make one part.
    void AddBank(const std::vector<std::string>& w)
    {
        std::vector<std::vector<std::byte>> parts;
        for (size_t i = 1; i < w.size(); ++i) {
            // Clip files are looked up from the folder of the description, not from the folder the
            // tool runs in.
            const fs::path clips = file_.parent_path() / w[i];
            if (!fs::is_regular_file(clips))
                Fail("the clips file \"" + w[i] + "\" is not there");
            parts.push_back(WriteBankImage(CompileClipText(ReadText(clips), clips)));
        }
        model_.banks.push_back(std::move(parts));
    }

    void AddBone(const std::vector<std::string>& w)
    {
        // The name has to be shorter than its field, so that a zero remains after it in the image.
        if (w[1].size() >= render::kBoneNameBytes)
            Fail("a bone name has at most 15 letters");
        // The upper limit is the last bone defined so far, so a parent comes before its children
        // and no loop can arise. The first bone has the range -1 to -1 and is therefore a root;
        // the third may name -1, 0 or 1.
        const long parent = Whole(w[2], -1, static_cast<long>(model_.bones.size()) - 1);
        model_.bones.push_back({w[1], static_cast<int16_t>(parent)});
    }

    void AddBuffer(const std::vector<std::string>& w)
    {
        static const std::map<std::string, render::VertexLayout> kLayouts{{"plain", render::VertexLayout::Plain},
                                                                          {"skinned", render::VertexLayout::Skinned},
                                                                          {"delta", render::VertexLayout::MorphDelta}};
        const auto layout = kLayouts.find(w[2]);
        if (layout == kLayouts.end())
            Fail("a buffer's layout is plain, skinned or delta");
        // Clusters find buffers by name and take the first match, so a second buffer of the same
        // name could not be reached.
        if (BufferIndex(w[1]) >= 0)
            Fail("the buffer \"" + w[1] + "\" is defined twice");
        model_.buffers.push_back({w[1], layout->second, {}});
    }

    void AddRecord(const std::vector<std::string>& w)
    {
        Buffer& buffer = model_.buffers.back();
        const bool delta = buffer.layout == render::VertexLayout::MorphDelta;
        // True when exactly one of the two is a delta, the line or the buffer.
        if ((w[0] == "d") != delta)
            Fail(delta ? "a delta buffer holds \"d\" lines" : "a vertex buffer holds \"v\" lines");
        const size_t values = w.size() - 1;
        const bool fits = delta ? values == kDeltaValues
                                : (buffer.layout == render::VertexLayout::Skinned
                                       ? values == kSkinnedValues
                                       : values == kPlainValues || values == kPlainShortValues);
        if (!fits)
            Fail("the record has the wrong number of values for its buffer");
        std::vector<float> row;
        for (size_t i = 1; i < w.size(); ++i)
            row.push_back(Number(w[i]));
        // Pads the short plain form, so WriteVertices can read ten values from any vertex row: 8
        // values become 10, with zeros at the end. A skinned row keeps its 16 and a delta its 7.
        row.resize(delta ? kDeltaValues : std::max(values, kPlainValues));
        // Keeps the count within the 16 bits WriteGeometry stores for it. The highest vertex index
        // is then 65534.
        if (buffer.rows.size() >= std::numeric_limits<uint16_t>::max())
            Fail("a buffer holds at most 65535 records");
        buffer.rows.push_back(row);
    }

    void AddCluster(const std::vector<std::string>& w)
    {
        Cluster cluster;
        cluster.buffer = w[1];
        for (const auto& [option, value] : Options(w, 2)) {
            if (option == "material")
                cluster.material = value;
            else if (option == "targets")
                cluster.targets = static_cast<uint8_t>(Whole(value, 0, 255));
            else if (option == "morph")
                cluster.morph = static_cast<uint8_t>(Whole(value, 0, 1));
            else if (option == "bone")
                cluster.bone = static_cast<uint8_t>(Whole(value, 0, 255));
            else
                Fail("a cluster has no option \"" + option + "\"");
        }
        model_.clusters.push_back(cluster);
    }

    void AddLocator(const std::vector<std::string>& w)
    {
        if (w[1].size() >= kLocatorNameBytes)
            Fail("a locator name has at most 15 letters");
        model_.locators.push_back({w[1], {Number(w[2]), Number(w[3]), Number(w[4])}, Number(w[5])});
    }

    // Lines with the same group number add choices to one group, in the order of the lines. The
    // cluster numbers are only checked for range, since the clusters may be defined further down;
    // WriteSwaps checks that they exist.
    void AddChoice(const std::vector<std::string>& w)
    {
        const auto group = static_cast<uint32_t>(Whole(w[1], 0, 255));
        std::vector<uint16_t> clusters;
        for (size_t i = 2; i < w.size(); ++i)
            clusters.push_back(static_cast<uint16_t>(Whole(w[i], 0, 65535)));
        model_.swaps[group].push_back(clusters);
    }

    std::string_view text_;
    fs::path file_;
    size_t number_ = 0;
    Model model_;
};

// The image under construction; offsets are from its first byte.
class ImageWriter {
public:
    uint32_t Size() const { return static_cast<uint32_t>(bytes_.size()); }
    // Starts on a multiple of four and hands out zero bytes, so the writers can skip spare fields
    // and string ends. With 10 bytes in the buffer, Reserve(8) pads to 12, returns 12 and leaves
    // 20. Growing may move the buffer, which is why places are passed around as offsets.
    uint32_t Reserve(size_t length)
    {
        Align();
        const uint32_t at = Size();
        bytes_.resize(bytes_.size() + length);
        return at;
    }
    void Align()
    {
        while (bytes_.size() % 4 != 0)
            bytes_.push_back(std::byte{0});
    }
    // Overwrites bytes that are already reserved; it neither grows nor aligns the buffer. The
    // argument's type sets how many bytes are written, so the casts at the calls fix the field
    // widths, and changing one would overwrite or leave out neighbouring bytes.
    template <typename T>
    void Put(uint32_t at, T value)
    {
        std::memcpy(bytes_.data() + at, &value, sizeof value);
    }
    // An empty text takes no room and gives 0, which cannot be confused with a real string because
    // the image header lies at offset 0. The extra byte reserved stays zero and ends the text.
    uint32_t String(std::string_view text)
    {
        if (text.empty())
            return 0;
        const uint32_t at = Reserve(text.size() + 1);
        std::memcpy(bytes_.data() + at, text.data(), text.size());
        return at;
    }
    // The pointer holds until the buffer next grows, so fetch it after the last Reserve, not
    // before.
    std::byte* At(uint32_t at) { return bytes_.data() + at; }
    std::vector<std::byte> Take() { return std::move(bytes_); }

private:
    std::vector<std::byte> bytes_;
};

// One row of the section table. Where a section starts with a small root record, the size covers
// that record alone and the data it points to lies outside; for Info, Loca and Text it covers the
// whole content.
struct ChunkPlace {
    const char* tag;
    uint8_t version;
    uint32_t offset;
    uint32_t size;
};

// The first material of that name wins. WriteGeometry stores -1 as it is, so a cluster without a
// material, or with an unknown one, still compiles.
int MaterialIndex(const Model& model, const std::string& name)
{
    for (size_t i = 0; i < model.materials.size(); ++i)
        if (model.materials[i].name == name)
            return static_cast<int>(i);
    return -1;
}

render::BoundingBox BoxOf(const Model& model)
{
    if (model.box)
        return *model.box;
    // Starts inside out, so the first vertex replaces both corners: a single vertex at 2 on an
    // axis gives 2 for both min and max.
    render::BoundingBox box{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
    // Delta buffers are left out because their first three values are offsets from a vertex, not
    // places in the model.
    for (const Buffer& buffer : model.buffers)
        if (buffer.layout != render::VertexLayout::MorphDelta)
            for (const auto& row : buffer.rows)
                for (int axis = 0; axis < 3; ++axis) {
                    box.min[axis] = std::min(box.min[axis], row[axis]);
                    box.max[axis] = std::max(box.max[axis], row[axis]);
                }
    return box;
}

ChunkPlace WriteMaterials(ImageWriter& out, const Model& model)
{
    const uint32_t chunk = out.Reserve(8);
    // The whole table is reserved before the first string, so entry i stays at i times the entry
    // size while the strings gather behind it.
    const uint32_t entries = out.Reserve(model.materials.size() * render::kMaterialEntryBytes);
    for (size_t i = 0; i < model.materials.size(); ++i) {
        const Material& material = model.materials[i];
        const uint32_t entry = entries + static_cast<uint32_t>(i * render::kMaterialEntryBytes);
        // String may grow and move the buffer. That works because Put gets an offset and looks up
        // the address only after its arguments are ready.
        out.Put(entry, out.String(material.name));
        out.Put(entry + 4, out.String(material.pass));
        out.Put(entry + 8, static_cast<int16_t>(material.textures.size()));
        for (size_t t = 0; t < material.textures.size(); ++t)
            out.Put(entry + 12 + static_cast<uint32_t>(t * 4), out.String(material.textures[t]));
    }
    out.Put(chunk, static_cast<uint32_t>(model.materials.size()));
    // Reserving nothing still returns an offset, so an empty table is marked with 0 explicitly.
    // WriteGeometry and others do the same.
    out.Put(chunk + 4, model.materials.empty() ? 0u : entries);
    return {"Matl", 1, chunk, 8};
}

ChunkPlace WriteSkeleton(ImageWriter& out, const Model& model)
{
    constexpr uint32_t kHeader = 20;
    const uint32_t chunk = out.Reserve(kHeader);
    const auto count = static_cast<uint32_t>(model.bones.size());
    // Three parallel tables, each indexed by bone number. In the records only the parent is set,
    // and the extras stay zero throughout.
    const uint32_t records = out.Reserve(count * render::kBoneRecordBytes);
    const uint32_t extras = out.Reserve(count * render::kBoneExtraBytes);
    const uint32_t names = out.Reserve(count * render::kBoneNameBytes);
    for (uint32_t i = 0; i < count; ++i) {
        out.Put(records + i * render::kBoneRecordBytes + render::kBoneParentOffset, model.bones[i].parent);
        // The end of the field needs no write: AddBone keeps names shorter than the field, and
        // reserved bytes are zero.
        for (size_t c = 0; c < model.bones[i].name.size(); ++c)
            out.Put(names + i * render::kBoneNameBytes + static_cast<uint32_t>(c), model.bones[i].name[c]);
    }
    out.Put(chunk, count);
    out.Put(chunk + 4, records);
    out.Put(chunk + 8, extras);
    out.Put(chunk + 12, names);
    return {"Skel", 1, chunk, kHeader};
}

uint32_t WriteVertices(ImageWriter& out, const Buffer& buffer)
{
    const uint32_t stride = render::VertexLayoutBytes(static_cast<uint16_t>(buffer.layout));
    const uint32_t data = out.Reserve(buffer.rows.size() * stride);
    for (size_t v = 0; v < buffer.rows.size(); ++v) {
        const std::vector<float>& row = buffer.rows[v];
        const auto at = static_cast<uint32_t>(data + v * stride);
        if (buffer.layout == render::VertexLayout::MorphDelta) {
            for (int axis = 0; axis < 3; ++axis) {
                // Fractions become fixed point, clamped because the top of the range does not fit:
                // an offset of 0.5 gives 16384, while 1.0 gives 32768 and is cut to 32767. Normals
                // use a scale of 64 in one byte, so 1.0 gives 64. Offsets take bytes 0 to 5, the
                // vertex number 6 and 7, the normal 8 to 10.
                out.Put(at + axis * 2, static_cast<int16_t>(std::clamp(row[axis] * 32768.0f, -32768.0f, 32767.0f)));
                out.Put(at + 8 + axis, static_cast<int8_t>(std::clamp(row[4 + axis] * 64.0f, -128.0f, 127.0f)));
            }
            out.Put(at + 6, static_cast<uint16_t>(row[3]));
            continue;
        }
        // Runs for both vertex layouts. In a skinned row values 8 and 9 are the first two weights,
        // so this puts them at bytes 32 and 36, and the skinned branch has to clear those again
        // after writing the weights to their own place.
        for (size_t k = 0; k < kPlainValues; ++k)
            out.Put(at + static_cast<uint32_t>(k * 4), row[k]);
        if (buffer.layout == render::VertexLayout::Skinned) {
            for (int k = 0; k < 4; ++k) {
                out.Put(render::kSkinnedWeightsOffset + at + k * 4, row[8 + k]);
                out.Put(render::kSkinnedBonesOffset + at + k, static_cast<uint8_t>(row[12 + k]));
            }
            // A skinned line gives one coordinate pair: its second pair stays empty.
            out.Put(at + 32, 0.0f);
            out.Put(at + 36, 0.0f);
        }
    }
    return data;
}

ChunkPlace WriteGeometry(ImageWriter& out, const Model& model, const fs::path& file)
{
    const uint32_t chunk = out.Reserve(16);
    // Both tables are reserved ahead of the vertex and index data, so each stays in one piece and
    // can be indexed by cluster or buffer number.
    const uint32_t clusters = out.Reserve(model.clusters.size() * render::kGeomClusterBytes);
    const uint32_t buffers = out.Reserve(model.buffers.size() * render::kGeomVertexBufferBytes);
    for (size_t b = 0; b < model.buffers.size(); ++b) {
        const uint32_t entry = buffers + static_cast<uint32_t>(b * render::kGeomVertexBufferBytes);
        out.Put(entry, WriteVertices(out, model.buffers[b]));
        out.Put(entry + 4, static_cast<uint16_t>(model.buffers[b].rows.size()));
        out.Put(entry + 6, static_cast<uint16_t>(model.buffers[b].layout));
    }
    for (size_t c = 0; c < model.clusters.size(); ++c) {
        const Cluster& cluster = model.clusters[c];
        int buffer = 0;
        // Ends without a bounds test because Parse has refused clusters whose buffer is not
        // defined.
        while (model.buffers[static_cast<size_t>(buffer)].name != cluster.buffer)
            ++buffer;
        // Possible only now, as record lines may still follow the index lines in the text. With 24
        // rows, 23 is the last index accepted.
        for (uint16_t index : cluster.indices)
            if (index >= model.buffers[static_cast<size_t>(buffer)].rows.size())
                throw Error(file, "cluster " + std::to_string(c) + " names a vertex its buffer does not have");
        // The targets of a cluster are the clusters right after it, so that many must follow. Of
        // three clusters, the first may have up to 2 targets and the last none.
        if (c + cluster.targets >= model.clusters.size())
            throw Error(file, "cluster " + std::to_string(c) + " has more morph targets than clusters follow it");
        const uint32_t entry = clusters + static_cast<uint32_t>(c * render::kGeomClusterBytes);
        const uint32_t indices = out.Reserve(cluster.indices.size() * 2);
        for (size_t i = 0; i < cluster.indices.size(); ++i)
            out.Put(indices + static_cast<uint32_t>(i * 2), cluster.indices[i]);
        out.Put(entry, cluster.indices.empty() ? 0u : indices);
        out.Put(entry + 4, static_cast<uint16_t>(cluster.indices.size()));
        out.Put(entry + 6, static_cast<int16_t>(MaterialIndex(model, cluster.material)));
        out.Put(entry + 10, static_cast<uint16_t>(buffer));
        out.Put(entry + 14, static_cast<uint8_t>(platform::gfx::Primitive::TriangleList));
        out.Put(entry + 15, cluster.targets);
        out.Put(entry + 16, cluster.morph);
    }
    out.Put(chunk, model.clusters.empty() ? 0u : clusters);
    out.Put(chunk + 4, static_cast<uint32_t>(model.clusters.size()));
    out.Put(chunk + 8, model.buffers.empty() ? 0u : buffers);
    out.Put(chunk + 12, static_cast<uint32_t>(model.buffers.size()));
    return {"Geom", 2, chunk, 16};
}

ChunkPlace WriteClusterBones(ImageWriter& out, const Model& model)
{
    const uint32_t chunk = out.Reserve(8);
    // Four bytes per cluster, in the order of the cluster table: the bone number in the first, the
    // other three zero.
    const uint32_t records = out.Reserve(model.clusters.size() * 4);
    for (size_t c = 0; c < model.clusters.size(); ++c)
        out.Put(records + static_cast<uint32_t>(c * 4), model.clusters[c].bone);
    out.Put(chunk, model.clusters.empty() ? 0u : records);
    out.Put(chunk + 4, static_cast<uint32_t>(model.clusters.size()));
    return {"Clst", 0, chunk, 8};
}

// The locator section: a count, then per locator its position, a spare, its heading, a spare and its name.
ChunkPlace WriteLocators(ImageWriter& out, const Model& model)
{
    constexpr uint32_t kRecordBytes = 40;
    constexpr uint32_t kHeadingAt = 16;
    constexpr uint32_t kNameAt = 24;
    // The records follow the count directly, with no offset to them. Two locators take 4 + 2 * 40
    // = 84 bytes, and the second record starts at byte 44.
    const uint32_t chunk = out.Reserve(4 + model.locators.size() * kRecordBytes);
    out.Put(chunk, static_cast<uint32_t>(model.locators.size()));
    for (size_t i = 0; i < model.locators.size(); ++i) {
        const Locator& locator = model.locators[i];
        const auto record = static_cast<uint32_t>(chunk + 4 + i * kRecordBytes);
        for (uint32_t axis = 0; axis < 3; ++axis)
            out.Put(record + axis * 4, locator.position[axis]);
        out.Put(record + kHeadingAt, locator.heading);
        for (size_t c = 0; c < locator.name.size(); ++c)
            out.Put(record + kNameAt + static_cast<uint32_t>(c), static_cast<uint8_t>(locator.name[c]));
    }
    return {"Loca", 0, chunk, static_cast<uint32_t>(4 + model.locators.size() * kRecordBytes)};
}

// The animation section: one list, which names each animation block; a block is its part table and its parts.
ChunkPlace WriteAnimBlocks(ImageWriter& out, const Model& model)
{
    const uint32_t chunk = out.Reserve(8);
    // The list is the count and one offset per block. Its size is known from the start, so it is
    // reserved before the blocks, and each offset is filled in once its block has a place.
    const uint32_t list = out.Reserve(4 + model.banks.size() * 4);
    out.Put(chunk, 1u);
    out.Put(chunk + 4, list);
    out.Put(list, static_cast<uint32_t>(model.banks.size()));
    for (size_t b = 0; b < model.banks.size(); ++b) {
        const std::vector<std::vector<std::byte>>& parts = model.banks[b];
        const uint32_t block = out.Reserve(anim::kBlockCountBytes + parts.size() * anim::kBlockPartBytes);
        out.Put(list + 4 + static_cast<uint32_t>(b * 4), block);
        out.Put(block, static_cast<uint32_t>(parts.size()));
        for (size_t p = 0; p < parts.size(); ++p) {
            const uint32_t at = out.Reserve(parts[p].size());
            std::memcpy(out.At(at), parts[p].data(), parts[p].size());
            const auto entry = static_cast<uint32_t>(block + anim::kBlockCountBytes + p * anim::kBlockPartBytes);
            // Counted from the start of the block, unlike the offsets in the list, which count
            // from the start of the image. A part at 420 in a block at 400 is stored as 20.
            out.Put(entry, at - block);
            out.Put(entry + 4, static_cast<uint32_t>(parts[p].size()));
        }
    }
    return {"MAnm", 1, chunk, 8};
}

ChunkPlace WriteExtents(ImageWriter& out, const Model& model)
{
    const uint32_t chunk = out.Reserve(8);
    // Two corners of 16 bytes each, of which three floats are used; the fourth word of each stays
    // zero.
    const uint32_t box = out.Reserve(32);
    const render::BoundingBox bounds = BoxOf(model);
    for (int axis = 0; axis < 3; ++axis) {
        out.Put(box + axis * 4, bounds.min[axis]);
        out.Put(box + 16 + axis * 4, bounds.max[axis]);
    }
    out.Put(chunk, 1u);
    out.Put(chunk + 4, box);
    return {"Extn", 0, chunk, 8};
}

// Needs at least one swap group, since it reads the last element of the map; CompileModelText
// calls it only then.
ChunkPlace WriteSwaps(ImageWriter& out, const Model& model, const fs::path& file)
{
    constexpr uint32_t kRecord = 20;
    const uint32_t chunk = out.Reserve(16);
    // The map is sorted, so its last key is the highest group number. The table is indexed by that
    // number and has gaps: groups 0 and 2 give three records, and the one for group 1 stays zero,
    // with no choices.
    const uint32_t groupCount = model.swaps.rbegin()->first + 1;
    uint32_t choiceCount = 0;
    uint32_t entryCount = 0;
    for (const auto& [group, choices] : model.swaps) {
        choiceCount += static_cast<uint32_t>(choices.size());
        for (const auto& clusters : choices)
            entryCount += static_cast<uint32_t>(clusters.size());
    }
    // Groups point into the choice table and choices into the cluster list, each by a first index
    // and a count. The totals are added up beforehand so that the three tables can be reserved in
    // turn.
    const uint32_t groups = out.Reserve(groupCount * kRecord);
    const uint32_t choices = out.Reserve(choiceCount * kRecord);
    const uint32_t list = out.Reserve(entryCount * 2);
    uint32_t choice = 0;
    uint32_t entry = 0;
    for (const auto& [group, groupChoices] : model.swaps) {
        // The two counters run on across groups. If group 0 has the choices {1, 2} and {3}, and
        // group 2 has {4}, group 2 starts at choice 2, and that choice starts at entry 3 of the
        // list.
        out.Put(groups + group * kRecord + 16, static_cast<uint16_t>(choice));
        out.Put(groups + group * kRecord + 18, static_cast<uint8_t>(groupChoices.size()));
        for (const auto& clusters : groupChoices) {
            out.Put(choices + choice * kRecord + 16, static_cast<uint16_t>(entry));
            out.Put(choices + choice * kRecord + 18, static_cast<uint16_t>(clusters.size()));
            for (uint16_t cluster : clusters) {
                if (cluster >= model.clusters.size())
                    throw Error(file,
                                "a swap choice names cluster " + std::to_string(cluster) + ", which is not defined");
                out.Put(list + entry++ * 2, cluster);
            }
            ++choice;
        }
    }
    out.Put(chunk, groupCount);
    out.Put(chunk + 4, groups);
    out.Put(chunk + 8, choiceCount != 0 ? choices : 0u);
    out.Put(chunk + 12, entryCount != 0 ? list : 0u);
    return {"Swap", 0, chunk, 16};
}

}  // namespace

CompiledModel CompileModelText(std::string_view text, const fs::path& file, std::span<const std::byte> textures)
{
    const Model model = Parser(text, file).Parse();
    ImageWriter out;
    std::vector<ChunkPlace> chunks;
    // Five sections are in each image: Info, Matl, Geom, Clst and Extn. The conditions must match
    // those around the push_back calls below, because the table is reserved now and the first
    // section begins right behind it. A model with bones and swaps has 7.
    const size_t chunkCount = 5 + (model.bones.empty() ? 0 : 1) + (model.swaps.empty() ? 0 : 1) +
                              (model.locators.empty() ? 0 : 1) + (model.banks.empty() ? 0 : 1) +
                              (textures.empty() ? 0 : 1);
    (void)out.Reserve(render::kModelHeaderBytes + chunkCount * render::kChunkEntryBytes);
    // Parse refuses a model without a name, so this is a real offset and not the 0 of an empty
    // text.
    const uint32_t info = out.String(model.name);
    chunks.push_back({"Info", 1, info, static_cast<uint32_t>(model.name.size() + 1)});
    chunks.push_back(WriteMaterials(out, model));
    if (!model.bones.empty())
        chunks.push_back(WriteSkeleton(out, model));
    chunks.push_back(WriteGeometry(out, model, file));
    chunks.push_back(WriteClusterBones(out, model));
    chunks.push_back(WriteExtents(out, model));
    if (!model.swaps.empty())
        chunks.push_back(WriteSwaps(out, model, file));
    if (!model.locators.empty())
        chunks.push_back(WriteLocators(out, model));
    if (!model.banks.empty())
        chunks.push_back(WriteAnimBlocks(out, model));
    // The package is copied in unchanged, as a section of its own.
    if (!textures.empty()) {
        const uint32_t at = out.Reserve(textures.size());
        std::memcpy(out.At(at), textures.data(), textures.size());
        chunks.push_back({"Text", 0, at, static_cast<uint32_t>(textures.size())});
    }
    if (out.Size() > std::numeric_limits<uint32_t>::max() / 2)
        throw Error(file, "the model is too large");

    // Written last because the table needs the place and size of each section. These writes go to
    // the space reserved first, so they move nothing.
    out.Put(0, render::kModelImageTag);
    out.Put(render::kModelVersionOffset, render::kModelImageVersion);
    out.Put(render::kModelChunkCountOffset, static_cast<uint16_t>(chunks.size()));
    out.Put(render::kModelChunkTableOffset, static_cast<uint16_t>(render::kModelHeaderBytes));
    for (size_t i = 0; i < chunks.size(); ++i) {
        const auto at = static_cast<uint32_t>(render::kModelHeaderBytes + i * render::kChunkEntryBytes);
        out.Put(at, ChunkTag(chunks[i].tag));
        out.Put(at + 4, chunks[i].offset);
        out.Put(at + 8, chunks[i].size);
        out.Put(at + 12, chunks[i].version);
    }
    return {model.name, out.Take()};
}

void CompileModels(const Job& job)
{
    // A source tree without this folder is not an error; no models.dat is written then.
    const fs::path folder = job.source / "models";
    if (!fs::is_directory(folder))
        return;
    std::vector<PackItem> items;
    for (const fs::path& file : FilesBelow(folder, ".model")) {
        CompiledModel model = CompileModelText(ReadText(file), file);
        // The item carries the name from the model line, which need not match the file name.
        items.push_back({model.name, std::move(model.image)});
    }
    const std::vector<std::byte> pack = WritePack(items);
    WriteOutput(job, "models.dat", {reinterpret_cast<const uint8_t*>(pack.data()), pack.size()});
}

}  // namespace content
