/*
 * Compiles movie sources into the packs the game loads. A parser walks the tokens, gathers
 * characters, frames and exports, and emits script code into the image as it goes; once the tokens
 * run out it writes the records that point at that code, then the tables that point at the
 * records. Character names are resolved in this second phase, so a source may place or export what
 * it declares further down. Image, header and shapes are packed for each movie, and the last part
 * collects these packs and lists them in a project table keyed by name hashes.
 */
#include "content/movie/movie.h"

#include "content/movie/image_writer.h"
#include "content/movie/lexer.h"
#include "content/movie/script.h"
#include "content/pack/pack.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <optional>

namespace content::movie {
namespace {

namespace fs = std::filesystem;

/// Character kinds of the image.
constexpr uint32_t kShapeKind = 1;
constexpr uint32_t kTextKind = 2;
constexpr uint32_t kFontKind = 3;
constexpr uint32_t kClipKind = 5;
constexpr uint32_t kMovieKind = 9;

/// Frame record kinds.
constexpr uint32_t kActionsRecord = 1;
constexpr uint32_t kLabelRecord = 2;
constexpr uint32_t kPlaceRecord = 3;
constexpr uint32_t kRemoveRecord = 4;

/// Place flags.
constexpr uint32_t kPlaceHasCharacter = 0x2;
constexpr uint32_t kPlaceHasMatrix = 0x4;
constexpr uint32_t kPlaceHasColour = 0x8;
constexpr uint32_t kPlaceHasName = 0x20;
constexpr uint32_t kPlaceHasClipActions = 0x80;
// Written as a word it becomes 0xFFFFFFFF, since negative values go into the image in two's
// complement.
constexpr int32_t kNoClipDepth = -1;
constexpr int32_t kLowestDepth = -(1 << 16);
constexpr int32_t kHighestDepth = (1 << 16) - 1;
constexpr double kFullByte = 255;

/// Sizes of the records, in words.
constexpr uint32_t kTimelineWords = 14;
constexpr uint32_t kShapeWords = 7;
constexpr uint32_t kTextWords = 15;
constexpr uint32_t kPlaceWords = 16;

constexpr uint32_t kDefaultWidth = 640;
constexpr uint32_t kDefaultHeight = 480;
constexpr double kDefaultFramesPerSecond = 25;
constexpr double kMillisecondsPerSecond = 1000;
constexpr int kDefaultVersion = 7;

/// The events a placed clip's actions answer, by the name a movie writes in `on (...)`.
struct ClipEvent {
    std::string_view name;
    uint32_t bit;
};
constexpr std::array<ClipEvent, 17> kClipEvents{{
    {"load", 0x1},
    {"enterFrame", 0x2},
    {"unload", 0x4},
    {"mouseMove", 0x8},
    {"mouseDown", 0x10},
    {"mouseUp", 0x20},
    {"keyDown", 0x40},
    {"keyUp", 0x80},
    {"data", 0x100},
    {"initialize", 0x200},
    {"press", 0x400},
    {"release", 0x800},
    {"releaseOutside", 0x1000},
    {"rollOver", 0x2000},
    {"rollOut", 0x4000},
    {"dragOver", 0x8000},
    {"dragOut", 0x10000},
}};
// Kept out of the table above, so `ReadClipAction` tests for the name `construct` before it
// searches there.
constexpr uint32_t kConstructEvent = 0x40000;

/// Alignments of a text field by name.
constexpr std::array<std::string_view, 4> kAlignments{"left", "right", "centre", "justify"};

// A parsed value before its use is known. Numbers, true/false (as 1 and 0) and lists all land in
// `numbers`, and `NumberOf`, `TextOf` and `BoundsOf` check the shape when the value is read.
// `line` is the line of the key, for those errors.
struct Property {
    size_t line = 0;
    bool isText = false;
    std::string text;
    std::vector<double> numbers;
};
using Properties = std::map<std::string, Property>;

/// One `on (...) { ... }` of a placement: its events, and where its body's tokens start until compiled.
struct ClipAction {
    uint32_t events = 0;
    size_t bodyToken = 0;
    uint32_t code = 0;
};

// Either a placement or, with `remove` set, the removal of what lies at `depth`; a removal uses no
// field but `line` and `depth`. `character` stays a name until `WritePlace` looks it up.
struct Place {
    size_t line = 0;
    bool remove = false;
    std::string character;
    int32_t depth = 0;
    std::string instance;
    Properties properties;
    std::vector<ClipAction> actions;
};

// `code` is the image offset of the frame's compiled script, 0 when it has none. No script can lie
// at 0, because the image opens with reserved bytes.
struct Frame {
    std::string label;
    uint32_t code = 0;
    std::vector<Place> places;
};

// One struct serves every kind of character. Shapes, texts and fonts leave `frames` empty, clips
// and the movie itself leave `properties` empty, and an import keeps kind 0 and fills
// `sourceMovie` and `symbol` instead.
struct Character {
    std::string name;
    uint32_t kind = 0;
    size_t line = 0;
    Properties properties;
    std::vector<Frame> frames;
    bool imported = false;
    std::string sourceMovie;
    std::string symbol;
};

struct Export {
    std::string character;
    std::string symbol;
    size_t line;
};

// Parser and image writer in one. Script code goes into `out_` during parsing, while the records
// wait in `characters_` until `Write`. A character's position in `characters_` is its id in the
// image, so entries are only ever appended, never moved or removed.
class MovieParser {
public:
    MovieParser(std::string_view text, const fs::path& file)
        : file_(file), tokens_(Tokenize(text, file)), script_(tokens_, out_, file)
    {
        // Character 0 is the movie itself and owns the frames outside any clip. It is not entered
        // in `index_`, so no placement or export can name it.
        characters_.push_back({"", kMovieKind, 1, {}, {}, false, {}, {}});
    }

