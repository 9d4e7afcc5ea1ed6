/*
 * Turns a recipe of tracks into one pack of synthesised music. CompileMusic reads the rows,
 * renders each to float samples, encodes those as mono 4-bit ADPCM in a chunked stream and stores
 * the stream at the track's item index. Rendering is driven by the seed: one generator serves both
 * drums and melody, so adding, removing or reordering a draw changes everything after it. Encoding
 * is sequential too, since each block predicts from the last two samples decoded before it, and
 * that pair is handed from block to block and across chunks.
 */
#include "content/music/music.h"

#include "content/pack/pack.h"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <span>

namespace content {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRecipe = "music/tracks.toml";
constexpr std::string_view kOutput = "bgm.dat";

constexpr int kBlockSamples = 28;
// One header byte and 28 samples of four bits each: 1 + 14.
constexpr int kBlockBytes = 15;
constexpr int kFilters = 4;
// Shifts run from 0 to 12, which gives quantiser steps from 4096 down to 1.
constexpr int kShifts = 13;
// Weights of the last and the last but one decoded sample. Filter 0 predicts silence, filter 1
// leans on one sample, filters 2 and 3 extrapolate from two.
constexpr std::array<float, kFilters> kK1{0.0f, 0.9375f, 1.796875f, 1.53125f};
constexpr std::array<float, kFilters> kK2{0.0f, 0.0f, -0.8125f, -0.859375f};
/// Blocks in one data chunk: about a second of music.
constexpr uint32_t kChunkBlocks = 784;
constexpr uint8_t kAdpcmCodec = 10;
// The loudest sample is scaled to about 19660, which leaves headroom in 16 bits for decoded values
// that overshoot.
constexpr float kPeak = 0.6f * 32767.0f;

// The stream header's tags.
constexpr uint8_t kTagChannels = 130;
constexpr uint8_t kTagRate = 132;
constexpr uint8_t kTagFrames = 133;
constexpr uint8_t kTagCodec = 160;
// Stands alone in the header, with no length or value after it.
constexpr uint8_t kTagEnd = 255;

/// How a style plays: its tempo, its mode, its progressions of scale degrees, and how loud each voice is.
struct StyleRow {
    MusicStyle style;
    std::string_view name;
    float tempo;
    bool minor;
    // One degree per bar, counted from 0 for the root. The two rows take turns every four bars.
    std::array<std::array<int, 4>, 2> progressions;
    // A level of 0 leaves the voice out altogether; for drums and lead this also means that they
    // draw nothing from the dice.
    float drums;
    float bass;
    float pad;
    float arpeggio;
    float lead;
};

// The names are what a recipe must spell. A style needs a row here before StyleOf can be asked for
// it.
constexpr std::array<StyleRow, 7> kStyles = {{
    {MusicStyle::Stadium, "stadium", 132, false, {{{0, 4, 5, 3}, {0, 3, 4, 4}}}, 1.0f, 0.9f, 0.25f, 0.0f, 0.8f},
    {MusicStyle::Menus, "menus", 104, false, {{{0, 5, 3, 4}, {0, 4, 5, 3}}}, 0.45f, 0.7f, 0.55f, 0.5f, 0.0f},
    {MusicStyle::Alternate, "alternate", 92, true, {{{0, 5, 2, 6}, {0, 3, 4, 0}}}, 0.35f, 0.7f, 0.6f, 0.45f, 0.0f},
    {MusicStyle::Variant, "variant", 112, false, {{{3, 4, 0, 5}, {0, 4, 3, 4}}}, 0.5f, 0.75f, 0.5f, 0.55f, 0.3f},
    {MusicStyle::DraftCalm, "draft_calm", 80, true, {{{0, 5, 3, 4}, {0, 6, 5, 4}}}, 0.0f, 0.5f, 0.7f, 0.55f, 0.0f},
    {MusicStyle::DraftBright,
     "draft_bright",
     124,
     false,
     {{{0, 4, 5, 3}, {5, 3, 0, 4}}},
     0.7f,
     0.8f,
     0.4f,
     0.6f,
     0.25f},
    {MusicStyle::Fanfare, "fanfare", 140, false, {{{0, 3, 4, 0}, {0, 4, 0, 4}}}, 0.9f, 0.8f, 0.3f, 0.0f, 1.0f},
}};

// Semitones above the root for each of the seven degrees.
constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};

