/*
 * Compiles office.toml into packs of models, dressing documents and textures, and writes them
 * together with the teams' textures. Objects and rooms are first written out as model text, which
 * CompileModelText then turns into images. Objects have to come before rooms, because a room's
 * places look them up by name. Two things are gathered on the way: the materials in use, which
 * decide the textures packed at the end, and the places that show an object, which become the
 * dressings. Rooms and objects share one item list, rooms at their set number and objects from
 * kFirstObjectItem up.
 */
#include "content/office/office.h"

#include "content/model/model.h"
#include "content/office/office_textures.h"
#include "content/office/team_textures.h"
#include "content/pack/pack.h"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <sstream>

namespace content {
namespace {

namespace fs = std::filesystem;

/// Object models follow the object sets; no room's set number reaches this.
constexpr size_t kFirstObjectItem = 200;

size_t LineOf(const toml::node& node)
{
    return node.source().begin.line;
}

// Callers index the result without testing its size, so the count is exact: too many numbers are a
// fault as well as too few.
std::vector<float> Numbers(const fs::path& file, const toml::node& node, size_t count, std::string_view what)
{
    const toml::array* array = node.as_array();
    if (array == nullptr || array->size() != count)
        throw Error(file, LineOf(node), std::string(what) + " takes " + std::to_string(count) + " numbers");
    std::vector<float> values;
    for (const toml::node& value : *array) {
        const std::optional<double> number = value.value<double>();
        if (!number)
            throw Error(file, LineOf(value), std::string(what) + " holds numbers only");
        values.push_back(static_cast<float>(*number));
    }
    return values;
}

// A key that is absent, holds no string or holds an empty one gives the same fault, so the
// returned text is never empty.
std::string Text(const fs::path& file, const toml::table& table, std::string_view key)
{
    const std::optional<std::string> text = table[key].value<std::string>();
    if (!text || text->empty())
        throw Error(file, LineOf(table), "\"" + std::string(key) + "\" is missing");
    return *text;
}

/// How a part's texture lies on its faces: tiled a metre to a repeat, or once across each face (a screen, a keypad).
enum class TextureMap { Metres, Face };

/// A surface texture repeats once a metre.
constexpr float kMetresPerRepeat = 1.0f;

// The faces of a box from its two corners: four vertices each with the face's normal and texture coordinates, two
// triangles each. A face's coordinates run along its two other axes, the first of them across.
void AppendBox(std::ostringstream& vertices, std::ostringstream& indices, size_t& next, const std::vector<float>& b,
               TextureMap map)
{
    // b holds x, y, z of the low corner and then of the high one, so an axis has its low value at
    // b[axis] and its high value at b[axis + 3]. The first corner must be the lower one on each
    // axis, or normals would point into the box.
    struct Face {
        std::array<int, 3> normal;
        std::array<std::array<int, 3>, 4> corners;  // 0 takes the low value, 1 the high, per axis
        std::array<int, 2> axes;                    // the axes that u and v follow
    };
    // The corners run round each face so that the cross product of its first two edges points
    // along the normal. A changed row must keep that turn, for both triangles take it over.
    static constexpr Face kFaces[] = {
        {{1, 0, 0}, {{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}}, {2, 1}},
        {{-1, 0, 0}, {{{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {0, 0, 0}}}, {2, 1}},
        {{0, 1, 0}, {{{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}}, {0, 2}},
        {{0, -1, 0}, {{{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}}}, {0, 2}},
        {{0, 0, 1}, {{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}}}, {0, 1}},
        {{0, 0, -1}, {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}}, {0, 1}},
    };
    // Six faces of four vertices make 24 vertices a box. Faces don't share corners, since each
    // needs its own normal and texture coordinates.
    for (const Face& face : kFaces) {
        for (const auto& corner : face.corners) {
            vertices << "v";
            for (int axis = 0; axis < 3; ++axis)
                vertices << ' ' << b[static_cast<size_t>(corner[axis] != 0 ? axis + 3 : axis)];
            vertices << ' ' << face.normal[0] << ' ' << face.normal[1] << ' ' << face.normal[2];
            for (size_t k = 0; k < 2; ++k) {
                const auto axis = static_cast<size_t>(face.axes[k]);
                const bool high = corner[axis] != 0;
                // v runs down the picture, so the high end of an upward axis is its top row.
                const bool flip = k == 1;
                float coordinate = 0;
                // On a side face with y from 0 to 2.5, Face gives v = 1 at the bottom and 0 at the
                // top; Metres gives 0 and -2.5, so the texture repeats two and a half times.
                // Metres works from the position itself, so boxes set side by side continue one
                // pattern.
                if (map == TextureMap::Face)
                    coordinate = (high != flip) ? 1.0f : 0.0f;
                else
                    coordinate = (flip ? -1.0f : 1.0f) * b[high ? axis + 3 : axis] / kMetresPerRepeat;
                vertices << ' ' << coordinate;
            }
            vertices << '\n';
        }
        indices << "i " << next << ' ' << next + 1 << ' ' << next + 2 << ' ' << next << ' ' << next + 2 << ' '
                << next + 3 << '\n';
        // The count runs on across the boxes of a part, because they share one vertex buffer: the
        // second box starts at 24.
        next += 4;
    }
}

// A part that says nothing is tiled by the metre; a misspelt word is a fault and not the default.
TextureMap MapOf(const fs::path& file, const toml::table& part)
{
    const std::string map = part["map"].value_or<std::string>("metres");
    if (map == "metres")
        return TextureMap::Metres;
    if (map == "face")
        return TextureMap::Face;
    throw Error(file, LineOf(part), "a part's \"map\" is \"metres\" or \"face\"");
}

/// Every office surface is drawn with its one texture, modulated by the light.
constexpr std::string_view kSurfacePass = "stock/OnePass";

// One object: a cluster per coloured part, each made of boxes.
std::string ObjectText(const fs::path& file, const toml::table& object, std::set<std::string>& materials)
{
    const std::string name = Text(file, object, "name");
    const toml::array* parts = object["part"].as_array();
    if (parts == nullptr || parts->empty())
        throw Error(file, LineOf(object), "the object \"" + name + "\" has no parts");
    // Materials and buffers are written as the parts are read. The clusters, which refer to both
    // by name, are gathered aside and added at the end.
    std::ostringstream text;
    text << "model " << name << '\n';
    std::ostringstream clusters;
    size_t part = 0;
    for (const toml::node& node : *parts) {
        const toml::table* table = node.as_table();
        if (table == nullptr)
            throw Error(file, LineOf(node), "a part is a table of a material and boxes");
        const std::string material = Text(file, *table, "material");
        // Tested before the material joins the set, which is shared by all objects and handed to
        // OfficeTexturePackage at the end.
        if (!OfficeMaterialDrawn(material))
            throw Error(file, LineOf(*table), "the office has no texture for the material \"" + material + "\"");
        materials.insert(material);
        const TextureMap map = MapOf(file, *table);
        // The part number keeps the names apart when two parts use one material: WOOD would give
        // WOOD_0 and WOOD_1, both with the texture WOOD.
        text << "material " << material << "_" << part << " pass=" << kSurfacePass << " texture=" << material << '\n';
        const toml::array* boxes = (*table)["boxes"].as_array();
        if (boxes == nullptr || boxes->empty())
            throw Error(file, LineOf(*table), "a part has at least one box");
        std::ostringstream vertices;
        std::ostringstream indices;
        // Starts from 0 for each part, as each has its own buffer and its indices count within it.
        size_t next = 0;
        for (const toml::node& box : *boxes)
            AppendBox(vertices, indices, next, Numbers(file, box, 6, "a box"), map);
        text << "buffer part" << part << " plain\n" << vertices.str();
        clusters << "cluster part" << part << " material=" << material << "_" << part << '\n' << indices.str();
        ++part;
    }
    text << clusters.str();
    return text.str();
}

/// A place that shows an object, and whether that object turns on the spot while its hotspot has work waiting.
struct Dressed {
    std::string locator;
    std::string object;
    // Ends up as the highlight attribute of the place's document.
    bool spins = false;
};

// What RoomOf makes of a room's table: the item number for its model, the model text with the
// locators, and the places that need a dressing.
struct Room {
    size_t set = 0;
    std::string text;
    std::vector<Dressed> dressed;
};

/// The selectable places are named so; their objects spin while work waits, unless the place says `spin = false`
/// (a chair that somebody sits in stays put under him).
bool SpinsByName(const std::string& locator)
{
    // The test knows these three spellings of the prefix; another mix of cases, or a name without
    // the underscore, doesn't count.
    return locator.starts_with("SELECT_") || locator.starts_with("select_") || locator.starts_with("Select_");
}

/// A place named by the room; it shows the object when one is named.
void AddPlace(const fs::path& file, const toml::node& at, const std::string& locator, const std::vector<float>& where,
              const std::optional<std::string>& object, bool spins, const std::map<std::string, size_t>& objects,
              std::ostringstream& text, Room& out)
{
    // The locator is written whether or not an object is shown, so a place can simply mark a spot.
    // The four numbers are x, y, z and the heading.
    text << "locator " << locator << ' ' << where[0] << ' ' << where[1] << ' ' << where[2] << ' ' << where[3] << '\n';
    if (!object)
        return;
    // The map is filled as objects are compiled, so a name found here has its model in the pack.
    if (!objects.contains(*object))
        throw Error(file, LineOf(at), "no object is called \"" + *object + "\"");
    out.dressed.push_back({locator, *object, spins});
}

/// The largest row a room may lay out, and the widest number a row's places carry.
constexpr int64_t kMostRowPlaces = 99;

/// A row of numbered places: the prefix and the number in two digits, each a step further from the first.
void AddRow(const fs::path& file, const toml::table& row, const std::map<std::string, size_t>& objects,
            std::ostringstream& text, Room& out)
{
    // With at = "SEAT_", first = 3, count = 2, an x of 1 and a step of 0.5 in x, the places are
    // SEAT_03 at 1 and SEAT_04 at 1.5.
    const std::string prefix = Text(file, row, "at");
    const int64_t first = row["first"].value_or<int64_t>(1);
    const int64_t count = row["count"].value_or<int64_t>(0);
    // A missing count reads as 0 and is refused. The last number is first + count - 1, so first =
    // 90 leaves room for 10 places.
    if (count < 1 || first < 0 || first + count - 1 > kMostRowPlaces)
        throw Error(file, LineOf(row), "a row numbers from \"first\" (0 up) \"count\" places, the last at most 99");
    const std::vector<float> where = Numbers(file, *row["where"].node(), 4, "a row's \"where\" (x y z heading)");
    const std::vector<float> step = Numbers(file, *row["step"].node(), 3, "a row's \"step\" (x y z)");
    const std::optional<std::string> object = row["show"].value<std::string>();
    for (int64_t i = 0; i < count; ++i) {
        const int64_t number = first + i;
        const std::string locator = prefix + (number < 10 ? "0" : "") + std::to_string(number);
        // Each place is worked out from the first and not from the one before, so rounding doesn't
        // add up along the row. The heading stays the same.
        const auto along = static_cast<float>(i);
        const std::vector<float> at{where[0] + step[0] * along, where[1] + step[1] * along, where[2] + step[2] * along,
                                    where[3]};
        // A row has no spin setting of its own; its places go by their names.
        AddPlace(file, row, locator, at, object, SpinsByName(locator), objects, text, out);
    }
}

Room RoomOf(const fs::path& file, const toml::table& room, const std::map<std::string, size_t>& objects)
{
    Room out;
    const std::string name = Text(file, room, "name");
    const std::optional<int64_t> set = room["set"].value<int64_t>();
    // Items from 200 up belong to the objects, and the set number is used as an index into the 200
    // items reserved below them.
    if (!set || *set < 0 || static_cast<size_t>(*set) >= kFirstObjectItem)
        throw Error(file, LineOf(room), "a room's \"set\" is its object-set number, below 200");
    out.set = static_cast<size_t>(*set);
    std::ostringstream text;
    // A model must have geometry: the room's floor.
    text << "model room_" << name << "\nmaterial floor pass=" << kSurfacePass << " texture=FLOOR\nbuffer floor plain\n"
         << "v -1 0 -1 0 1 0 0 0\nv 1 0 -1 0 1 0 0 0\nv 0 0 1 0 1 0 0 0\ncluster floor material=floor\ni 0 1 2\n";
    if (const toml::array* places = room["place"].as_array()) {
        for (const toml::node& node : *places) {
            const toml::table* place = node.as_table();
            if (place == nullptr)
                throw Error(file, LineOf(node), "a place is a table");
            const std::string locator = Text(file, *place, "at");
            const std::vector<float> where = Numbers(file, *(*place)["where"].node(), 4, "\"where\" (x y z heading)");
            const toml::node_view<const toml::node> spin = (*place)["spin"];
            // Without this test a spin of another type, such as a string, would quietly fall back
            // to the rule by name.
            if (spin && !spin.is_boolean())
                throw Error(file, LineOf(*spin.node()), "a place's \"spin\" is true or false");
            AddPlace(file, *place, locator, where, (*place)["show"].value<std::string>(),
                     spin.value_or(SpinsByName(locator)), objects, text, out);
        }
    }
    if (const toml::array* rows = room["row"].as_array()) {
        for (const toml::node& node : *rows) {
            const toml::table* row = node.as_table();
            if (row == nullptr)
                throw Error(file, LineOf(node), "a row of places is a table");
            AddRow(file, *row, objects, text, out);
        }
    }
    if (const toml::array* cameras = room["camera"].as_array()) {
        for (const toml::node& node : *cameras) {
            const toml::table* camera = node.as_table();
            if (camera == nullptr || !(*camera)["ids"].is_array())
                throw Error(file, LineOf(node), "a camera is a table of ids, a place and a look");
            const std::vector<float> at = Numbers(file, *(*camera)["at"].node(), 3, "a camera's \"at\"");
            const std::vector<float> look = Numbers(file, *(*camera)["look"].node(), 3, "a camera's \"look\"");
            // One camera may serve several ids: ids = [3, 4] writes CAM_3, CAMT_3, CAM_4 and
            // CAMT_4, where CAM holds the place and CAMT the point looked at.
            for (const toml::node& id : *(*camera)["ids"].as_array()) {
                // A value that can't be read as a whole number becomes -1 and so meets the same
                // fault as a negative id.
                const int64_t n = id.value_or<int64_t>(-1);
                if (n < 0)
                    throw Error(file, LineOf(id), "a camera id is a whole number");
                text << "locator CAM_" << n << ' ' << at[0] << ' ' << at[1] << ' ' << at[2] << " 0\n";
                text << "locator CAMT_" << n << ' ' << look[0] << ' ' << look[1] << ' ' << look[2] << " 0\n";
            }
        }
    }
    out.text = text.str();
    return out;
}

// Builds the XML document that ties a name to the object shown under it. Without highlight the
// attribute is left out altogether, not written as false.
std::vector<std::byte> Dressing(const std::string& locator, const std::string& object, bool highlight)
{
    std::string text = "<?xml version=\"1.0\"?>\n<xmlobjs version=\"1\">\n<operations>\n"
                       "<op type=\"locatorname\" value=\"" +
                       locator + "\"/>\n<op type=\"default\" resource=\"" + object + "\"" +
                       (highlight ? " highlight=\"true\"" : "") + "/>\n</operations>\n</xmlobjs>\n";
    std::vector<std::byte> bytes;
    for (const char c : text)
        bytes.push_back(static_cast<std::byte>(c));
    // The zero byte ends the text as a C string and counts towards the item's size.
    bytes.push_back(std::byte{0});
    return bytes;
}

}  // namespace

CompiledOffice CompileOfficeDescription(const fs::path& file)
{
    toml::table description;
    try {
        description = toml::parse(ReadText(file), file.string());
    } catch (const toml::parse_error& error) {
        throw Error(file, error.source().begin.line, error.description());
    }
    // The first 200 items exist from the start without bytes, so the first object lands at 200 and
    // a set number that no room uses stays an empty item.
    std::vector<PackItem> items(kFirstObjectItem);
    std::map<std::string, size_t> objects;
    // FLOOR is in the set from the start because RoomOf gives that texture to each room's floor,
    // while rooms add no materials themselves.
    std::set<std::string> materials{"FLOOR"};
    if (const toml::array* list = description["object"].as_array()) {
        for (const toml::node& node : *list) {
            const toml::table* object = node.as_table();
            if (object == nullptr)
                throw Error(file, LineOf(node), "an object is a table");
            CompiledModel model = CompileModelText(ObjectText(file, *object, materials), file);
            if (objects.contains(model.name))
                throw Error(file, LineOf(*object), "the object \"" + model.name + "\" is described twice");
            // The size before the push is the index that the object is about to get.
            objects[model.name] = items.size();
            items.push_back({model.name, std::move(model.image)});
        }
    }
    std::vector<PackItem> dressings;
    std::map<std::string, std::string> dressedWith;  // locator: object
    const toml::array* rooms = description["room"].as_array();
    if (rooms == nullptr || rooms->empty())
        throw Error(file, "the office has no rooms");
    for (const toml::node& node : *rooms) {
        const toml::table* table = node.as_table();
        if (table == nullptr)
            throw Error(file, LineOf(node), "a room is a table");
        Room room = RoomOf(file, *table, objects);
        // An item without bytes is a free set number, so bytes found here mean that an earlier
        // room has taken it.
        if (!items[room.set].bytes.empty())
            throw Error(file, LineOf(*table), "two rooms use object set " + std::to_string(room.set));
        CompiledModel model = CompileModelText(room.text, file);
        items[room.set] = {model.name, std::move(model.image)};
        for (const auto& [locator, object, spins] : room.dressed) {
            // A locator's dressing is found by its name alone, so one name dresses one object in every room.
            if (const auto other = dressedWith.find(locator); other != dressedWith.end() && other->second != object)
                throw Error(file, LineOf(*table),
                            "the place \"" + locator + "\" shows \"" + object + "\" here and \"" + other->second +
                                "\" in another room; a place's name picks one object");
            // The name is already dressed with the same object, so one document is enough. The
            // first place met decides, its spin included.
            if (!dressedWith.emplace(locator, object).second)
                continue;
            dressings.push_back({locator, Dressing(locator, object, spins)});
        }
    }
    // Documents that scenes create their objects from by name, besides those of the rooms' places.
    if (const toml::array* documents = description["document"].as_array()) {
        for (const toml::node& node : *documents) {
            const toml::table* document = node.as_table();
            if (document == nullptr)
                throw Error(file, LineOf(node), "a document is a table of a name and the object it shows");
            const std::string name = Text(file, *document, "name");
            const std::string object = Text(file, *document, "show");
            if (!objects.contains(object))
                throw Error(file, LineOf(*document), "no object is called \"" + object + "\"");
            // The list already holds the dressings of the places, so a document can't take a
            // place's name either, even to show the same object.
            if (std::ranges::any_of(dressings, [&](const PackItem& item) { return item.name == name; }))
                throw Error(file, LineOf(*document), "the document \"" + name + "\" is named twice");
            dressings.push_back({name, Dressing(name, object, false)});
        }
    }
    // The textures are made last, when all objects have added their materials to the set.
    return {WritePack(items), WritePack(dressings), OfficeTexturePackage(materials)};
}

// The office is optional: without office.toml none of these files is written, the teams' textures
// included.
void CompileOffice(const Job& job)
{
    const fs::path file = job.source / "office" / "office.toml";
    if (!fs::exists(file))
        return;
    const CompiledOffice office = CompileOfficeDescription(file);
    // Gives a view and not a copy, so the vector must outlive the call that reads it. The unnamed
    // one passed for ofteam.dat does, as it lives to the end of its statement.
    auto bytes = [](const std::vector<std::byte>& b) {
        return std::span(reinterpret_cast<const uint8_t*>(b.data()), b.size());
    };
    WriteOutput(job, "envobjs.dat", bytes(office.objects));
    WriteOutput(job, "dynobjs.dat", bytes(office.dressings));
    WriteOutput(job, "offtex.dat", bytes(office.textures));
    const std::vector<OfficeTeam> teams = ReadOfficeTeams(job.source / "league" / "teams.toml");
    WriteOutput(job, "ofteam.dat", bytes(OfficeTeamTexturePackage(teams)));
}

}  // namespace content