    CompiledMovie Compile()
    {
        while (Peek().kind != TokenKind::End)
            Declaration();
        return Write();
    }

private:
    // Looking past the end gives the End token again, so callers may look ahead freely. `tokens_`
    // must not be empty, which `Tokenize` ensures.
    const Token& Peek(size_t ahead = 0) const { return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)]; }
    bool Is(std::string_view text, size_t ahead = 0) const
    {
        // A quoted text never counts as a keyword or sign, so the text "}" cannot close a block.
        // The End token's text holds spaces and matches no keyword either.
        return Peek(ahead).kind != TokenKind::Text && Peek(ahead).text == text;
    }
    [[noreturn]] void Fail(const std::string& what) const { throw Error(file_, Peek().line, what); }
    bool Accept(std::string_view text)
    {
        if (!Is(text))
            return false;
        ++pos_;
        return true;
    }
    void Expect(std::string_view text)
    {
        if (!Accept(text))
            Fail("expected \"" + std::string(text) + "\" but found \"" + Peek().text + "\"");
    }
    std::string Name(std::string_view what)
    {
        if (Peek().kind != TokenKind::Name)
            Fail("expected " + std::string(what) + " but found \"" + Peek().text + "\"");
        return tokens_[pos_++].text;
    }
    std::string Text(std::string_view what)
    {
        if (Peek().kind != TokenKind::Text)
            Fail("expected " + std::string(what) + " (a quoted text) but found \"" + Peek().text + "\"");
        return tokens_[pos_++].text;
    }
    double Number(std::string_view what)
    {
        // The lexer yields "-" as a token of its own, so the sign is put back here; `-3` arrives
        // as two tokens.
        const bool negative = Accept("-");
        if (Peek().kind != TokenKind::Number)
            Fail("expected " + std::string(what) + " but found \"" + Peek().text + "\"");
        const double number = tokens_[pos_++].number;
        return negative ? -number : number;
    }