/// A small generator of our own, so that one seed gives one track on every machine.
struct Dice {
    // Must not be zero: shifts and exclusive-ors of zero give zero for ever.
    uint32_t state;
    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // From 0 to n - 1; n must be positive.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    // The low 16 bits mapped to -1 up to just under 1.
    float Noise() { return static_cast<float>(Next() & 0xFFFF) / 32768.0f - 1.0f; }
};

// Equal temperament around note 69 at 440 Hz: twelve notes double the pitch, so 57 gives 220 Hz.
float NoteHz(int note)
{
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

int ScaleNote(const StyleRow& style, int root, int degree)
{
    const std::array<int, 7>& scale = style.minor ? kMinor : kMajor;
    // Rounds down for negative degrees, which the melody reaches. Degree -1 gives octave -1 and
    // index 6, in major root - 12 + 11, one semitone below the root; plain division would give
    // octave 0 and index -1.
    const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    return root + 12 * octave + scale[static_cast<size_t>(degree - 7 * octave)];
}

enum class Voice : uint8_t { Bass, Pad, Pluck, Brass };

/// Adds one note of a voice into the buffer: its partials under an envelope of attack and decay.
void AddNote(std::vector<float>& out, size_t start, size_t length, float hz, float level, Voice voice)
{
    const float rate = static_cast<float>(kMusicRate);
    // Notes that run past the buffer are cut, and the release below is then counted from the cut.
    const size_t end = std::min(out.size(), start + length);
    const float attack = voice == Voice::Pad ? 0.25f : (voice == Voice::Brass ? 0.03f : 0.004f);
    // Seconds for the level to fall to about 37 percent. At 4 seconds pad and brass are nearly
    // sustained, and their end is shaped by the release instead.
    const float decay = voice == Voice::Pluck ? 0.35f : (voice == Voice::Bass ? 0.5f : 4.0f);
    const int partials = voice == Voice::Pad ? 2 : (voice == Voice::Pluck ? 3 : 6);
    // The last 40 ms ramp down in a line, so that a note still sounding does not stop with a
    // click.
    const float release = 0.04f * rate;
    for (size_t n = start; n < end; ++n) {
        const float t = static_cast<float>(n - start) / rate;
        float envelope = std::min(1.0f, t / attack) * std::exp(-t / decay);
        const auto left = static_cast<float>(end - n);
        if (left < release)
            envelope *= left / release;
        const float vibrato =
            voice == Voice::Brass ? 1.0f + 0.004f * std::sin(2 * std::numbers::pi_v<float> * 5 * t) : 1;
        float sample = 0;
        // Each partial is as loud as one over its number, so more partials make a brighter voice.
        for (int k = 1; k <= partials; ++k) {
            const float phase = 2 * std::numbers::pi_v<float> * hz * vibrato * static_cast<float>(k) * t;
            sample += std::sin(phase) / static_cast<float>(k);
            // A second copy, 0.3 percent sharp, beats slowly against the first and thickens the
            // pad.
            if (voice == Voice::Pad)
                sample += 0.5f * std::sin(phase * 1.003f) / static_cast<float>(k);
        }
        out[n] += level * envelope * sample;
    }
}

enum class Drum : uint8_t { Kick, Snare, Hat };

// The dice are the track's own, by reference: snare and hat take one draw per sample written, the
// kick none. Changing a drum's length therefore changes the melody that follows.
void AddDrum(std::vector<float>& out, size_t start, float level, Drum drum, Dice& dice)
{
    const float rate = static_cast<float>(kMusicRate);
    const float seconds = drum == Drum::Kick ? 0.3f : (drum == Drum::Snare ? 0.18f : 0.05f);
    const size_t end = std::min(out.size(), start + static_cast<size_t>(seconds * rate));
    float phase = 0;
    float low = 0;
    for (size_t n = start; n < end; ++n) {
        const float t = static_cast<float>(n - start) / rate;
        float sample = 0;
        switch (drum) {
        case Drum::Kick: {
            const float hz = 45.0f + 100.0f * std::exp(-t * 30.0f);
            // The pitch slides from 145 Hz towards 45 Hz, so the phase is summed step by step;
            // multiplying the current pitch by the time would bend the sweep.
            phase += 2 * std::numbers::pi_v<float> * hz / rate;
            sample = std::sin(phase) * std::exp(-t * 9.0f);
            break;
        }
        case Drum::Snare:
            sample =
                (0.7f * dice.Noise() + 0.4f * std::sin(2 * std::numbers::pi_v<float> * 185 * t)) * std::exp(-t * 22.0f);
            break;
        case Drum::Hat: {
            const float noise = dice.Noise();
            low += 0.3f * (noise - low);  // what is left above a gentle low-pass
            sample = (noise - low) * std::exp(-t * 70.0f) * 0.6f;
            break;
        }
        }
        out[n] += level * sample;
    }
}

std::vector<float> Render(const MusicTrack& track, const StyleRow& style)
{
    // The multiplication wraps and spreads neighbouring seeds apart; the low bit is forced on to
    // keep the state from being zero.
    Dice dice{track.seed * 2654435761u | 1u};
    const float beatSeconds = 60.0f / style.tempo;
    // Cut to whole samples once, and the bar is built from it, so beats and bars stay aligned
    // however long the track is.
    const auto beat = static_cast<size_t>(beatSeconds * static_cast<float>(kMusicRate));
    const size_t bar = 4 * beat;
    // One bar more than the recipe asks for, to hold the closing chord.
    std::vector<float> out(bar * (track.bars + 1), 0.0f);
    // An offset in scale degrees where 7 means the chord's own degree.
    int melody = 7;
    for (uint32_t b = 0; b < track.bars; ++b) {
        // Bar 5, for example, plays the second progression's entry 1.
        const auto& progression = style.progressions[static_cast<size_t>((b / 4) % 2)];
        const int degree = progression[b % 4];
        const size_t at = b * bar;
        // A triad made of every other degree of the scale, which makes it major or minor as the
        // scale dictates.
        const std::array<int, 3> chord = {ScaleNote(style, track.root, degree),
                                          ScaleNote(style, track.root, degree + 2),
                                          ScaleNote(style, track.root, degree + 4)};
        if (style.pad > 0)
            for (int note : chord)
                AddNote(out, at, bar, NoteHz(note), 0.12f * style.pad, Voice::Pad);
        for (size_t q = 0; q < 4; ++q) {
            const size_t beatAt = at + q * beat;
            if (style.bass > 0) {
                // Two octaves below the chord. Faster styles move to the chord's fifth on the
                // third beat, the others stay on its root.
                const int bassNote = chord[q == 2 && style.tempo > 110 ? 2 : 0] - 24;
                AddNote(out, beatAt, beat, NoteHz(bassNote), 0.35f * style.bass, Voice::Bass);
            }
            if (style.drums > 0) {
                // The dice are rolled only on the second and fourth beats of styles above tempo
                // 120, as the tests before them decide first.
                if (q % 2 == 0 || (style.tempo > 120 && dice.Below(4) == 0))
                    AddDrum(out, beatAt, 0.8f * style.drums, Drum::Kick, dice);
                if (q % 2 == 1)
                    AddDrum(out, beatAt, 0.45f * style.drums, Drum::Snare, dice);
                AddDrum(out, beatAt, 0.25f * style.drums, Drum::Hat, dice);
                AddDrum(out, beatAt + beat / 2, 0.18f * style.drums, Drum::Hat, dice);
            }
            if (style.arpeggio > 0)
                for (size_t e = 0; e < 2; ++e) {
                    // Half beats cycle through the chord an octave up: 0, 1, 2, 0, 1, 2, 0, 1 over
                    // a bar.
                    const int note = chord[(q * 2 + e) % 3] + 12;
                    AddNote(out, beatAt + e * beat / 2, beat / 2, NoteHz(note), 0.16f * style.arpeggio, Voice::Pluck);
                }
            // First and third beats always sound; the others do one time in three, at half length.
            if (style.lead > 0 && (q % 2 == 0 || dice.Below(3) == 0)) {
                // A random walk of at most two degrees a step, held between three below and five
                // above the chord's degree. It moves on the first beat too, though the note there
                // is picked from the chord.
                melody = std::clamp(melody + dice.Below(5) - 2, 4, 12);
                // Strong beats fall on a tone of the chord, so that the tune sits on its harmony.
                const int note = q == 0 ? chord[static_cast<size_t>(dice.Below(3))] + 12
                                        : ScaleNote(style, track.root, degree + melody - 7) + 12;
                AddNote(out, beatAt, q % 2 == 0 ? beat : beat / 2, NoteHz(note), 0.14f * style.lead, Voice::Brass);
            }
        }
    }
    // The closing chord rings out over the last bar.
    const size_t last = track.bars * bar;
    // The root triad at a fixed level, whatever the style's pad level, so a track ends at home.
    for (int note : {ScaleNote(style, track.root, 0), ScaleNote(style, track.root, 2), ScaleNote(style, track.root, 4)})
        AddNote(out, last, bar, NoteHz(note), 0.15f, Voice::Pad);
    return out;
}

void PutLe32(std::vector<std::byte>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::byte>(value >> (8 * i)));
}

