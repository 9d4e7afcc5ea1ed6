/*
 * Decodes VP6 through libavcodec. Create opens a decoder; each Decode sends one packet, takes at
 * most one picture back and moves an acceptable one into the held frame. Planes returns pointers
 * into that frame, which a later successful Decode or a new Create makes stale.
 */
#include "platform/video/vp6_kit.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

namespace platform {
namespace {

// The library's free functions take a pointer's address in order to null it; the by-value
// parameter of each deleter serves for that.
struct CodecDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

class HostVp6Kit final : public Vp6Kit {
public:
    bool Create(uint16_t width, uint16_t height) override
    {
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_VP6);
        if (codec == nullptr)
            return false;
        context_.reset(avcodec_alloc_context3(codec));
        frame_.reset(av_frame_alloc());
        packet_.reset(av_packet_alloc());
        if (context_ == nullptr || frame_ == nullptr || packet_ == nullptr)
            return false;
        context_->width = width;
        context_->height = height;
        context_->coded_width = width;
        context_->coded_height = height;
        return avcodec_open2(context_.get(), codec, nullptr) == 0;
    }

    bool Decode(std::span<const std::byte> payload) override
    {
        if (context_ == nullptr || payload.empty())
            return false;
        // The decoder reads a little past the end of what it is given, so the packet carries its own padded copy.
        if (av_new_packet(packet_.get(), static_cast<int>(payload.size())) != 0)
            return false;
        std::memcpy(packet_->data, payload.data(), payload.size());
        const int sent = avcodec_send_packet(context_.get(), packet_.get());
        // The decoder holds its own reference to what it accepted, so the packet can be emptied
        // for the next call whether or not sending worked.
        av_packet_unref(packet_.get());
        if (sent != 0)
            return false;
        // Receiving into a separate frame keeps the last picture intact if this one fails or has
        // the wrong format or size.
        AVFrame* decoded = av_frame_alloc();
        const bool got = decoded != nullptr && avcodec_receive_frame(context_.get(), decoded) == 0 &&
                         decoded->format == AV_PIX_FMT_YUV420P && decoded->width >= context_->width &&
                         decoded->height >= context_->height;
        if (got) {
            // Moving a reference overwrites the target without releasing it, so the old picture
            // must be let go first.
            av_frame_unref(frame_.get());
            av_frame_move_ref(frame_.get(), decoded);
        }
        av_frame_free(&decoded);
        return got;
    }

    Vp6Planes Planes() const override
    {
        // Covers both a kit not yet created and one that has not decoded a picture: the result is
        // null planes with zero pitches.
        if (frame_ == nullptr || frame_->data[0] == nullptr)
            return {};
        return {frame_->data[0], frame_->data[1], frame_->data[2], frame_->linesize[0], frame_->linesize[1]};
    }

private:
    std::unique_ptr<AVCodecContext, CodecDeleter> context_;
    std::unique_ptr<AVFrame, FrameDeleter> frame_;
    std::unique_ptr<AVPacket, PacketDeleter> packet_;
};

}  // namespace

std::unique_ptr<Vp6Kit> Vp6KitCreate()
{
    return std::make_unique<HostVp6Kit>();
}

}  // namespace platform