    /// `{ key: value, ... }` with numbers, texts, true/false and lists of numbers; each key one of `allowed`.
    Properties ReadProperties(std::initializer_list<std::string_view> allowed)
    {
        Properties properties;
        // The whole block is optional. Without a brace nothing is consumed, and each property
        // takes its default later.
        if (!Accept("{"))
            return properties;
        while (!Accept("}")) {
            const size_t line = Peek().line;
            const std::string key = Name("a property name");
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
                std::string known;
                for (const std::string_view name : allowed)
                    known += (known.empty() ? "" : ", ") + std::string(name);
                throw Error(file_, line, "unknown property \"" + key + "\" (known: " + known + ")");
            }
            Expect(":");
            Property property{line, false, {}, {}};
            if (Peek().kind == TokenKind::Text) {
                property.isText = true;
                property.text = Text("a text");
            } else if (Accept("true") || Accept("false")) {
                // `Accept` has already stepped past the word, so it is read back from the token
                // before.
                property.numbers.push_back(tokens_[pos_ - 1].text == "true" ? 1 : 0);
            } else if (Accept("[")) {
                do
                    property.numbers.push_back(Number("a number"));
                while (Accept(","));
                Expect("]");
            } else {
                property.numbers.push_back(Number("a number"));
            }
            if (!properties.emplace(key, property).second)
                throw Error(file_, line, "\"" + key + "\" is given twice");
            // The comma is consumed here and the loop then tests for "}", so a comma after the
            // last property is allowed. Inside a list it is not, because a number must follow each
            // comma there.
            if (!Accept(",") && !Is("}"))
                Fail("expected \",\" or \"}\" but found \"" + Peek().text + "\"");
        }
        return properties;
    }

    double NumberOf(const Properties& properties, const std::string& key, double fallback) const
    {
        const auto it = properties.find(key);
        if (it == properties.end())
            return fallback;
        // A list of one number passes as a number: `x: [5]` reads like `x: 5`. The same check
        // guards true/false, which are stored as one number.
        if (it->second.isText || it->second.numbers.size() != 1)
            throw Error(file_, it->second.line, "\"" + key + "\" takes one number");
        return it->second.numbers[0];
    }
    std::string TextOf(const Properties& properties, const std::string& key) const
    {
        const auto it = properties.find(key);
        if (it == properties.end())
            return {};
        if (!it->second.isText)
            throw Error(file_, it->second.line, "\"" + key + "\" takes a quoted text");
        return it->second.text;
    }
    std::array<double, 4> BoundsOf(const Properties& properties) const
    {
        const auto it = properties.find("bounds");
        if (it == properties.end())
            return {0, 0, 0, 0};
        // A quoted text fails here too, because it leaves `numbers` empty.
        if (it->second.numbers.size() != 4)
            throw Error(file_, it->second.line, "bounds are [left, top, right, bottom]");
        const std::vector<double>& n = it->second.numbers;
        return {n[0], n[1], n[2], n[3]};
    }

    void DeclareName(const std::string& name, size_t line)
    {
        if (index_.contains(name))
            throw Error(file_, line, "\"" + name + "\" is declared twice");
        // The id is the slot the next `push_back` will fill, so the caller must append this
        // character before any other.
        index_.emplace(name, static_cast<uint32_t>(characters_.size()));
    }

    /// A text field names its font; each name becomes one font character of the movie, which the game's font
    /// library resolves by that name and the field's size.
    void DeclareFont(const Properties& properties)
    {
        const std::string font = TextOf(properties, "font");
        if (!properties.contains("font"))
            return;
        // Refusing an empty name lets `FontOf` take an empty text to mean that the field names no
        // font.
        if (font.empty())
            throw Error(file_, properties.at("font").line, "a font's name is not empty");
        if (fonts_.contains(font))
            return;
        // The text field itself takes the next slot and its font the one after, hence the + 1.
        // With 3 characters so far the field becomes 3 and the font 4. `Declaration` has to append
        // them in that order.
        fonts_.emplace(font, static_cast<uint32_t>(characters_.size() + 1));
        pendingFonts_.push_back(font);
    }

    /// The font character of a text field, -1 for a field that names none.
    int32_t FontOf(const Properties& properties) const
    {
        const std::string font = TextOf(properties, "font");
        // The lookup cannot fail, because `DeclareFont` ran on the same properties when the field
        // was parsed.
        return font.empty() ? -1 : static_cast<int32_t>(fonts_.at(font));
    }

    void Declaration()
    {
        const size_t line = Peek().line;
        if (Accept("stage")) {
            if (stageSeen_)
                throw Error(file_, line, "the stage is declared twice");
            stageSeen_ = true;
            stage_ = ReadProperties({"width", "height", "fps", "version"});
            Accept(";");
            return;
        }
        if (Accept("shape") || Accept("text")) {
            // Both words share this branch, so the token just consumed tells which one it was.
            const bool shape = tokens_[pos_ - 1].text == "shape";
            Character character;
            character.name = Name(shape ? "the shape's name" : "the text field's name");
            character.kind = shape ? kShapeKind : kTextKind;
            character.line = line;
            character.properties = shape ? ReadProperties({"bounds", "colour"})
                                         : ReadProperties({"bounds", "font", "align", "colour", "size", "multiline",
                                                           "wrap", "text", "variable"});
            DeclareName(character.name, line);
            if (!shape)
                DeclareFont(character.properties);
            characters_.push_back(std::move(character));
            // Fonts follow the field that first named them, at the id `DeclareFont` promised.
            // Later fields with the same font add no character. Fonts are not entered in `index_`,
            // so a clip may carry a font's name without a clash.
            for (std::string& font : pendingFonts_)
                characters_.push_back({std::move(font), kFontKind, line, {}, {}, false, {}, {}});
            pendingFonts_.clear();
            Accept(";");
            return;
        }
        if (Accept("clip")) {
            Character clip;
            clip.name = Name("the clip's name");
            clip.kind = kClipKind;
            clip.line = line;
            DeclareName(clip.name, line);
            // The clip takes its slot before its frames are read, which keeps the id given by
            // `DeclareName` true. The frames are gathered aside and moved in when the closing
            // brace is reached.
            const size_t slot = characters_.size();
            characters_.push_back(clip);
            Expect("{");
            std::vector<Frame> frames;
            while (!Accept("}")) {
                if (!Is("frame"))
                    Fail("a clip holds frames, but found \"" + Peek().text + "\"");
                frames.push_back(ReadFrame());
            }
            characters_[slot].frames = std::move(frames);
            return;
        }
        if (Accept("import")) {
            Character imported;
            imported.name = Name("the imported character's name");
            // The kind stays 0, since the character is defined in another movie. `Write` gives it
            // no record, just a row in the import table and a 0 in the character table.
            imported.line = line;
            imported.imported = true;
            Expect("from");
            imported.sourceMovie = Text("the movie it comes from");
            Expect("as");
            imported.symbol = Text("the name it is exported as");
            DeclareName(imported.name, line);
            characters_.push_back(std::move(imported));
            Expect(";");
            return;
        }
        if (Accept("export")) {
            Export entry;
            entry.line = line;
            entry.character = Name("the exported character's name");
            Expect("as");
            entry.symbol = Text("the name it is exported as");
            // The character's name is checked in `Write`, so an export may stand ahead of the
            // declaration.
            exports_.push_back(entry);
            Expect(";");
            return;
        }
        if (Is("frame")) {
            // Frames outside clips may be spread between other declarations; they join the movie's
            // own timeline in source order.
            characters_[0].frames.push_back(ReadFrame());
            return;
        }
        Fail("expected stage, shape, text, clip, import, export or frame, but found \"" + Peek().text + "\"");
    }

    Frame ReadFrame()
    {
        Expect("frame");
        Frame frame;
        if (Peek().kind == TokenKind::Text)
            frame.label = Text("the frame's label");
        Expect("{");
        // Statements append their code to the image straight away, so the frame's script is
        // whatever lies between this offset and the closing brace. Placements and removals write
        // nothing yet and may stand between statements without breaking up the block.
        const uint32_t start = out_.Here();
        while (!Accept("}")) {
            if (Peek().kind == TokenKind::End)
                Fail("the frame is not closed");
            // `place` is not reserved. Only `place`, a name and `at` in a row make a placement, so
            // a script may still write `place = 3;` or call a function of that name.
            if (Is("place") && Peek(1).kind == TokenKind::Name && Is("at", 2)) {
                Place place;
                place.line = Peek().line;
                pos_ += 1;
                place.character = Name("a character");
                Expect("at");
                place.depth = Depth();
                if (Accept("as"))
                    place.instance = Name("the instance's name");
                place.properties = ReadProperties({"x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha"});
                while (Accept("on"))
                    place.actions.push_back(ReadClipAction());
                Expect(";");
                frame.places.push_back(std::move(place));
            } else if (Is("remove") && (Peek(1).kind == TokenKind::Number || Is("-", 1))) {
                // Likewise `remove` is a removal only with a number or a minus sign behind it:
                // `remove 5;` clears depth 5, while `remove(5);` goes to the script compiler.
                Place remove;
                remove.line = Peek().line;
                remove.remove = true;
                ++pos_;
                remove.depth = Depth();
                Expect(";");
                frame.places.push_back(std::move(remove));
            } else {
                script_.Statement(pos_);
            }
        }
        // Without any script output there is no block to end, and `code` stays 0 so that
        // `WriteFrames` leaves out the actions record.
        if (out_.Here() != start) {
            script_.EndBlock();
            frame.code = start;
        }
        // Clip actions are blocks of their own, compiled once the frame's block is closed.
        for (Place& place : frame.places) {
            for (ClipAction& action : place.actions)
                action.code = CompileBody(action.bodyToken);
        }
        return frame;
    }

    /// `(event, ...) { body }` after `on`: the events' bits, and the body left to compile.
    ClipAction ReadClipAction()
    {
        // Event bits are combined, so `on (press, release)` gives 0x400 | 0x800 = 0xC00, and
        // naming an event twice changes nothing.
        ClipAction action;
        Expect("(");
        do {
            const size_t line = Peek().line;
            const std::string name = Name("an event");
            if (name == "construct") {
                action.events |= kConstructEvent;
                // In a do-while loop `continue` goes to the condition, so the comma after
                // `construct` is still consumed.
                continue;
            }
            const auto it = std::find_if(kClipEvents.begin(), kClipEvents.end(),
                                         [&name](const ClipEvent& event) { return event.name == name; });
            if (it == kClipEvents.end())
                throw Error(file_, line, "\"" + name + "\" is not an event of clips");
            action.events |= it->bit;
        } while (Accept(","));
        Expect(")");
        if (!Is("{"))
            Fail("a clip action's body is a block in braces");
        // Points past the opening brace, where `CompileBody` starts. The body cannot be compiled
        // now, because the frame's own block is still being written to the same image and the code
        // would land in the middle of it.
        action.bodyToken = pos_ + 1;
        SkipBlock();
        return action;
    }

    /// Steps over a block in braces, nested ones included.
    void SkipBlock()
    {
        // Must start on "{", which raises the depth to 1 before the first test; the loop ends just
        // behind the matching "}". Braces within quoted texts are not counted, since `Is` ignores
        // texts.
        size_t depth = 0;
        do {
            if (Peek().kind == TokenKind::End)
                Fail("the block is not closed");
            if (Is("{"))
                ++depth;
            else if (Is("}"))
                --depth;
            ++pos_;
        } while (depth != 0);
    }

    /// Compiles the statements from a token up to the closing brace as one block; its offset.
    uint32_t CompileBody(size_t token)
    {
        // Compiling goes back to tokens the parser has already passed, so the position is saved
        // here and restored at the end. Without that the parser would carry on from inside the
        // clip action.
        const size_t resume = pos_;
        pos_ = token;
        out_.Align();
        const uint32_t start = out_.Here();
        // The loop stops at the body's own brace, as each statement is expected to consume any
        // nested block whole. `SkipBlock` has already made sure that a closing brace exists.
        while (!Is("}"))
            script_.Statement(pos_);
        // Called even for an empty body, unlike for a frame, so that the action always has a block
        // to point at.
        script_.EndBlock();
        pos_ = resume;
        return start;
    }

    int32_t Depth()
    {
        const size_t line = Peek().line;
        const double depth = Number("a depth");
        // The test against `trunc` rejects fractions such as 1.5. The range check has to come
        // before the cast, which is undefined for values an `int32_t` cannot hold.
        if (depth != std::trunc(depth) || depth < kLowestDepth || depth > kHighestDepth)
            throw Error(file_, line, "a depth is a whole number from -65536 to 65535");
        return static_cast<int32_t>(depth);
    }

    uint32_t IndexOf(const std::string& name, size_t line) const
    {
        const auto it = index_.find(name);
        if (it == index_.end())
            throw Error(file_, line, "\"" + name + "\" is not declared");
        return it->second;
    }

    uint32_t WritePlace(const Place& place)
    {
        // Returns the record's offset for the frame's list. A placement has a fixed layout of 16
        // words, so fields that do not apply are still written with a neutral value and `flags`
        // says which ones count.
        out_.Align();
        const uint32_t at = out_.Here();
        if (place.remove) {
            out_.Word(kRemoveRecord);
            out_.Word(static_cast<uint32_t>(place.depth));
            return at;
        }
        const Properties& p = place.properties;
        const double scale = NumberOf(p, "scale", 1);
        // `scale` sets both axes and the single-axis keys override it: `scale: 2, scaleY: 1` gives
        // 2 across and 1 down.
        const double scaleX = NumberOf(p, "scaleX", scale);
        const double scaleY = NumberOf(p, "scaleY", scale);
        const double turn = NumberOf(p, "rotation", 0) * std::numbers::pi / 180;
        const bool hasMatrix = p.contains("x") || p.contains("y") || p.contains("scale") || p.contains("scaleX") ||
                               p.contains("scaleY") || p.contains("rotation");
        const bool hasColour = p.contains("alpha");
        uint32_t flags = kPlaceHasCharacter;
        flags |= hasMatrix ? kPlaceHasMatrix : 0;
        flags |= hasColour ? kPlaceHasColour : 0;
        flags |= place.instance.empty() ? 0 : kPlaceHasName;
        flags |= place.actions.empty() ? 0 : kPlaceHasClipActions;
        out_.Word(kPlaceRecord);
        out_.Word(flags);
        out_.Word(static_cast<uint32_t>(place.depth));
        out_.Word(IndexOf(place.character, place.line));
        // Scale first, then rotation, then the shift by x and y. With `scale: 2, rotation: 90` the
        // first four numbers come to about 0, 2, -2, 0, so the x axis turns onto the y axis at
        // twice its length.
        const std::array<double, 6> matrix{scaleX * std::cos(turn), scaleX * std::sin(turn), -scaleY * std::sin(turn),
                                           scaleY * std::cos(turn), NumberOf(p, "x", 0),     NumberOf(p, "y", 0)};
        for (const double m : matrix)
            out_.Float(static_cast<float>(m));
        const double alpha = NumberOf(p, "alpha", 1);
        // The default of 1 passes, so the property is sure to exist when its line is looked up for
        // the error.
        if (alpha < 0 || alpha > 1)
            throw Error(file_, p.at("alpha").line, "alpha lies from 0 to 1");
        // Multipliers blue, green, red, alpha, then additions in the same order.
        const auto alphaByte = static_cast<uint32_t>(std::lround(alpha * kFullByte));
        out_.Word(0x00FFFFFFu | (alphaByte << 24));
        out_.Word(0);
        out_.Float(0);
        // An empty name must not go through `TextWord`, which places even an empty text and would
        // give an offset other than 0, the mark for none.
        if (place.instance.empty())
            out_.Word(0);
        else
            out_.TextWord(place.instance);
        out_.Word(static_cast<uint32_t>(kNoClipDepth));
        // Stays 0 without actions. Otherwise it is patched below, because the list's place is
        // known only once the record is complete.
        const uint32_t actionList = out_.Word(0);
        if (!place.actions.empty()) {
            // The list follows the record: a count and its 12-byte entries (events, key code, code).
            out_.Patch(actionList, out_.Here());
            out_.Word(static_cast<uint32_t>(place.actions.size()));
            // `Here` is the offset of this very word, so + 4 points just behind it, at the first
            // entry. For a list at 0x100 the count lies there, this word at 0x104 holds 0x108, and
            // the entries start at 0x108.
            out_.Word(out_.Here() + 4);
            for (const ClipAction& action : place.actions) {
                out_.Word(action.events);
                out_.Word(0);
                out_.Word(action.code);
            }
        }
        return at;
    }

    /// The frame table of a timeline, its records written first.
    uint32_t WriteFrames(const std::vector<Frame>& frames)
    {
        // Three layers are written from the inside out: the records, then for each frame the list
        // of its records' offsets, then the table of counts and lists. Every offset is therefore
        // known when it is needed, and no patching takes place.
        std::vector<std::vector<uint32_t>> records(frames.size());
        for (size_t f = 0; f < frames.size(); ++f) {
            const Frame& frame = frames[f];
            out_.Align();
            if (!frame.label.empty()) {
                records[f].push_back(out_.Here());
                out_.Word(kLabelRecord);
                out_.TextWord(frame.label);
            }
            for (const Place& place : frame.places)
                records[f].push_back(WritePlace(place));
            // Within a frame the order is label, then placements and removals as in the source,
            // then the actions. A frame with a label, two placements and a script has four
            // records.
            if (frame.code != 0) {
                records[f].push_back(out_.Here());
                out_.Word(kActionsRecord);
                out_.Word(frame.code);
            }
        }
        // Each list is an unbroken run of words, so nothing else may be written to the image
        // inside this loop. An empty frame adds no words and shares its offset with the next list.
        std::vector<uint32_t> lists;
        for (const std::vector<uint32_t>& list : records) {
            lists.push_back(out_.Here());
            for (const uint32_t record : list)
                out_.Word(record);
        }
        const uint32_t table = frames.empty() ? 0 : out_.Here();
        for (size_t f = 0; f < frames.size(); ++f) {
            out_.Word(static_cast<uint32_t>(records[f].size()));
            // An empty frame still gets its 8-byte row, as count 0 and list 0, so that the row
            // number remains the frame number.
            out_.Word(records[f].empty() ? 0 : lists[f]);
        }
        return table;
    }

    uint32_t WriteCharacter(const Character& character)
    {
        out_.Align();
        const Properties& p = character.properties;
        if (character.kind == kFontKind) {
            // The menus draw with the game's bitmap fonts, so a font character carries its name and no glyphs.
            const uint32_t at = out_.Word(kFontKind);
            out_.Word(0);
            out_.TextWord(character.name);
            out_.Word(0);
            out_.Word(0);
            return at;
        }
        if (character.kind == kShapeKind || character.kind == kTextKind) {
            const std::array<double, 4> bounds = BoundsOf(p);
            // `Word` returns the offset of the word it appends, so the record's offset is taken
            // along with its first word. The words after it are positional: adding or dropping one
            // shifts every later field of the record.
            const uint32_t at = out_.Word(character.kind);
            out_.Word(0);
            for (const double edge : bounds)
                out_.Float(static_cast<float>(edge));
            if (character.kind == kShapeKind) {
                out_.Word(static_cast<uint32_t>(NumberOf(p, "colour", 0)));
                return at;
            }
            const std::string align = TextOf(p, "align");
            // No alignment and an empty text both mean "left", which is always found, so the error
            // is reached only when the property exists. The position in the list is the number
            // that gets stored: "centre" becomes 2.
            const auto alignment = std::find(kAlignments.begin(), kAlignments.end(), align.empty() ? "left" : align);
            if (alignment == kAlignments.end())
                throw Error(file_, p.at("align").line, "align is left, right, centre or justify");
            // A field without a font stores -1, which is 0xFFFFFFFF as a word; 0 would be the id
            // of the movie itself.
            out_.Word(static_cast<uint32_t>(FontOf(p)));
            out_.Word(static_cast<uint32_t>(alignment - kAlignments.begin()));
            out_.Word(static_cast<uint32_t>(NumberOf(p, "colour", 0)));
            out_.Float(static_cast<float>(NumberOf(p, "size", 12)));
            out_.Word(0);
            out_.Word(NumberOf(p, "multiline", 0) != 0 ? 1 : 0);
            out_.Word(NumberOf(p, "wrap", 0) != 0 ? 1 : 0);
            // The initial text is placed even when empty, while a missing variable is stored as 0
            // for none.
            out_.TextWord(TextOf(p, "text"));
            const std::string variable = TextOf(p, "variable");
            if (variable.empty())
                out_.Word(0);
            else
                out_.TextWord(variable);
            return at;
        }
        // The frames must be written before the record starts, as they append to the same image
        // and would otherwise split it.
        const uint32_t frames = WriteFrames(character.frames);
        out_.Align();
        const uint32_t at = out_.Here();
        // Clips and the movie share this record of 14 words. It starts out zeroed and only the
        // fields that apply are patched, so a clip keeps zeros where `Write` later fills in the
        // movie's tables.
        for (uint32_t i = 0; i < kTimelineWords; ++i)
            out_.Word(0);
        out_.Patch(at, character.kind);
        out_.Patch(at + 0x08, static_cast<uint32_t>(character.frames.size()));
        out_.Patch(at + 0x0C, frames);
        return at;
    }

    CompiledMovie Write()
    {
        CompiledMovie movie;
        const double fps = NumberOf(stage_, "fps", kDefaultFramesPerSecond);
        const double width = NumberOf(stage_, "width", kDefaultWidth);
        const double height = NumberOf(stage_, "height", kDefaultHeight);
        const double version = NumberOf(stage_, "version", kDefaultVersion);
        // The defaults satisfy these checks, so a failure means that the property was given and
        // its line can be looked up.
        if (fps <= 0 || fps > kMillisecondsPerSecond)
            throw Error(file_, stage_.at("fps").line, "fps lies above 0 and at most 1000");
        if (width < 1 || height < 1)
            throw Error(file_, stage_.contains("width") ? stage_.at("width").line : stage_.at("height").line,
                        "the stage needs a width and a height of at least 1");
        if (version < 1 || version > 9 || version != std::trunc(version))
            throw Error(file_, stage_.at("version").line, "version is a digit from 1 to 9");
        // The frame rate becomes whole milliseconds: 25 gives 40, and 30 gives 33 from 33.33. The
        // limit of 1000 keeps the result at 1 or more.
        movie.frameDuration = static_cast<uint32_t>(std::lround(kMillisecondsPerSecond / fps));
        movie.stageWidth = static_cast<uint32_t>(width);
        movie.stageHeight = static_cast<uint32_t>(height);
        movie.versionMarker = ":" + std::to_string(static_cast<int>(version));
        // Called for its error alone, so that an undeclared export fails before any record is
        // written.
        for (const Export& entry : exports_)
            (void)IndexOf(entry.character, entry.line);

        // Runs parallel to `characters_`. Imports keep their 0, and slot 0 is filled once the
        // movie's own record is written after all the others.
        std::vector<uint32_t> offsets(characters_.size(), 0);
        for (size_t i = 1; i < characters_.size(); ++i) {
            if (characters_[i].imported)
                continue;
            offsets[i] = WriteCharacter(characters_[i]);
            if (characters_[i].kind == kShapeKind) {
                const std::array<double, 4> bounds = BoundsOf(characters_[i].properties);
                // A shape is also handed on with its id, because `MoviePack` stores its triangles
                // as a separate item next to the image.
                movie.shapes.push_back({static_cast<uint32_t>(i),
                                        {static_cast<float>(bounds[0]), static_cast<float>(bounds[1]),
                                         static_cast<float>(bounds[2]), static_cast<float>(bounds[3])},
                                        static_cast<uint32_t>(NumberOf(characters_[i].properties, "colour", 0))});
            }
        }
        const uint32_t root = WriteCharacter(characters_[0]);
        offsets[0] = root;
        // One word for each character in the order of the ids. Placements store these ids, so
        // imports must keep their row even though it holds 0.
        const uint32_t table = out_.Here();
        for (const uint32_t offset : offsets)
            out_.Word(offset);
        uint32_t imports = 0;
        uint32_t importCount = 0;
        for (size_t i = 0; i < characters_.size(); ++i) {
            if (!characters_[i].imported)
                continue;
            // The table's offset is taken at the first import, so it stays 0 without any. Rows
            // have four words: the movie, the symbol, the id to fill and a zero. They must follow
            // each other without a gap.
            if (importCount++ == 0)
                imports = out_.Here();
            out_.TextWord(characters_[i].sourceMovie);
            out_.TextWord(characters_[i].symbol);
            out_.Word(static_cast<uint32_t>(i));
            out_.Word(0);
        }
        // Two words a row, the public name and the id. Several rows may name the same character,
        // each under another symbol.
        const uint32_t exports = exports_.empty() ? 0 : out_.Here();
        for (const Export& entry : exports_) {
            out_.TextWord(entry.symbol);
            out_.Word(IndexOf(entry.character, entry.line));
        }
        // These offsets lie inside the 56-byte timeline record, the last of them being its final
        // word at 0x34. They can be filled in only now that the tables have been written, and must
        // be set before `Finish` hands out the image.
        out_.Patch(root + 0x14, static_cast<uint32_t>(characters_.size()));
        out_.Patch(root + 0x18, table);
        out_.Patch(root + 0x28, importCount);
        out_.Patch(root + 0x2C, imports);
        out_.Patch(root + 0x30, static_cast<uint32_t>(exports_.size()));
        out_.Patch(root + 0x34, exports);
        movie.image = out_.Finish();
        movie.rootOffset = root;
        // Read after `Finish`, since the entries hold offsets of texts, and texts get their place
        // only there.
        movie.valueTable = out_.ValueTable();
        movie.valueCount = out_.ValueCount();
        return movie;
    }

    fs::path file_;
    std::vector<Token> tokens_;
    ImageWriter out_;
    // Declared after `tokens_` and `out_`, because members are constructed in the order of
    // declaration and the constructor passes both to it.
    ScriptCompiler script_;
    size_t pos_ = 0;
    std::vector<Character> characters_;
    // Declared names and their ids. Fonts are kept apart in `fonts_`, since they are found through
    // text fields and not by placements.
    std::map<std::string, uint32_t> index_;
    std::map<std::string, uint32_t> fonts_;
    // Fonts waiting for their slot; filled by `DeclareFont` and emptied by `Declaration` as soon
    // as the field has been appended.
    std::vector<std::string> pendingFonts_;
    std::vector<Export> exports_;
    Properties stage_;
    bool stageSeen_ = false;
};