// The tag is four letters, its terminator is not written. The size counts the eight bytes of tag
// and size as well, so an empty body gives 8.
void Chunk(std::vector<std::byte>& out, const char (&tag)[5], std::span<const std::byte> body)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::byte>(tag[i]));
    PutLe32(out, static_cast<uint32_t>(8 + body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

// An id, a length of 4 and the value with its high byte first, the opposite order to the chunk
// sizes.
void PutTag(std::vector<std::byte>& out, uint8_t id, uint32_t value)
{
    out.push_back(static_cast<std::byte>(id));
    out.push_back(std::byte{4});
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<std::byte>(value >> (8 * i)));
}

// The result of the search is used untested, so the style must have a row; styles read from a
// recipe come from that table and do.
const StyleRow& StyleOf(MusicStyle style)
{
    return *std::find_if(kStyles.begin(), kStyles.end(), [style](const StyleRow& row) { return row.style == style; });
}

/// Writes a predictor sample as a 16-bit big-endian value; the value written.
int16_t PutPredictorSample(std::vector<std::byte>& out, float sample)
{
    const auto value = static_cast<int16_t>(std::clamp(std::lround(sample), -32768L, 32767L));
    const auto bits = static_cast<uint16_t>(value);
    out.push_back(static_cast<std::byte>(bits >> 8));
    out.push_back(static_cast<std::byte>(bits & 0xFF));
    return value;
}

}  // namespace

