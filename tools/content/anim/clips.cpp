/*
 * Compiles textual clip descriptions into the animation pack that the job writes out.
 * CompileClipText runs one text through Parser, which checks it line by line and collects Clip
 * records; Key then samples each clip into key frames and Script lists their numbers as words.
 * CompileAnims does this per `.anim` file and merges the banks, shifting key and script numbers so
 * that they stay right in the joined lists. It fills the pack's items by fixed index: banks and
 * skeletons, then scenes, which are given the merged people bank, then the feel table. Faults are
 * thrown as Error before the final write.
 */
#include "content/anim/clips.h"
#include "content/anim/templates/catch_clips.h"

#include "anim/figure_skeleton.h"
#include "anim/people_clips.h"
#include "anim/script.h"
#include "anim/skeleton.h"
#include "anim/tracks.h"
#include "content/anim/clip_template.h"
#include "content/anim/feel_table.h"
#include "content/anim/match_scenes.h"
#include "content/anim/office_scenes.h"
#include "content/anim/source_words.h"
#include "content/pack/pack.h"
#include "match/world/people/feel.h"

#include <charconv>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>

namespace content {
namespace {

namespace fs = std::filesystem;

// Rotations are 16-bit with 65536 units to a full turn, so 90 degrees is 16384.
constexpr float kUnitsPerDegree = 65536.0f / 360;
// Units to a yard, for root height and forward travel. A height of 1.0 becomes 4096, and since
// heights are stored in 16 bits they must stay below 8.
constexpr float kPositionUnits = 4096;
// A clip's period counts sixteenths of a tick between keys, so a period of 24 is one and a half
// ticks.
constexpr float kSixteenthsPerTick = 16;
// Bounds one clip; CompileClipText also holds the sum of a text's clips against kWordKeyLimit.
constexpr uint32_t kMaxKeys = 0x4000;

enum class Shape { Hold, Wave, Ease };

// One bend of one bone about one axis. Parser fills it by position, so the order of the fields
// matters: a wave passes 0 for `to` to reach `cycles` and `phase`.
struct Motion {
    Shape shape = Shape::Hold;
    uint8_t bone = 0;
    uint8_t axis = 0;
    float degrees = 0;  ///< held angle, wave amplitude, or an ease's start
    float to = 0;       ///< an ease's end
    float cycles = 0;
    float phase = 0;  ///< in turns
};

struct Clip {
    std::string name;
    uint16_t id = 0;
    uint32_t keys = 0;
    uint8_t period = 16;
    bool loop = false;
    bool shift = false;
    float height = 1.0f;
    float heightTo = 1.0f;  ///< eased toward over the clip
    float speed = 0;        ///< yards a second, forward
    std::vector<Motion> motions;
    // Events of the same key keep the order in which the text gives them, and Script emits them in
    // that order.
    std::multimap<uint32_t, uint16_t> events;  ///< before which key, which code
    // Kept because the key frame limit is checked after parsing, when the parser's own line count
    // is gone.
    size_t line = 0;
};

// Reads one text, once: Run moves the collected clips out. A `clip` line opens a clip, and the
// lines after it change that clip until the next `clip` line.
class Parser {
public:
    Parser(const fs::path& file) : file_(file) {}

    std::vector<Clip> Run(std::string_view text)
    {
        std::istringstream in{std::string(text)};
        std::string line;
        while (std::getline(in, line)) {
            // Counted before the line is looked at, so blank lines count too and errors name the
            // real line.
            ++line_;
            const std::vector<std::string> w = SourceWords(line);
            if (!w.empty())
                Line(w);
        }
        return std::move(clips_);
    }

private:
    [[noreturn]] void Fail(const std::string& what) const { throw Error(file_, line_, what); }

    float Number(const std::string& text) const
    {
        float value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The number must fill the whole word: "12x" stops early and is refused, and so is an
        // empty word.
        if (error != std::errc() || end != text.data() + text.size())
            Fail("\"" + text + "\" is not a number");
        return value;
    }

    uint32_t Whole(const std::string& text) const
    {
        const float value = Number(text);
        // The text goes through Number first, so "16.0" and "1e2" pass as 16 and 100, while "2.5"
        // and "-1" fail.
        if (value < 0 || value != std::floor(value))
            Fail("\"" + text + "\" is not a whole number");
        return static_cast<uint32_t>(value);
    }

    Clip& Current()
    {
        if (clips_.empty())
            Fail("a clip's line comes before any \"clip\"");
        return clips_.back();
    }