void AppendWord(std::vector<uint8_t>& bytes, uint32_t value)
{
    // Writes the low byte first by shifting, so the result does not depend on the byte order of
    // the machine that builds: 0x11223344 becomes 44 33 22 11.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

CompiledMovie CompileMovieText(std::string_view text, const fs::path& file)
{
    MovieParser parser(text, file);
    return parser.Compile();
}

std::vector<uint8_t> MovieHeader(const CompiledMovie& movie)
{
    constexpr uint32_t kHeaderWords = 6;
    constexpr uint32_t kMarkerBytes = 8;
    // Six words and an 8-byte marker put the value table at offset 32. The header states this
    // offset in its second word, so the two have to change together.
    constexpr uint32_t kValueTableOffset = kHeaderWords * 4 + kMarkerBytes;
    std::vector<uint8_t> header;
    for (const uint32_t word : {movie.rootOffset, kValueTableOffset, movie.valueCount, movie.stageWidth,
                                movie.stageHeight, movie.frameDuration})
        AppendWord(header, word);
    header.insert(header.end(), movie.versionMarker.begin(), movie.versionMarker.end());
    // Fills up the marker field: ":7" takes two bytes and six zero bytes follow. The value table
    // then starts exactly at the stated offset.
    header.resize(kValueTableOffset, 0);
    header.insert(header.end(), movie.valueTable.begin(), movie.valueTable.end());
    return header;
}

std::vector<uint8_t> ShapeItem(const CompiledShape& shape)
{
    constexpr uint16_t kGroups = 1;
    constexpr uint16_t kElements = 1;
    constexpr uint16_t kTriangles = 2;
    constexpr uint32_t kSolidFill = 0;
    constexpr std::array<float, 6> kIdentityFill{1, 0, 0, 1, 0, 0};
    std::vector<uint8_t> item;
    const auto half = [&item](uint16_t value) {
        item.push_back(static_cast<uint8_t>(value));
        item.push_back(static_cast<uint8_t>(value >> 8));
    };
    const auto real = [&item](float value) {
        // Copies the bits of the number; a cast to an integer would convert its value and turn 0.5
        // into 0.
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        AppendWord(item, bits);
    };
    half(kGroups);
    half(kElements);
    half(kTriangles);
    // The fourth half brings the counts to 8 bytes, so the words after them stay on a four-byte
    // boundary.
    half(0);
    AppendWord(item, kSolidFill);
    AppendWord(item, 0);
    // Red, green, blue, alpha, as the element stores them.
    for (const int shift : {16, 8, 0, 24})
        item.push_back(static_cast<uint8_t>(shape.colour >> shift));
    // The colour above is taken as alpha, red, green, blue from the top byte down: 0x80FF4020 is
    // stored as FF 40 20 80. A colour written with six hex digits has 0 in its top byte and
    // therefore an alpha of 0.
    AppendWord(item, 0);
    for (const float value : kIdentityFill)
        real(value);
    const auto [left, top, right, bottom] = shape.bounds;
    // Six corners as x and y make the two triangles, split along the diagonal from top left to
    // bottom right. Their number has to agree with `kTriangles`. A shape without bounds collapses
    // to a single point.
    for (const float value : {left, top, right, top, right, bottom, left, top, right, bottom, left, bottom})
        real(value);
    return item;
}

std::vector<std::byte> MoviePack(const CompiledMovie& movie)
{
    constexpr uint32_t kShapeCharacter = 0;
    const std::vector<uint8_t> header = MovieHeader(movie);
    const auto bytes = [](const std::vector<uint8_t>& from) {
        const auto* data = reinterpret_cast<const std::byte*>(from.data());
        return std::vector<std::byte>(data, data + from.size());
    };
    std::vector<uint8_t> table;
    // A count, then an id and a kind for each shape. Row n belongs to the shape item at position 3
    // + n of the pack, as both loops run over `movie.shapes` in the same order.
    AppendWord(table, static_cast<uint32_t>(movie.shapes.size()));
    for (const CompiledShape& shape : movie.shapes) {
        AppendWord(table, shape.id);
        AppendWord(table, kShapeCharacter);
    }
    std::vector<PackItem> items{{"header", bytes(header)}, {"body", bytes(movie.image)}, {"characters", bytes(table)}};
    for (const CompiledShape& shape : movie.shapes)
        items.push_back({"shape", bytes(ShapeItem(shape))});
    return WritePack(items);
}

}  // namespace content::movie