// Tries all 52 pairs of filter and shift, decoding each as it encodes, and keeps the one with the
// least squared error. The two previous samples go in as decoded values and come out as the winner
// left them, so blocks must be encoded in playing order.
std::vector<uint8_t> EncodeAdpcmBlock(const float* samples, float& previous1, float& previous2)
{
    std::vector<uint8_t> best;
    double bestError = 0;
    float bestS1 = 0;
    float bestS2 = 0;
    for (int filter = 0; filter < kFilters; ++filter) {
        for (int shift = 0; shift < kShifts; ++shift) {
            const float scale = std::ldexp(1.0f, 12 - shift);
            std::vector<uint8_t> block(kBlockBytes, 0);
            // Filter in the high four bits, shift in the low four.
            block[0] = static_cast<uint8_t>(filter << 4 | shift);
            float s1 = previous1;
            float s2 = previous2;
            double error = 0;
            for (int k = 0; k < kBlockSamples; ++k) {
                // Predicts from decoded samples and not from the originals, as a decoder has only
                // those; otherwise the errors would pile up.
                const float predicted = kK1[static_cast<size_t>(filter)] * s1 + kK2[static_cast<size_t>(filter)] * s2;
                // A signed four-bit step count. With a prediction of 0 and a sample of 1000, shift
                // 5 has steps of 128 and is held to 7, giving 896; shift 4 has steps of 256 and
                // rounds to 4, giving 1024, which is closer.
                const int n = std::clamp(static_cast<int>(std::lround((samples[k] - predicted) / scale)), -8, 7);
                const float x = predicted + static_cast<float>(n) * scale;
                error += (x - samples[k]) * (x - samples[k]);
                s2 = s1;
                s1 = x;
                const auto nibble = static_cast<uint8_t>(n & 0x0F);
                // The earlier sample of each pair takes the high half: sample 0 opens byte 1,
                // sample 27 closes byte 14.
                block[static_cast<size_t>(1 + k / 2)] |= k % 2 == 0 ? static_cast<uint8_t>(nibble << 4) : nibble;
            }
            // The first candidate is taken unconditionally, and a tie keeps the earlier one, so
            // silence after silence becomes filter 0, shift 0 and zero bytes.
            if (best.empty() || error < bestError) {
                best = std::move(block);
                bestError = error;
                bestS1 = s1;
                bestS2 = s2;
            }
        }
    }
    previous1 = bestS1;
    previous2 = bestS2;
    return best;
}

