/*
 * Turns coded sound data into float samples each time a node's Process is called. SndMakeDecoder
 * picks the node for a codec; the shared base then decides how many samples to ask for and when to
 * pad, loop or change chunk, while the codec's node reads forward, rewinds or restarts. The base
 * counts frames and the codec's node keeps the byte position and codec state, so the two must move
 * together: Rewind goes with position_ set to the loop start, Restart with a new chunkLeft_.
 * SndXaDecoder decodes one ADPCM block at a time and carries two past samples into the next.
 */
#include "audio/decoders.h"

#include "audio/banks.h"
#include "audio/speech_decoder.h"
#include "audio/streams.h"

#include <algorithm>
#include <cmath>

namespace audio {
namespace {

// Predictor weights by filter number: kK1 for the previous sample, kK2 for the one before it. They
// are exact sixty-fourths (60, 115 and 98; -52 and -55), so the floats hold them without rounding.
constexpr std::array<float, 4> kK1{0.0f, 0.9375f, 1.796875f, 1.53125f};
constexpr std::array<float, 4> kK2{0.0f, 0.0f, -0.8125f, -0.859375f};
constexpr int kMaxFilter = 3;
// Lifts signed 8-bit samples to the 16-bit scale that the other PCM path puts out: -128 becomes
// -32768.
constexpr float kPcm8Scale = 256.0f;

int16_t ReadBe16(const uint8_t* p)
{
    // The cast restores the sign: bytes FF FE give 65534, which becomes -2.
    return static_cast<int16_t>(p[0] << 8 | p[1]);
}

// Where a decoder's samples come from: a fixed range of the image, or the chunks of a stream slot.
struct Source {
    const uint8_t* data = nullptr;
    const uint8_t* end = nullptr;
};

// The part common to both codecs: the one-shot, looped and streamed variants over a per-codec sample reader.
class DecoderNode : public SndNode {
public:
    DecoderNode(SndDecoderVariant variant, const SndDecoderStart& start) : variant_(variant), start_(start)
    {
        source_ = {start.data, start.dataEnd};
        frames_ = start.frames;
        // Both loop bounds are frame numbers and the end is inclusive. A negative end means the
        // last frame, and an end past the data is pulled back to it.
        if (variant == SndDecoderVariant::Looped) {
            loopStart_ = static_cast<uint32_t>(std::max(start.loopStart, 0));
            loopEnd_ = start.loopEnd >= 0 ? static_cast<uint32_t>(start.loopEnd) : frames_ - 1;
            loopEnd_ = std::min(loopEnd_, frames_ - 1);
            // A loop that starts after its end plays once instead. From here on variant_ may
            // differ from the argument, so derived constructors must test the member.
            if (loopStart_ > loopEnd_)
                variant_ = SndDecoderVariant::OneShot;
        }
    }

    // One-shot and looped sounds return the full count, padded with silence, or -1 once nothing is
    // left. A stream returns the number of frames its chunks covered, which may be 0, and never
    // -1, because more chunks may still arrive.
    int Process(int frames, float* output) override
    {
        switch (variant_) {
        case SndDecoderVariant::OneShot:
            return OneShot(frames, output);
        case SndDecoderVariant::Looped:
            return Looped(frames, output);
        case SndDecoderVariant::Streamed:
            return Streamed(frames, output);
        }
        return -1;
    }

protected:
    /// Decodes up to `frames` samples from the current source; fewer when its bytes end.
    virtual int Read(int frames, float* output) = 0;
    /// Starts reading at a new source (a chunk); `continues` keeps the codec state across the join.
    virtual void Restart(Source source, bool continues) = 0;
    /// Returns to the loop start.
    virtual void Rewind() = 0;

    Source source_;
    SndDecoderVariant variant_;
    SndDecoderStart start_;
    uint32_t frames_ = 0;
    // The next frame to read, for the one-shot and looped variants; streams count with chunkLeft_
    // instead.
    uint32_t position_ = 0;
    uint32_t loopStart_ = 0, loopEnd_ = 0;

private:
    int OneShot(int frames, float* output)
    {
        if (position_ >= frames_ || ended_)
            return -1;
        // The stated frame count caps the read, since the bytes may hold more, such as the padding
        // of a last ADPCM block.
        const int want = static_cast<int>(std::min<uint32_t>(frames, frames_ - position_));
        const int got = Read(want, output);
        position_ += static_cast<uint32_t>(got);
        if (got < want)
            ended_ = true;  // the data ran out before its stated frame count: damaged, so end here
        std::fill(output + got, output + frames, 0.0f);
        if (got < want)
            position_ = frames_;
        return frames;
    }