namespace content {

namespace {

constexpr uint32_t kFnvOffsetBasis = 0x811C9DC5u;
constexpr uint32_t kFnvPrime = 0x01000193u;
constexpr size_t kHashColumns = 3;
constexpr uint32_t kProjectHeaderBytes = 12;
constexpr uint32_t kProjectPackBytes = 12;
constexpr uint32_t kProjectEntryBytes = 24;
constexpr uint32_t kMaxProjectEntries = 0xFFFF;
constexpr std::string_view kMoviePack = "UIMOVIES.DAT";

/// FNV-1 of a name's tail as the game folds it: lower case, "\" for "/".
uint32_t TailHash(std::string_view tail)
{
    uint32_t hash = kFnvOffsetBasis;
    for (char c : tail) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        // Multiplying before the exclusive or is what makes this FNV-1; the other order is FNV-1a
        // and gives different hashes.
        hash *= kFnvPrime;
        // Without the cast a byte such as 0xE9 could be sign-extended to 0xFFFFFFE9 and change the
        // upper bits of the hash.
        hash ^= static_cast<uint8_t>(c == '/' ? '\\' : c);
    }
    return hash;
}

/// The hashes of a movie's last one, two and three name components.
std::array<uint32_t, kHashColumns> NameHashes(const std::string& name)
{
    std::array<uint32_t, kHashColumns> hashes{};
    size_t start = name.size();
    for (size_t column = 0; column < kHashColumns; ++column) {
        // Each round searches to the left of the separator found before. For `menus\main\title`
        // the tails are `title`, `main\title` and the whole name. The test for 0 keeps `start - 1`
        // from wrapping when the name begins with a separator.
        const size_t separator = start == 0 ? std::string::npos : name.rfind('\\', start - 1);
        start = separator == std::string::npos ? 0 : separator;
        hashes[column] = TailHash(std::string_view(name).substr(separator == std::string::npos ? 0 : separator + 1));
        if (separator == std::string::npos) {
            // A name with fewer than three components repeats the hash of the whole name, so
            // `main\title` has the same value in its second and third column.
            for (size_t rest = column + 1; rest < kHashColumns; ++rest)
                hashes[rest] = hashes[column];
            break;
        }
    }
    return hashes;
}

// Appends a field of the given width, low byte first. A field narrower than the value drops the
// upper bytes, so the caller must keep 2-byte values at or below 0xFFFF. Bytes past the fourth are
// not shifted for, as a shift by 32 or more is undefined.
void PutWord(std::vector<std::byte>& out, uint32_t value, size_t bytes)
{
    // Wider fields than the value are padded with zero bytes.
    for (size_t i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::byte>(i < sizeof(value) ? value >> (8 * i) : 0));
}

/// Item 0 of the project file: one pack, and an entry for each movie, which is that item of the pack.
std::vector<std::byte> ProjectTable(const std::vector<std::string>& names)
{
    const auto count = static_cast<uint32_t>(names.size());
    const uint32_t packTable = kProjectHeaderBytes;
    const uint32_t entryTable = packTable + kProjectPackBytes;
    // The pack's name follows the last entry. With two movies the pack table lies at 12, the
    // entries at 24 and the name at 24 + 2 * 24 = 72. The writes below must add up to these sizes,
    // as nothing checks them.
    const uint32_t packName = entryTable + count * kProjectEntryBytes;
    std::vector<std::byte> table;
    PutWord(table, 1, 2);
    PutWord(table, count, 2);
    PutWord(table, packTable, 4);
    PutWord(table, entryTable, 4);
    PutWord(table, packName, 4);
    PutWord(table, 0, 8);
    for (uint32_t item = 0; item < count; ++item) {
        for (const uint32_t hash : NameHashes(names[item]))
            PutWord(table, hash, 4);
        PutWord(table, 0, 2);
        // The item number ties the entry to the pack, so `names` must be in the order in which the
        // movies were packed.
        PutWord(table, item, 2);
        PutWord(table, 0, 8);
    }
    for (const char c : kMoviePack)
        table.push_back(static_cast<std::byte>(c));
    table.push_back(std::byte{0});
    return table;
}

}  // namespace