std::vector<float> RenderMusicTrack(const MusicTrack& track)
{
    std::vector<float> samples = Render(track, StyleOf(track.style));
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    // A silent track has no peak to divide by and stays silent.
    const float gain = peak > 0 ? kPeak / peak : 0.0f;
    // A twentieth of a second to fade in; the fade out takes four times that.
    const size_t fade = kMusicRate / 20;
    for (size_t n = 0; n < samples.size(); ++n) {
        const float in = n < fade ? static_cast<float>(n) / static_cast<float>(fade) : 1.0f;
        const size_t fromEnd = samples.size() - n;
        const float out = fromEnd < 4 * fade ? static_cast<float>(fromEnd) / static_cast<float>(4 * fade) : 1.0f;
        samples[n] *= gain * in * out;
    }
    return samples;
}

std::vector<std::byte> MusicStreamItem(const std::vector<float>& samples, uint32_t rate)
{
    // Rounded up, as a block cannot be partly filled: 29 samples take 2 blocks and are padded with
    // silence to 56.
    const size_t blocks = (samples.size() + kBlockSamples - 1) / kBlockSamples;
    std::vector<float> padded = samples;
    padded.resize(blocks * kBlockSamples, 0.0f);
    std::vector<std::byte> out;
    std::vector<std::byte> header = {std::byte{'P'}, std::byte{'T'}, std::byte{0}, std::byte{0}};
    PutTag(header, kTagRate, rate);
    PutTag(header, kTagChannels, 1);
    PutTag(header, kTagCodec, kAdpcmCodec);
    // Counts the padding too, so it agrees with the sum of the chunks' sample counts.
    PutTag(header, kTagFrames, static_cast<uint32_t>(padded.size()));
    header.push_back(static_cast<std::byte>(kTagEnd));
    Chunk(out, "SCHl", header);
    float s1 = 0;
    float s2 = 0;
    for (size_t first = 0; first < blocks; first += kChunkBlocks) {
        // The last chunk holds whatever blocks remain.
        const size_t count = std::min<size_t>(kChunkBlocks, blocks - first);
        std::vector<std::byte> body;
        PutLe32(body, static_cast<uint32_t>(count * kBlockSamples));
        PutLe32(body, 0);  // the one channel's data begins right after the offsets
        // A mono chunk opens with the predictor's two samples, so that a reader may join at any chunk; the encoder
        // goes on from the same rounded values that the decoder will read.
        s1 = static_cast<float>(PutPredictorSample(body, s1));
        // The newer sample is written first, then the older.
        s2 = static_cast<float>(PutPredictorSample(body, s2));
        for (size_t b = first; b < first + count; ++b)
            for (uint8_t byte : EncodeAdpcmBlock(padded.data() + b * kBlockSamples, s1, s2))
                body.push_back(static_cast<std::byte>(byte));
        Chunk(out, "SCDl", body);
    }
    Chunk(out, "SCEl", {});
    return out;
}