    uint8_t Bone(const std::string& name) const
    {
        // The index in kFigureBones is the bone's number; Key uses it to find the bone's three
        // rotations.
        for (size_t i = 0; i < anim::kFigureBones.size(); ++i)
            if (anim::kFigureBones[i].name == name)
                return static_cast<uint8_t>(i);
        Fail("the figure has no bone \"" + name + "\"");
    }

    uint8_t Axis(const std::string& name) const
    {
        if (name == "x" || name == "y" || name == "z")
            return static_cast<uint8_t>(name[0] - 'x');
        Fail("an axis is x, y or z, not \"" + name + "\"");
    }

    // `count` includes the verb itself: `pose` needs 4 words and its error speaks of 3 values.
    void Need(const std::vector<std::string>& w, size_t count) const
    {
        if (w.size() != count)
            Fail("\"" + w[0] + "\" takes " + std::to_string(count - 1) + " values");
    }

    void ClipLine(const std::vector<std::string>& w)
    {
        if (w.size() < 2)
            Fail("a clip needs a name");
        Clip clip;
        clip.name = w[1];
        clip.line = line_;
        for (size_t i = 2; i < w.size(); ++i) {
            const std::string& option = w[i];
            // Without a `=`, find gives npos, so `key` is the whole word and `value` is empty. A
            // bare `id` thus fails in Whole as not a number, and `loop=1` is refused because flags
            // are compared as whole words.
            const size_t eq = option.find('=');
            const std::string key = option.substr(0, eq);
            const std::string value = eq == std::string::npos ? "" : option.substr(eq + 1);
            if (key == "id")
                clip.id = static_cast<uint16_t>(Whole(value));
            else if (key == "keys")
                clip.keys = Whole(value);
            else if (key == "period")
                clip.period = static_cast<uint8_t>(Whole(value));
            else if (option == "loop")
                clip.loop = true;
            else if (option == "shift")
                clip.shift = true;
            else
                Fail("a clip has no option \"" + option + "\"");
        }
        // `keys` starts at 0, so leaving it out fails here as well. Two is the least because Key
        // divides by the number of steps, keys - 1.
        if (clip.keys < 2 || clip.keys > kMaxKeys)
            Fail("a clip has 2 to " + std::to_string(kMaxKeys) + " keys");
        if (clip.period == 0)
            Fail("a clip's period is at least one sixteenth of a tick");
        // A name and id that both match a listed clip pass, and so do a name and id that are both
        // unlisted. A listed name with another id, or a listed id with another name, fails.
        for (const anim::PeopleClip& known : anim::kPeopleClips)
            if ((known.name == clip.name) != (known.id == clip.id))
                Fail("the clip \"" + clip.name + "\" and the id " + std::to_string(clip.id) +
                     " do not match the game's list of people animations");
        // Covers this text only; CompileAnims compares ids across files.
        for (const Clip& other : clips_)
            if (other.id == clip.id || other.name == clip.name)
                Fail("a second clip \"" + clip.name + "\" or id " + std::to_string(clip.id));
        clips_.push_back(clip);
    }

    void Line(const std::vector<std::string>& w)
    {
        const std::string& verb = w[0];
        if (verb == "clip")
            return ClipLine(w);
        // Fetched before the verb is checked, so any line but `clip` at the top of a text reports
        // the missing clip, even if its verb is unknown.
        Clip& clip = Current();
        if (verb == "height") {
            if (w.size() != 2 && w.size() != 3)
                Fail("\"height\" takes a height, or a height and the one it eases to");
            clip.height = Number(w[1]);
            // With one value both ends are equal, which makes the ease in Key a constant height.
            clip.heightTo = w.size() == 3 ? Number(w[2]) : clip.height;
        } else if (verb == "advance") {
            Need(w, 2);
            clip.speed = Number(w[1]);
        } else if (verb == "pose") {
            Need(w, 4);
            clip.motions.push_back({Shape::Hold, Bone(w[1]), Axis(w[2]), Number(w[3])});
        } else if (verb == "wave") {
            Need(w, 6);
            clip.motions.push_back({Shape::Wave, Bone(w[1]), Axis(w[2]), Number(w[3]), 0, Number(w[4]), Number(w[5])});
        } else if (verb == "ease") {
            Need(w, 5);
            clip.motions.push_back({Shape::Ease, Bone(w[1]), Axis(w[2]), Number(w[3]), Number(w[4])});
        } else if (verb == "event") {
            Need(w, 3);
            const uint32_t key = Whole(w[1]);
            const uint32_t code = Whole(w[2]);
            // The code is later joined by OR to kWordEventFirst, so it must fit the mask to leave
            // the word's other bits alone.
            if (key >= clip.keys || code == 0 || code > anim::kWordEventCodeMask)
                Fail("an event lies on a key of the clip and has a code from 1 to 4095");
            clip.events.emplace(key, static_cast<uint16_t>(code));
        } else {
            Fail("unknown line \"" + verb + "\"");
        }
    }

