/*
 * Turns the text that lists the office rows and their scenes into items of the pack. The text is
 * parsed to its end before anything is placed, so a faulty line throws while `items` is still
 * untouched. Each row then becomes one scene file and one bank per scene, and a scene's index ties
 * the two together: the file stores the index, and the bank lies that many items past the row's
 * animation base.
 */
#include "content/anim/office_scenes.h"

#include "anim/people_clips.h"
#include "content/anim/source_words.h"
#include "content/common/job.h"
#include "office/people/actor_rows.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace content {
namespace {

/// The layout that the game reads: a count, an offset for each scene, 20-byte scene records, 32-byte entries.
constexpr uint32_t kSceneRecordBytes = 20;
constexpr uint32_t kEntryBytes = 32;
constexpr uint32_t kMostScenesOfARow = 256;

// A clip's index here is its scene's number, so the order of the scene lines decides which
// animation item each scene gets.
struct Row {
    std::vector<uint16_t> clips;  ///< the clip of each scene's one person
};

// Reads line by line with `row` as the current row, to which scene lines are added. The map sorts
// by row number, so rows are placed in ascending order whatever their order in the text.
std::map<uint8_t, Row> Parse(std::string_view text, const std::filesystem::path& file)
{
    std::map<uint8_t, Row> rows;
    std::optional<uint8_t> row;
    std::istringstream in{std::string(text)};
    size_t lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        const std::vector<std::string> w = SourceWords(line);
        if (w.empty())
            continue;
        // Throws, so the code after a failed check is not reached and may read `*n`, `*row` and
        // `*clip` without asking again.
        const auto fail = [&](const std::string& what) { throw Error(file, lineNumber, what); };
        if (w[0] == "row") {
            const std::optional<uint32_t> n = w.size() == 2 ? WholeNumber<uint32_t>(w[1]) : std::nullopt;
            if (!n || *n < office::kFirstOfficeRow || *n >= office::kActorRowCount)
                fail("a row is one of the office's actor rows, 8 to 13");
            row = static_cast<uint8_t>(*n);
            if (rows.contains(*row))
                fail("row " + w[1] + " is given twice");
            // Entered at once, so that a repeated row is noticed even when the first had no
            // scenes. A row left empty still gets a scene file, of 4 bytes with a count of 0.
            rows[*row] = {};
        } else if (w[0] == "scene") {
            if (!row)
                fail("a scene comes before any \"row\"");
            if (w.size() < 2 || w.size() > 3)
                fail("a scene names its clip, and may say how many times: scene CLIP [times=N]");
            const std::optional<uint16_t> clip = PeopleClipId(w[1]);
            if (!clip)
                fail("no clip \"" + w[1] + "\" among the people's clips");
            uint32_t times = 1;
            if (w.size() == 3) {
                const std::optional<uint32_t> n =
                    w[2].starts_with("times=") ? WholeNumber<uint32_t>(w[2].substr(6)) : std::nullopt;
                if (!n || *n == 0)
                    fail("\"" + w[2] + "\" is not times=N with N from 1");
                times = *n;
            }
            std::vector<uint16_t>& clips = rows[*row].clips;
            // Counts the scenes after repetition: with 250 present, times=6 just fits and times=7
            // is refused.
            if (clips.size() + times > kMostScenesOfARow)
                fail("a row holds at most 256 scenes");
            clips.insert(clips.end(), times, *clip);
        } else {
            fail("unknown line \"" + w[0] + "\"");
        }
    }
    return rows;
}

// Copies the value in the machine's own byte order. Nothing checks the bounds, so the caller must
// have sized `bytes` to hold `at + size`.
void Put(std::vector<std::byte>& bytes, size_t at, const void* value, size_t size)
{
    std::memcpy(bytes.data() + at, value, size);
}

// Growing the list leaves empty items in the gap, and an item already at the index is replaced.
void Place(std::vector<PackItem>& items, uint32_t item, std::string name, std::vector<std::byte> bytes)
{
    if (items.size() <= item)
        items.resize(item + 1);
    items[item] = {std::move(name), std::move(bytes)};
}

}  // namespace

// Three blocks follow the count: offsets, records, entries. For two clips the records start at 4 +
// 8 = 12, the entries at 12 + 40 = 52, and the file is 116 bytes long. The offsets written count
// from the start of the file, and bytes not set below stay zero.
std::vector<std::byte> ActorSceneFile(std::span<const uint16_t> clips)
{
    const auto count = static_cast<uint32_t>(clips.size());
    const uint32_t recordsAt = 4 + count * 4;
    const uint32_t entriesAt = recordsAt + count * kSceneRecordBytes;
    std::vector<std::byte> bytes(entriesAt + count * kEntryBytes);
    Put(bytes, 0, &count, 4);
    for (uint32_t scene = 0; scene < count; ++scene) {
        const uint32_t record = recordsAt + scene * kSceneRecordBytes;
        const uint32_t entry = entriesAt + scene * kEntryBytes;
        const auto item = static_cast<uint16_t>(scene);
        const uint16_t members = 1;
        const uint8_t enabled = 1;
        Put(bytes, 4 + scene * 4, &record, 4);
        Put(bytes, record, &item, 2);
        Put(bytes, record + 2, &members, 2);
        Put(bytes, record + 16, &entry, 4);
        Put(bytes, entry + 4, &clips[scene], 2);
        Put(bytes, entry + 6, &enabled, 1);
    }
    return bytes;
}

// `row` indexes the table unchecked; Parse has already held it to the office's range.
void PlaceActorRow(uint8_t row, std::span<const uint16_t> clips, const BankDesc& people, std::vector<PackItem>& items)
{
    const office::ActorRowNumbers& numbers = office::kActorRows[row];
    Place(items, numbers.sceneItem, "SCENES_" + std::to_string(row), ActorSceneFile(clips));
    for (uint32_t scene = 0; scene < clips.size(); ++scene) {
        const uint32_t item = numbers.animationBase + scene;
        // A fresh copy for each scene: the clips are the same in each bank, and only the set key
        // and the number differ.
        BankDesc bank = people;
        bank.setKey = office::kActorSceneBankSet;
        bank.bankNumber = static_cast<uint16_t>(item);
        Place(items, item, "SCENE_BANK_" + std::to_string(item), WriteBankImage(bank));
    }
}

std::optional<uint16_t> PeopleClipId(std::string_view name)
{
    const auto clip = std::ranges::find(anim::kPeopleClips, name, &anim::PeopleClip::name);
    return clip == anim::kPeopleClips.end() ? std::nullopt : std::optional(clip->id);
}

void CompileOfficeScenes(std::string_view text, const std::filesystem::path& file, const BankDesc& people,
                         std::vector<PackItem>& items)
{
    for (const auto& [row, scenes] : Parse(text, file))
        PlaceActorRow(row, scenes.clips, people, items);
}

}  // namespace content