std::vector<MusicTrack> ReadMusicTracks(const fs::path& recipe)
{
    toml::table root;
    try {
        root = toml::parse_file(recipe.string());
    } catch (const toml::parse_error& error) {
        // Passes the parser's message on as the tool's own error, with the recipe's path and line.
        throw Error(recipe, error.source().begin.line, error.description());
    }
    // Null both when the key is absent and when it is something other than an array.
    const toml::array* tracks = root["track"].as_array();
    if (tracks == nullptr || tracks->empty())
        throw Error(recipe, "there is no [[track]]");
    constexpr int64_t kMostItems = 64;
    std::vector<MusicTrack> out;
    // Names by item number, kept to report which track already holds a number.
    std::map<uint32_t, std::string> items;
    for (const toml::node& node : *tracks) {
        const toml::table* row = node.as_table();
        const size_t line = node.source().begin.line;
        if (row == nullptr)
            throw Error(recipe, line, "a track must be a table");
        // A missing key, a value that is no integer and one out of range all end in the same
        // error, placed at the track's line.
        const auto number = [&](std::string_view key, int64_t lowest, int64_t highest) {
            const std::optional<int64_t> value = (*row)[key].value<int64_t>();
            if (!value || *value < lowest || *value > highest)
                throw Error(recipe, line,
                            std::string(key) + " must be a number from " + std::to_string(lowest) + " to " +
                                std::to_string(highest));
            return *value;
        };
        MusicTrack track;
        track.item = static_cast<uint32_t>(number("item", 0, kMostItems - 1));
        track.name = (*row)["name"].value_or(std::string{});
        if (track.name.empty())
            throw Error(recipe, line, "a track needs a name");
        const std::string style = (*row)["style"].value_or(std::string{});
        const auto known =
            std::find_if(kStyles.begin(), kStyles.end(), [&](const StyleRow& s) { return s.name == style; });
        if (known == kStyles.end())
            throw Error(recipe, line, "no style is called \"" + style + "\"");
        track.style = known->style;
        // Note numbers as in NoteHz; the bass goes 24 lower, so a root of 36 puts it at 12.
        track.root = static_cast<int32_t>(number("root", 36, 72));
        track.bars = static_cast<uint32_t>(number("bars", 1, 128));
        track.seed = static_cast<uint32_t>(number("seed", 1, 0xFFFFFFFF));
        // A failed insertion leaves the first entry in place, so the message names the earlier
        // track.
        if (!items.emplace(track.item, track.name).second)
            throw Error(recipe, line, "item " + std::to_string(track.item) + " is also " + items[track.item]);
        out.push_back(track);
    }
    return out;
}

void CompileMusic(const Job& job)
{
    const std::vector<MusicTrack> tracks = ReadMusicTracks(job.source / kRecipe);
    uint32_t count = 0;
    // The pack reaches to the highest item number, not to the number of tracks: items 0 and 3 make
    // four entries.
    for (const MusicTrack& track : tracks)
        count = std::max(count, track.item + 1);
    std::vector<PackItem> items(count);
    for (const MusicTrack& track : tracks)
        items[track.item] = {track.name, MusicStreamItem(RenderMusicTrack(track), kMusicRate)};
    // An empty name marks a gap reliably, as the recipe reader refuses tracks without one. Gaps
    // are kept, because dropping them would shift the index of later tracks.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name.empty())
            items[i].name = "SPARE_" + std::to_string(i);
    const std::vector<std::byte> pack = WritePack(items);
    WriteOutput(job, kOutput, {reinterpret_cast<const uint8_t*>(pack.data()), pack.size()});
}

}  // namespace content