    fs::path file_;
    size_t line_ = 0;
    std::vector<Clip> clips_;
};

// The angle of one motion at time t, from 0 to 1 over the clip. A wave of 10 degrees with phase
// 0.25 starts at its peak, 10. An ease from 10 to 30 starts and ends slowly: 10 at t = 0, 20 at t
// = 0.5 and 30 at t = 1.
float MotionDegrees(const Motion& m, float t)
{
    switch (m.shape) {
    case Shape::Hold:
        return m.degrees;
    case Shape::Wave:
        return m.degrees * std::sin(2 * std::numbers::pi_v<float> * (m.cycles * t + m.phase));
    case Shape::Ease:
        return m.degrees + (m.to - m.degrees) * (1 - std::cos(std::numbers::pi_v<float> * t)) / 2;
    }
    return 0;
}

/// Key i of a clip of n steps: t runs from 0 at the first key to 1 at the last.
KeyFrameDesc Key(const Clip& clip, uint32_t i)
{
    // At least 1, since ClipLine refuses clips of fewer than two keys.
    const uint32_t steps = clip.keys - 1;
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    KeyFrameDesc key;
    const float height =
        clip.height + (clip.heightTo - clip.height) * (1 - std::cos(std::numbers::pi_v<float> * t)) / 2;
    key.height = static_cast<int16_t>(std::lround(height * kPositionUnits));
    // Real time from the first key, not the share t: travel grows evenly with the key number,
    // while height follows an eased curve.
    const float seconds = static_cast<float>(i) * clip.period / kSixteenthsPerTick / anim::kTicksPerSecond;
    key.z = static_cast<int32_t>(std::lround(clip.speed * seconds * kPositionUnits));
    // Bones without a motion keep zero rotations.
    key.rotations.assign(anim::kFigureBoneCount * 3, 0);
    for (const Motion& m : clip.motions) {
        const float degrees = MotionDegrees(m, t);
        // Three values to a bone: bone 2, axis y is slot 2 * 3 + 1 = 7. Motions on the same slot
        // add up, so a wave can ride on a held pose.
        int16_t& value = key.rotations[m.bone * 3u + m.axis];
        // The narrowing wraps by whole turns, which leaves the angle the same: 200 degrees is
        // 36409 units and is stored as -29127, or -160 degrees.
        value = static_cast<int16_t>(value + std::lround(degrees * kUnitsPerDegree));
    }
    return key;
}

// Lists the clip's keys in play order, with the words that belong before a key ahead of it. A
// looping, shifting clip of 3 keys with firstKey 10 and event 5 on key 1 gives: mark A, 10, mark
// B, event 5, 11, 12, restart.
ScriptDesc Script(const Clip& clip, uint16_t firstKey)
{
    ScriptDesc script;
    script.periodSixteenths = clip.period;
    script.trackFlags = clip.shift ? anim::kTrackRootShiftOut : 0;
    const bool marks = clip.loop && clip.shift;
    for (uint32_t i = 0; i < clip.keys; ++i) {
        // Around a loop the root restarts from 0: mark A takes the wrap step as no travel, mark B ends that.
        if (marks && i == 0)
            script.words.push_back(anim::kWordRootMarkA);
        if (marks && i == 1)
            script.words.push_back(anim::kWordRootMarkB);
        for (auto [at, end] = clip.events.equal_range(i); at != end; ++at)
            script.words.push_back(static_cast<uint16_t>(anim::kWordEventFirst | at->second));
        script.words.push_back(static_cast<uint16_t>(firstKey + i));
    }
    script.words.push_back(clip.loop ? anim::kWordRestart : anim::kWordEnd);
    return script;
}

}  // namespace

BankDesc CompileClipText(std::string_view text, const fs::path& file)
{
    BankDesc bank;
    bank.setKey = anim::kPeopleSet;
    bank.bankNumber = anim::kPeopleBankNumber;
    // Run returns the clips by value, so they outlive the temporary Parser during the loop.
    for (const Clip& clip : Parser(file).Run(text)) {
        const auto first = static_cast<uint16_t>(bank.keyFrames.size());
        // Checked before any key is added. The clip's last key is first + keys - 1, so a sum equal
        // to the limit still fits.
        if (first + clip.keys > anim::kWordKeyLimit)
            throw Error(file, clip.line, "the bank holds more key frames than a script can number");
        for (uint32_t i = 0; i < clip.keys; ++i)
            bank.keyFrames.push_back(Key(clip, i));
        const auto entry = static_cast<uint16_t>(bank.scripts.size());
        bank.scripts.push_back(Script(clip, first));
        bank.rows.push_back({clip.id, {entry}});
    }
    return bank;
}

void CompileAnims(const Job& job)
{
    const fs::path folder = job.source / "anims";
    BankDesc people;
    people.setKey = anim::kPeopleSet;
    people.bankNumber = anim::kPeopleBankNumber;
    for (const fs::path& file : FilesBelow(folder, ".anim")) {
        BankDesc part = CompileClipText(ReadText(file), file);
        // Both bases are taken before this file's frames and scripts are appended, so they are the
        // positions its first ones will get.
        const auto keyBase = static_cast<uint16_t>(people.keyFrames.size());
        const auto scriptBase = static_cast<uint16_t>(people.scripts.size());
        for (ScriptDesc& script : part.scripts)
            for (uint16_t& word : script.words)
                if (word < anim::kWordKeyLimit)
                    word = static_cast<uint16_t>(word + keyBase);
        for (RowDesc& row : part.rows) {
            // The parser knows one file at a time, so an id repeated in another file is first seen
            // here.
            for (const RowDesc& existing : people.rows)
                if (existing.animId == row.animId)
                    throw Error(file, "the animation id " + std::to_string(row.animId) + " is given twice");
            for (uint16_t& entry : row.entries)
                entry = static_cast<uint16_t>(entry + scriptBase);
            people.rows.push_back(row);
        }
        people.keyFrames.insert(people.keyFrames.end(), part.keyFrames.begin(), part.keyFrames.end());
        people.scripts.insert(people.scripts.end(), part.scripts.begin(), part.scripts.end());
    }
    // Comparing ids is enough, because ClipLine has already tied each listed id to its name.
    for (const anim::PeopleClip& known : anim::kPeopleClips) {
        bool found = false;
        for (const RowDesc& row : people.rows)
            found = found || row.animId == known.id;
        if (!found)
            throw Error(folder, "no clip \"" + std::string(known.name) + "\", which the game plays");
    }

    // Indexing does not grow the vector, so the fixed indexes filled before the scenes must not
    // exceed kFigureSkeletonItem.
    std::vector<PackItem> items(anim::kFigureSkeletonItem + 1);
    items[anim::kPeopleBankItem] = {"PEOPLE_BANK", WriteBankImage(people)};
    const ClipBook match = BuildMatchClips();
    items[anim::kMatchPlayerBankItem] = {"PLAYER_BANK", WriteBankImage(MatchClipBank(match, ClipSet::Players))};
    items[anim::kMatchOfficialBankItem] = {"OFFICIAL_BANK", WriteBankImage(MatchClipBank(match, ClipSet::Officials))};
    items[anim::kMatchSidelineBankItem] = {"SIDELINE_BANK", WriteBankImage(MatchClipBank(match, ClipSet::Sideline))};
    items[anim::kMatchPairCatalogueItem] = {"PAIR_CATALOGUE",
                                            WriteBankImage(MatchClipBank(match, ClipSet::PairCatalogue))};
    items[anim::kMatchCatchBanksItem] = {"CATCH_BANKS", WriteCatchBanks(match)};
    items[anim::kMatchRouteCutsItem] = {"ROUTE_CUTS", WriteRouteCuts(match)};
    const std::vector<std::byte> skeleton = WriteFigureSkeleton();
    items[anim::kPlayerSkeletonItem] = {"PLAYER_SKELETON", skeleton};
    items[anim::kFigureSkeletonItem] = {"FIGURE_SKELETON", skeleton};
    for (const fs::path& file : FilesBelow(folder, ".scenes")) {
        if (file.filename() == "match.scenes")
            CompileMatchScenes(ReadText(file), file, people, items);
        else
            CompileOfficeScenes(ReadText(file), file, people, items);
    }
    const fs::path feelFile = folder / "feel.table";
    if (!fs::exists(feelFile))
        throw Error(feelFile, "the feel table is missing");
    // Grows the list when it is too short and never cuts it, so items placed by the scenes stay.
    if (items.size() <= match::kFeelTableItem)
        items.resize(match::kFeelTableItem + 1);
    items[match::kFeelTableItem] = {"FEEL_TABLE", CompileFeelTable(ReadText(feelFile), feelFile)};
    // Runs after all items are placed, because an empty name is what marks an unused slot: slot 7
    // becomes "SPARE_7".
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name.empty())
            items[i].name = "SPARE_" + std::to_string(i);
    const std::vector<std::byte> pack = WritePack(items);
    WriteOutput(job, std::string(anim::kAnimDataFile), {reinterpret_cast<const uint8_t*>(pack.data()), pack.size()});
}

}  // namespace content
