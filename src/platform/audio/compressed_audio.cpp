/*
 * Turns a whole MPEG audio file in memory into interleaved 16-bit samples with libavcodec. The
 * entry point skips a leading ID3v2 tag, opens the codec and runs the remaining bytes through a
 * parser that cuts them into frames; each frame goes to the codec, and whatever comes out is
 * appended to the result. The first decoded frame fixes the rate and channel count that later ones
 * must match. A failure part way can leave earlier samples in the output, so callers must go by
 * the return value. A decoder object serves one stream, because the final drain leaves the codec
 * at its end.
 */
#include "platform/audio/compressed_audio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

namespace platform {
namespace {

constexpr size_t kId3HeaderBytes = 10;
constexpr size_t kId3FooterBytes = 10;
constexpr uint8_t kId3FooterFlag = 0x10;
constexpr int kSyncSafeBits = 7;
constexpr uint8_t kSyncSafeMask = 0x7F;
constexpr float kFullScale = 32767.0f;

// The libav free functions that take a pointer's address also null that pointer; here it is the
// by-value parameter, so only the local copy is cleared.
struct CodecDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct ParserDeleter {
    void operator()(AVCodecParserContext* parser) const { av_parser_close(parser); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

std::string HostWords(int code)
{
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
    av_strerror(code, text.data(), text.size());
    return text.data();
}

/// The bytes an ID3v2 tag at the head of the file takes, or 0 when there is none.
size_t Id3TagBytes(std::span<const std::byte> file)
{
    if (file.size() < kId3HeaderBytes || file[0] != std::byte{'I'} || file[1] != std::byte{'D'} ||
        file[2] != std::byte{'3'})
        return 0;
    size_t size = 0;
    // Each of the four size bytes carries seven bits, highest first. Bytes 0, 0, 2, 1 give 2 * 128
    // + 1 = 257, and the header, which the size leaves out, makes it 267, or 277 with a footer.
    for (size_t k = 6; k < kId3HeaderBytes; ++k)
        size = size << kSyncSafeBits | (std::to_integer<uint8_t>(file[k]) & kSyncSafeMask);
    size += kId3HeaderBytes;
    if ((std::to_integer<uint8_t>(file[5]) & kId3FooterFlag) != 0)
        size += kId3FooterBytes;
    // A tag that claims more than the file holds is cut to the file's length, which keeps the
    // caller's subspan in range.
    return std::min(size, file.size());
}

int16_t ToSample(float value)
{
    // Clamping first keeps a sample beyond full scale from wrapping round: 1.2 becomes 32767,
    // while 0.5 scales to 16383.5 and rounds to 16384.
    return static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * kFullScale));
}

/// One sample of a decoded frame, whatever layout the decoder chose.
int16_t SampleAt(const AVFrame& frame, int channel, int index)
{
    const auto format = static_cast<AVSampleFormat>(frame.format);
    const bool planar = av_sample_fmt_is_planar(format) != 0;
    const int channels = frame.ch_layout.nb_channels;
    const uint8_t* plane = frame.extended_data[planar ? channel : 0];
    // A planar frame has one plane per channel, indexed by sample; a packed one has all channels
    // in plane 0, so channel 1 of stereo sample 3 sits at 3 * 2 + 1 = 7.
    const int at = planar ? index : index * channels + channel;
    // The packed form of the format names the sample type alone, so planar and packed variants
    // share a case. A type not listed reads as silence.
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_S16:
        return reinterpret_cast<const int16_t*>(plane)[at];
    case AV_SAMPLE_FMT_S32:
        return static_cast<int16_t>(reinterpret_cast<const int32_t*>(plane)[at] >> 16);
    case AV_SAMPLE_FMT_FLT:
        return ToSample(reinterpret_cast<const float*>(plane)[at]);
    case AV_SAMPLE_FMT_DBL:
        return ToSample(static_cast<float>(reinterpret_cast<const double*>(plane)[at]));
    default:
        return 0;
    }
}

class MpegDecoder {
public:
    bool Open(std::string& error)
    {
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MP3);
        if (codec == nullptr) {
            error = "the host has no MPEG audio decoder";
            return false;
        }
        context_.reset(avcodec_alloc_context3(codec));
        parser_.reset(av_parser_init(AV_CODEC_ID_MP3));
        frame_.reset(av_frame_alloc());
        packet_.reset(av_packet_alloc());
        if (context_ == nullptr || parser_ == nullptr || frame_ == nullptr || packet_ == nullptr) {
            error = "out of memory for the MPEG audio decoder";
            return false;
        }
        const int opened = avcodec_open2(context_.get(), codec, nullptr);
        if (opened != 0)
            error = HostWords(opened);
        return opened == 0;
    }