    int Looped(int frames, float* output)
    {
        int done = 0;
        while (done < frames) {
            // The first pass runs from frame 0, so anything ahead of the loop is heard once. With
            // a loop of 100 to 299, position 290 and 64 frames wanted, this reads 10, rewinds to
            // 100 and reads the other 54.
            const int want = static_cast<int>(std::min<uint32_t>(frames - done, loopEnd_ + 1 - position_));
            const int got = Read(want, output + done);
            done += got;
            position_ += static_cast<uint32_t>(got);
            // The data ended inside the loop. What was decoded is still played; the next call
            // reads nothing and returns -1.
            if (got < want) {
                std::fill(output + done, output + frames, 0.0f);
                return done > 0 ? frames : -1;
            }
            if (position_ > loopEnd_) {
                Rewind();
                position_ = loopStart_;
            }
        }
        return frames;
    }

    int Streamed(int frames, float* output)
    {
        // Frames are reported one call late, at the start of the call after the one that put them
        // out.
        if (consumed_ > 0) {
            SndStreamReportConsumed(start_.streamSlot, start_.channel, consumed_);
            consumed_ = 0;
        }
        int done = 0;
        while (done < frames) {
            // A chunk of zero frames is passed over here, as the loop comes straight back for the
            // next one.
            if (chunkLeft_ == 0) {
                uint32_t chunkFrames = 0;
                bool continues = false;
                const auto chunk = SndStreamNextChunk(start_.streamSlot, start_.channel, chunkFrames, continues);
                if (!chunk)
                    break;
                Restart({chunk->data(), chunk->data() + chunk->size()}, continues);
                chunkLeft_ = chunkFrames;
                continue;
            }
            const int want = static_cast<int>(std::min<uint32_t>(frames - done, chunkLeft_));
            const int got = Read(want, output + done);
            done += got;
            // Counts the frames asked for, not those decoded, so that a short chunk is still used
            // up and reported at its full claimed length.
            consumed_ += static_cast<uint32_t>(want);
            chunkLeft_ -= static_cast<uint32_t>(want);
            if (got < want) {
                // A chunk shorter than it claims: the missing frames are silence, the stream goes on.
                std::fill(output + done, output + done + (want - got), 0.0f);
                done += want - got;
            }
        }
        std::fill(output + done, output + frames, 0.0f);
        return done;
    }

    bool ended_ = false;
    uint32_t chunkLeft_ = 0;
    uint32_t consumed_ = 0;
};

class PcmNode final : public DecoderNode {
public:
    PcmNode(bool sixteen, SndDecoderVariant variant, const SndDecoderStart& start)
        : DecoderNode(variant, start), bytes_(sixteen ? 2 : 1)
    {
        base_ = source_.data;
    }

private:
    int Read(int frames, float* output) override
    {
        // Whole samples only: an odd last byte of 16-bit data is left unread.
        const auto available = static_cast<int>((source_.end - source_.data) / bytes_);
        const int n = std::min(frames, std::max(available, 0));
        const uint8_t* p = source_.data;
        if (bytes_ == 2)
            for (int k = 0; k < n; ++k, p += 2)
                output[k] = static_cast<int16_t>(p[0] | p[1] << 8);
        else
            for (int k = 0; k < n; ++k, ++p)
                output[k] = static_cast<int8_t>(*p) * kPcm8Scale;
        source_.data = p;
        return n;
    }
    void Restart(Source source, bool) override { source_ = source; }
    void Rewind() override { source_.data = base_ + static_cast<size_t>(loopStart_) * bytes_; }

    int bytes_;
    const uint8_t* base_;
};

class AdpcmNode final : public DecoderNode {
public:
    AdpcmNode(SndDecoderVariant variant, const SndDecoderStart& start) : DecoderNode(variant, start)
    {
        base_ = source_.data;
        if (variant_ == SndDecoderVariant::Looped) {
            // A loop may start inside a block, but decoding can only start at a block's first
            // sample. Blocks hold 28 samples, so loop start 100 gives block 3 and a skip of 16.
            loopBlock_ = loopStart_ / kSndAdpcmBlockSamples;
            loopSkip_ = loopStart_ % kSndAdpcmBlockSamples;
        }
    }

private:
    // Blocks are decoded whole into the leftover buffer and handed out from there, so requests
    // need not match the block size: 64 frames take 28, 28 and 8, and 20 wait for the next call.
    int Read(int frames, float* output) override
    {
        int done = 0;
        while (done < frames) {
            if (state_.leftoverPosition < state_.leftoverCount) {
                const int n = std::min(frames - done, state_.leftoverCount - state_.leftoverPosition);
                std::copy_n(state_.leftover.begin() + state_.leftoverPosition, n, output + done);
                state_.leftoverPosition += n;
                done += n;
                continue;
            }
            if (!NextBlock())
                break;
        }
        return done;
    }

