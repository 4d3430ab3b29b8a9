/*
 * Turns one RGB colour per frame index into YUV planes, passes them through the encoder and hands
 * the restamped packets to the muxer. The order is fixed: open the encoder, copy its parameters to
 * the stream, write the header, send the frames, flush, write the trailer. A single `ok` flag
 * carries the outcome along, so after a failed step the later ones are skipped and the cleanup at
 * the end still runs.
 */
#pragma once
// Writes a short video clip at test time through libavcodec/libavformat: `frames` frames of
// flat colour (the first half red, the second half blue, unless `colourOf` says otherwise) in
// MPEG-4 Part 2 inside an .mp4 file. No command-line tool is needed.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace zestrel::testing {

using RGB = std::array<uint8_t, 3>;

// The half is an integer division: of 20 frames, 0 to 9 are red and 10 to 19 blue, so at 10 fps
// the colour changes at 1 s. An odd count gives blue the extra frame.
inline RGB videoClipDefaultColour(int index, int frames) {
    return index < frames / 2 ? RGB{220, 30, 30} : RGB{30, 30, 220};
}

// False when a step fails (the test then reports it).
inline bool writeVideoClip(const std::string& path, int frames, int fps = 10, int width = 64, int height = 48,
                           std::function<RGB(int index, int frames)> colourOf = videoClipDefaultColour) {
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, "mp4", path.c_str()) < 0 || !out) return false;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVStream* stream = codec ? avformat_new_stream(out, nullptr) : nullptr;
    AVCodecContext* enc = stream ? avcodec_alloc_context3(codec) : nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    bool ok = enc && frame && packet;
    if (ok) {
        enc->width = width;
        enc->height = height;
        enc->pix_fmt = AV_PIX_FMT_YUV420P;
        // One tick is one frame, which lets the frame index serve as the time stamp below.
        enc->time_base = AVRational{1, fps};
        enc->framerate = AVRational{fps, 1};
        enc->gop_size = 5;
        enc->bit_rate = 400000;
        // Has to be set before the encoder is opened: mp4 keeps the codec's setup data in the file
        // header, not in the packets.
        if (out->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ok = avcodec_open2(enc, codec, nullptr) >= 0 && avcodec_parameters_from_context(stream->codecpar, enc) >= 0;
    }
    if (ok) {
        // Only a request: writing the header may choose another time base, so `drain` reads the
        // stream's value afterwards and rescales to it.
        stream->time_base = enc->time_base;
        ok = avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(out, nullptr) >= 0;
    }
    // Sends one frame and writes whatever packets are ready, which may be none yet. A null frame
    // starts the flush.
    auto drain = [&](AVFrame* f) {
        if (avcodec_send_frame(enc, f) < 0) return false;
        while (avcodec_receive_packet(enc, packet) == 0) {
            av_packet_rescale_ts(packet, enc->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(out, packet) < 0) return false;
        }
        return true;
    };
    if (ok) {
        frame->format = enc->pix_fmt;
        frame->width = width;
        frame->height = height;
        ok = av_frame_get_buffer(frame, 0) >= 0;
    }
    for (int i = 0; ok && i < frames; ++i) {
        // The encoder may still hold a reference to the last frame's buffer.
        ok = av_frame_make_writable(frame) >= 0;
        RGB c = colourOf(i, frames);
        // Full-range RGB to limited-range BT.601 YUV.
        double r = c[0], g = c[1], b = c[2];
        auto clamp = [](double v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v + 0.5); };
        uint8_t y = clamp(16 + 0.257 * r + 0.504 * g + 0.098 * b);
        uint8_t u = clamp(128 - 0.148 * r - 0.291 * g + 0.439 * b);
        uint8_t v = clamp(128 + 0.439 * r - 0.368 * g - 0.071 * b);
        for (int row = 0; row < height; ++row)
            for (int col = 0; col < width; ++col) frame->data[0][row * frame->linesize[0] + col] = y;
        // 4:2:0 chroma has half the width and height, so both sizes should be even.
        for (int row = 0; row < height / 2; ++row)
            for (int col = 0; col < width / 2; ++col) {
                frame->data[1][row * frame->linesize[1] + col] = u;
                frame->data[2][row * frame->linesize[2] + col] = v;
            }
        frame->pts = i;
        ok = drain(frame);
    }
    if (ok) ok = drain(nullptr) && av_write_trailer(out) >= 0;
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&enc);
    // Freeing the format context does not close its file, so this comes first.
    if (out->pb) avio_closep(&out->pb);
    avformat_free_context(out);
    return ok;
}

}  // namespace zestrel::testing