    bool Decode(std::span<const std::byte> stream, DecodedAudio& out, std::string& error)
    {
        // The parser reads a little past what it is given, so it is fed from a padded copy.
        std::vector<uint8_t> padded(stream.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        std::ranges::transform(stream, padded.begin(), [](std::byte b) { return std::to_integer<uint8_t>(b); });
        const uint8_t* at = padded.data();
        size_t left = stream.size();
        // Once with the bytes, then once empty to flush the parser's last frame and the decoder's delay.
        for (bool flushing = false;; flushing = left == 0) {
            uint8_t* frameData = nullptr;
            int frameSize = 0;
            // The parser takes an int length, so at most INT32_MAX bytes are offered in one turn
            // and the rest follows in later ones.
            const int used = av_parser_parse2(parser_.get(), context_.get(), &frameData, &frameSize, at,
                                              static_cast<int>(std::min<size_t>(left, INT32_MAX)), AV_NOPTS_VALUE,
                                              AV_NOPTS_VALUE, 0);
            if (used < 0) {
                error = HostWords(used);
                return false;
            }
            // Without this, a parser that makes no progress while bytes remain would keep the loop
            // turning forever. The first turn does not count as a flush even for an empty stream,
            // so finding nothing there is an error too.
            if (!flushing && used == 0 && frameSize == 0) {
                error = "the MPEG audio parser took none of the file";
                return false;
            }
            at += used;
            left -= static_cast<size_t>(used);
            if (frameSize > 0 && !Send(frameData, frameSize, out, error))
                return false;
            // A flush that still yields a frame goes round again, and the loop ends at the first
            // one that yields none.
            if (flushing && frameSize == 0)
                break;
        }
        // The drain must come before the verdict, since the codec may hold back its last frames
        // until then and a very short file may have no samples earlier.
        return Send(nullptr, 0, out, error) && Finish(out, error);
    }

private:
    /// Hands one frame's bytes (or none, to drain) to the decoder and keeps what comes out.
    bool Send(const uint8_t* data, int size, DecodedAudio& out, std::string& error)
    {
        packet_->data = const_cast<uint8_t*>(data);
        packet_->size = size;
        const int sent = avcodec_send_packet(context_.get(), data == nullptr ? nullptr : packet_.get());
        // A damaged packet is counted and reported as success, so that decoding carries on with
        // the next one.
        if (sent == AVERROR_INVALIDDATA) {
            ++damaged_;
            return true;
        }
        if (sent != 0 && sent != AVERROR_EOF) {
            error = HostWords(sent);
            return false;
        }
        // One packet may give no frame or several, so frames are taken until the codec wants more
        // input or has ended. Leaving some behind could make the next send fail with EAGAIN, which
        // counts as an error above.
        for (;;) {
            const int got = avcodec_receive_frame(context_.get(), frame_.get());
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return true;
            if (got == AVERROR_INVALIDDATA) {
                ++damaged_;
                continue;
            }
            if (got != 0) {
                error = HostWords(got);
                return false;
            }
            const bool kept = Keep(*frame_, out, error);
            av_frame_unref(frame_.get());
            if (!kept)
                return false;
        }
    }

    bool Keep(const AVFrame& frame, DecodedAudio& out, std::string& error)
    {
        const int channels = frame.ch_layout.nb_channels;
        // A rate of 0 means that no frame has been kept yet.
        if (out.rate == 0) {
            out.rate = frame.sample_rate;
            out.channels = channels;
        }
        // The channel test also covers the first frame, and it must stand before the division
        // below, which a count of 0 would break.
        if (frame.sample_rate != out.rate || channels != out.channels || channels <= 0) {
            error = "the file changes its sample rate or channel count part way";
            return false;
        }
        const uint64_t frames =
            out.samples.size() / static_cast<size_t>(channels) + static_cast<uint64_t>(frame.nb_samples);
        // The length is tested before anything is appended, so the samples do not grow past the
        // limit. It counts frames, not single samples: 1200 seconds at 44100 Hz allow 52,920,000,
        // mono or stereo.
        if (frames > static_cast<uint64_t>(kLongestDecodedSeconds) * static_cast<uint64_t>(out.rate)) {
            error = "the file plays longer than the longest track taken";
            return false;
        }
        for (int k = 0; k < frame.nb_samples; ++k) {
            for (int c = 0; c < channels; ++c)
                out.samples.push_back(SampleAt(frame, c, k));
        }
        return true;
    }

    bool Finish(const DecodedAudio& out, std::string& error) const
    {
        if (!out.samples.empty())
            return true;
        // The damage count matters only when nothing was decoded, where it tells a broken file
        // from one without MPEG audio.
        error = damaged_ > 0 ? "no frame of the file could be decoded" : "the file holds no MPEG audio frame";
        return false;
    }

    std::unique_ptr<AVCodecContext, CodecDeleter> context_;
    std::unique_ptr<AVCodecParserContext, ParserDeleter> parser_;
    std::unique_ptr<AVFrame, FrameDeleter> frame_;
    std::unique_ptr<AVPacket, PacketDeleter> packet_;
    int damaged_ = 0;
};

}  // namespace

bool DecodeMpegAudio(std::span<const std::byte> file, DecodedAudio& out, std::string& error)
{
    // Clears what the caller's object held before; the rate of 0 also lets the first frame set the
    // format.
    out = DecodedAudio{};
    MpegDecoder decoder;
    return decoder.Open(error) && decoder.Decode(file.subspan(Id3TagBytes(file)), out, error);
}

}  // namespace platform