    bool NextBlock()
    {
        // A coded block builds on the two samples before it, so the predictor is saved just before
        // the loop's block is first decoded. Playback passes that block before it can reach the
        // loop end, so the values are there by the first Rewind.
        if (variant_ == SndDecoderVariant::Looped && !loopSaved_ && block_ == loopBlock_) {
            savedS1_ = state_.s1;
            savedS2_ = state_.s2;
            loopSaved_ = true;
        }
        const int used = state_.DecodeBlock(source_.data, source_.end, state_.leftover.data());
        if (used == 0)
            return false;
        source_.data += used;
        ++block_;
        state_.leftoverCount = kSndAdpcmBlockSamples;
        state_.leftoverPosition = 0;
        return true;
    }

    void Restart(Source source, bool) override
    {
        source_ = source;
        // Samples left from the previous chunk's last block are padding beyond its frame count: a
        // 30-frame chunk decodes 56 and drops 26. Without the mono prefix, s1 and s2 carry over
        // from the chunk before.
        state_.leftoverCount = state_.leftoverPosition = 0;
        // A mono chunk carries the predictor's two samples ahead of its blocks.
        if (start_.channels == 1 && source_.end - source_.data >= 4) {
            state_.s1 = ReadBe16(source_.data);
            state_.s2 = ReadBe16(source_.data + 2);
            source_.data += 4;
        }
    }

    void Rewind() override
    {
        // Block lengths vary, so the loop's byte offset cannot be computed and is found by
        // stepping over blocks from the start, reading just the first byte of each.
        source_.data = base_;
        block_ = 0;
        // Walk to the loop's block: blocks may be raw (61 bytes) or coded (15).
        while (block_ < loopBlock_ && source_.data < source_.end) {
            const int length = *source_.data == kSndAdpcmRawBlock ? kSndAdpcmRawBlockBytes : kSndAdpcmBlockBytes;
            source_.data += std::min<ptrdiff_t>(length, source_.end - source_.data);
            ++block_;
        }
        state_.s1 = savedS1_;
        state_.s2 = savedS2_;
        state_.leftoverCount = state_.leftoverPosition = 0;
        // When the block cannot be decoded the buffer stays empty, so the next Read returns 0 and
        // the looped sound ends.
        if (NextBlock())
            state_.leftoverPosition = static_cast<int>(loopSkip_);
    }

    SndXaDecoder state_;
    const uint8_t* base_;
    uint32_t block_ = 0;
    uint32_t loopBlock_ = 0, loopSkip_ = 0;
    bool loopSaved_ = false;
    float savedS1_ = 0, savedS2_ = 0;
};

class SpeechNode final : public DecoderNode {
public:
    SpeechNode(SndDecoderVariant variant, const SndDecoderStart& start) : DecoderNode(variant, start)
    {
        // A streamed node has no data yet; its decoder is started by the first chunk that does not
        // continue another.
        if (variant_ != SndDecoderVariant::Streamed)
            (void)decoder_.Start({source_.data, static_cast<size_t>(source_.end - source_.data)});  // cut: ends
    }

private:
    int Read(int frames, float* output) override { return decoder_.Decode(frames, output); }
    void Restart(Source source, bool continues) override
    {
        // A chunk that continues its stream keeps the frame state, the raw block that opens each channel's data in
        // a multichannel stream included; one after a header starts the stream again.
        const std::span<const uint8_t> data(source.data, static_cast<size_t>(source.end - source.data));
        if (continues)
            decoder_.SetInput(data);
        else
            (void)decoder_.Start(data);  // a chunk too short for its header decodes nothing, as a cut stream ends
    }
    // A loop starts again at the loop data, header and all.
    void Rewind() override
    {
        // Sounds without separate loop data repeat from their beginning.
        const uint8_t* loop = start_.secondData ? start_.secondData : start_.data;
        (void)decoder_.Start({loop, static_cast<size_t>(start_.dataEnd - loop)});  // cut: the sound ends
    }