void CompileMovies(const Job& job)
{
    const std::filesystem::path folder = job.source / "movies";
    // A source tree without this folder gets no output at all, while an empty folder still yields
    // a pack and a project with no entries.
    if (!std::filesystem::is_directory(folder))
        return;
    std::vector<std::string> names;
    std::vector<PackItem> movies;
    std::map<uint32_t, std::filesystem::path> byTail;
    for (const std::filesystem::path& source : FilesBelow(folder, ".movie")) {
        const movie::CompiledMovie movie = movie::CompileMovieText(ReadText(source), source);
        std::filesystem::path relative = std::filesystem::relative(source, folder);
        relative.replace_extension();
        // The generic form has "/" on every platform, and `NameHashes` splits at "\" only, so the
        // separators are replaced before hashing: `menus/main.movie` becomes `menus\main`.
        std::string name = relative.generic_string();
        std::replace(name.begin(), name.end(), '/', '\\');
        // The game finds a movie by the last three components of its name, so no two may share them.
        const auto [clash, fresh] = byTail.emplace(NameHashes(name)[kHashColumns - 1], source);
        if (!fresh)
            throw Error(source, "ends in the same three names as " + clash->second.string());
        // Both lists grow together, which keeps a movie's entry number equal to its item number in
        // the pack.
        names.push_back(name);
        movies.push_back({name, movie::MoviePack(movie)});
    }
    // Count and item number are 2-byte fields in the project table. The check comes before either
    // output is written, so a failure leaves no pack without its project.
    if (names.size() > kMaxProjectEntries)
        throw Error(folder, "holds more movies than a project can list");
    const std::vector<std::byte> pack = WritePack(movies);
    const std::vector<std::byte> project = WritePack({{"project", ProjectTable(names)}});
    WriteOutput(job, std::string(kMoviePack), {reinterpret_cast<const uint8_t*>(pack.data()), pack.size()});
    WriteOutput(job, "UI_PROJ.dat", {reinterpret_cast<const uint8_t*>(project.data()), project.size()});
}

}  // namespace content