    SndSpeechDecoder decoder_;
};

}  // namespace

// Returns the bytes used, or 0 for a cut or damaged block, in which case s1, s2 and the output are
// untouched. The output must have room for a whole block.
int SndXaDecoder::DecodeBlock(const uint8_t* data, const uint8_t* end, float* out)
{
    if (end - data < 1)
        return 0;
    // A raw block has to be recognised before the byte is split into filter and shift. It holds
    // the marker, two predictor samples and 28 plain samples, 5 + 56 = 61 bytes, and so needs no
    // earlier state.
    if (data[0] == kSndAdpcmRawBlock) {
        if (end - data < kSndAdpcmRawBlockBytes)
            return 0;
        s1 = ReadBe16(data + 1);
        s2 = ReadBe16(data + 3);
        for (int k = 0; k < kSndAdpcmBlockSamples; ++k)
            out[k] = ReadBe16(data + 5 + 2 * k);
        return kSndAdpcmRawBlockBytes;
    }
    if (end - data < kSndAdpcmBlockBytes)
        return 0;
    const int filter = data[0] >> 4;
    const int shift = data[0] & 0x0F;
    if (filter > kMaxFilter)
        return 0;  // no such predictor: the data is damaged
    // Shifts 13 to 15 give scales below 1, which ldexp handles where an integer shift by a
    // negative count would be undefined.
    const float scale = std::ldexp(1.0f, 12 - shift);
    for (int k = 0; k < kSndAdpcmBlockSamples; ++k) {
        const uint8_t byte = data[1 + k / 2];
        // The high nibble comes first, and nibbles are signed: 14 means -2. With filter 1, shift 8
        // (scale 16) and s1 at 100, that gives 93.75 - 32 = 61.75.
        const int nibble = (k % 2 == 0) ? byte >> 4 : byte & 0x0F;
        const int n = nibble >= 8 ? nibble - 16 : nibble;
        const float predicted = kK1[filter] * s1 + kK2[filter] * s2;
        const float x = predicted + static_cast<float>(n) * scale;
        s2 = s1;
        s1 = x;
        out[k] = x;
    }
    return kSndAdpcmBlockBytes;
}

// Lists the same codecs as SndMakeDecoder builds nodes for; a codec added to one belongs in the
// other.
bool SndCodecDecodable(uint8_t codec)
{
    switch (static_cast<SndCodec>(codec)) {
    case SndCodec::Pcm8:
    case SndCodec::Pcm16:
    case SndCodec::Adpcm:
    case SndCodec::Speech:
    case SndCodec::Speech2:
        return true;
    default:
        return false;
    }
}

std::unique_ptr<SndNode> SndMakeDecoder(uint8_t codec, SndDecoderVariant variant, const SndDecoderStart& start)
{
    // Streams may start without data, as their chunks supply it later.
    if (variant != SndDecoderVariant::Streamed && (!start.data || start.data > start.dataEnd))
        return nullptr;
    switch (static_cast<SndCodec>(codec)) {
    case SndCodec::Pcm8:
        return std::make_unique<PcmNode>(false, variant, start);
    case SndCodec::Pcm16:
        return std::make_unique<PcmNode>(true, variant, start);
    case SndCodec::Adpcm:
        return std::make_unique<AdpcmNode>(variant, start);
    case SndCodec::Speech:
    case SndCodec::Speech2:
        return std::make_unique<SpeechNode>(variant, start);
    default:
        return nullptr;
    }
}

// The size of one channel's frames, or 0 for codecs whose size does not follow from the frame
// count. It is 64-bit so that doubling a large count cannot overflow.
uint64_t SndCodecBytes(uint8_t codec, uint32_t frames)
{
    switch (static_cast<SndCodec>(codec)) {
    case SndCodec::Pcm8:
        return frames;
    case SndCodec::Pcm16:
        return 2ull * frames;
    case SndCodec::Adpcm:
        // Rounds up to whole blocks and takes each as coded: 100 frames need 4 blocks, 60 bytes.
        // Raw blocks take more than this.
        return (static_cast<uint64_t>(frames) + kSndAdpcmBlockSamples - 1) / kSndAdpcmBlockSamples *
               kSndAdpcmBlockBytes;
    default:
        return 0;
    }
}

}  // namespace audio
