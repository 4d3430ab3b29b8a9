/*
 * Re-encodes a video file as MPEG-4 on a worker thread, sized by a preset, and copies AAC or MP3
 * sound along unchanged. VideoAsset::open probes a file first; a session then exports once, its
 * status going from Unknown through Waiting and Exporting to Completed, Failed or Cancelled. In
 * run, video packets pass through decoder, scaler, encoder and muxer into a hidden part file,
 * which is renamed to the output at the end. Other threads steer it through cancel_, which the
 * packet loop reads, and read the error under mutex_.
 */
#include "phone/media/VideoExportSession.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <thread>

namespace phone {

namespace {

// Opens a file of the device for reading (no other protocol), quietly.
AVFormatContext* exportOpenInput(const std::string& path) {
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_FATAL);
        return true;
    }();
    (void)quiet;
    AVFormatContext* format = nullptr;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const std::string url = "file:" + path;
    const int rc = avformat_open_input(&format, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) return nullptr;
    // The open succeeded, so from here a failure has to close the context. On success it belongs
    // to the caller.
    if (avformat_find_stream_info(format, nullptr) < 0) {
        avformat_close_input(&format);
        return nullptr;
    }
    return format;
}

// The encoder's YUV420P frames store colour at half size, so both sides must be even. 126.4 gives
// 63 pairs and so 126; 0.3 rounds to none and is raised to 2.
int evenAtLeastTwo(double v) { return std::max(2, int(std::lround(v / 2)) * 2); }

// The frame size a preset writes: the video's own, or fitted into the preset's box (never larger).
Size exportSizeFor(const std::string& preset, Size natural) {
    double boxW = natural.width, boxH = natural.height;
    if (preset == kAssetExportPresetMediumQuality) boxW = 640, boxH = 480;
    else if (preset == kAssetExportPresetLowQuality) boxW = 224, boxH = 168;
    const bool portrait = natural.height > natural.width;
    if (portrait) std::swap(boxW, boxH);
    // The 1.0 keeps a small video from being enlarged. A 1920 x 1080 video at medium quality has
    // the ratios 1/3 and 4/9; the smaller one fits both sides and gives 640 x 360.
    const double k = std::min({1.0, boxW / natural.width, boxH / natural.height});
    return Size(evenAtLeastTwo(natural.width * k), evenAtLeastTwo(natural.height * k));
}

double bitsPerPixelFor(const std::string& preset) {
    if (preset == kAssetExportPresetHighestQuality) return 0.2;
    if (preset == kAssetExportPresetMediumQuality) return 0.1;
    return 0.06;
}

// The hidden file an export writes, removed unless it was renamed into place.
struct ExportPartFile {
    // An empty path means there is nothing to remove; run clears it once the rename has succeeded.
    std::filesystem::path path;
    ~ExportPartFile() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove(path, ec);
    }
};

// Everything one export holds open; released in any case.
struct ExportContexts {
    AVFormatContext* in = nullptr;
    AVFormatContext* out = nullptr;
    AVCodecContext* dec = nullptr;
    AVCodecContext* enc = nullptr;
    SwsContext* sws = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* scaled = nullptr;
    AVPacket* packet = nullptr;
    // The release calls accept null, so an early return from run may leave this half filled.
    ~ExportContexts() {
        if (out) {
            // Freeing an output context does not close its file, so the file is closed first.
            if (out->pb) avio_closep(&out->pb);
            avformat_free_context(out);
        }
        if (in) avformat_close_input(&in);
        avcodec_free_context(&dec);
        avcodec_free_context(&enc);
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_frame_free(&scaled);
        av_packet_free(&packet);
    }
};

}  // namespace

std::shared_ptr<const VideoAsset> VideoAsset::open(const std::string& path) {
    AVFormatContext* format = exportOpenInput(path);
    if (!format) return nullptr;
    std::shared_ptr<VideoAsset> asset;
    const int v = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (v >= 0) {
        const AVCodecParameters* p = format->streams[v]->codecpar;
        if (avcodec_find_decoder(p->codec_id) && p->width > 0 && p->height > 0) {
            asset = std::make_shared<VideoAsset>();
            asset->path = path;
            asset->naturalSize = Size(p->width, p->height);
            // A container that does not state its length leaves the duration at its default; the
            // asset is still usable.
            if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
                asset->duration = double(format->duration) / AV_TIME_BASE;
            asset->hasAudio = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
        }
    }
    avformat_close_input(&format);
    return asset;
}

std::vector<std::string> VideoExportSession::exportPresetsCompatibleWithAsset(const VideoAssetPtr& asset) {
    // The asset's content plays no part beyond being there. run checks the preset against this
    // same list.
    if (!asset) return {};
    return {kAssetExportPresetHighestQuality, kAssetExportPresetMediumQuality, kAssetExportPresetLowQuality};
}

// Made by exportAsynchronously, so worker_ is null until an export starts.
struct VideoExportSession::Worker {
    std::thread thread;
};

VideoExportSession::VideoExportSession(VideoAssetPtr asset, std::string presetName)
    : asset_(std::move(asset)), preset_(std::move(presetName)) {}

VideoExportSession::~VideoExportSession() {
    cancel_ = true;
    if (worker_ && worker_->thread.joinable()) {
        // The thread holds a reference to the session, so the last one may be dropped on that
        // thread. It cannot join itself, and destroying a joinable std::thread ends the process,
        // so it is detached.
        if (worker_->thread.get_id() == std::this_thread::get_id()) worker_->thread.detach();
        else worker_->thread.join();
    }
}

std::optional<Error> VideoExportSession::error() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

void VideoExportSession::exportAsynchronously(std::function<void()> completion) {
    VideoExportStatus expected = VideoExportStatus::Unknown;
    // Only the first call gets past this exchange. A later one returns without keeping or calling
    // its completion.
    if (!status_.compare_exchange_strong(expected, VideoExportStatus::Waiting)) return;
    completion_ = std::move(completion);
    worker_ = std::make_unique<Worker>();
    // The thread holds the session until it has told its completion.
    auto self = shared_from_this();
    worker_->thread = std::thread([self] {
        self->run();
        // Moved out of the session so that whatever the completion captured, perhaps the session
        // itself, is released when the thread ends. It runs on the worker thread, after failures
        // too.
        auto done = std::move(self->completion_);
        if (done) done();
    });
}

// Only raises the flag: run notices it between packets, and the status becomes Cancelled some time
// after this returns.
void VideoExportSession::cancelExport() { cancel_ = true; }

void VideoExportSession::waitUntilFinished() {
    // Returns at once when no export was started or when called from the completion, where joining
    // would wait for itself. Otherwise the wait includes the completion.
    if (worker_ && worker_->thread.joinable() && worker_->thread.get_id() != std::this_thread::get_id())
        worker_->thread.join();
}

void VideoExportSession::fail(ErrorCode code, const std::string& message) {
    {
        // The error is stored before the status changes, so whoever sees Failed or Cancelled finds
        // it in place.
        std::lock_guard<std::mutex> lock(mutex_);
        error_ = Error(kErrorDomain, code, message);
    }
    status_ = code == Cancelled ? VideoExportStatus::Cancelled : VideoExportStatus::Failed;
}

void VideoExportSession::run() {
    status_ = VideoExportStatus::Exporting;
    if (!asset_) return fail(NoVideo, "没有可导出的视频");
    const auto presets = exportPresetsCompatibleWithAsset(asset_);
    if (std::find(presets.begin(), presets.end(), preset_) == presets.end() || outputFileType != kFileTypeMPEG4)
        return fail(BadPreset, "不支持的导出设置");
    if (outputURL.empty()) return fail(NoOutput, "没有导出路径");
    namespace fs = std::filesystem;
    const fs::path target(outputURL);
    // Written under a hidden name beside the output and renamed in when whole.
    const fs::path part = target.parent_path() / ("." + target.filename().string() + ".part");
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    // For out/clip.mp4 the part file is out/.clip.mp4.part, in the same folder so that the rename
    // stays within one file system. Declared outside the block below, it is removed only after the
    // contexts have closed the file.
    ExportPartFile partFile{part};
    bool ok = false;
    {
        ExportContexts c;
        c.in = exportOpenInput(asset_->path);
        const int vIn = c.in ? av_find_best_stream(c.in, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0) : -1;
        if (vIn < 0) return fail(NoVideo, "视频无法读取");
        AVStream* inVideo = c.in->streams[vIn];
        const AVCodec* decoder = avcodec_find_decoder(inVideo->codecpar->codec_id);
        c.dec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
        if (!c.dec || avcodec_parameters_to_context(c.dec, inVideo->codecpar) < 0 || avcodec_open2(c.dec, decoder, nullptr) < 0)
            return fail(NoVideo, "视频无法解码");

        AVRational fps = av_guess_frame_rate(c.in, inVideo, nullptr);
        // An unknown or implausibly high rate falls back to 30 frames a second.
        if (fps.num <= 0 || fps.den <= 0 || av_q2d(fps) > 240) fps = AVRational{30, 1};
        // MPEG-4 holds the ticks per second in 16 bits, and the numerator becomes that count.
        // 120000/1001 is too large and is replaced by a close fraction that fits.
        if (fps.num > 65535) fps = av_d2q(av_q2d(fps), 65535);
        const Size size = exportSizeFor(preset_, Size(c.dec->width, c.dec->height));
        const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        if (!encoder || avformat_alloc_output_context2(&c.out, nullptr, "mp4", part.string().c_str()) < 0 || !c.out)
            return fail(WriteFailed, "无法写出视频");
        AVStream* outVideo = avformat_new_stream(c.out, nullptr);
        c.enc = avcodec_alloc_context3(encoder);
        if (!outVideo || !c.enc) return fail(WriteFailed, "无法写出视频");
        c.enc->width = int(size.width);
        c.enc->height = int(size.height);
        c.enc->pix_fmt = AV_PIX_FMT_YUV420P;
        // One tick is one frame, 1/30 s at 30 frames a second, so the stamps below count frames.
        c.enc->time_base = av_inv_q(fps);
        c.enc->framerate = fps;
        c.enc->gop_size = 12;
        // 640 x 360 at 30 frames and 0.1 bits gives 691200 bits a second. 224 x 126 at 0.06 gives
        // about 50800 and is raised to the floor of 200000.
        c.enc->bit_rate = std::max<int64_t>(200000, int64_t(size.width * size.height * av_q2d(fps) * bitsPerPixelFor(preset_)));
        // MP4 keeps the codec headers once for the file, not in the stream; the encoder has to
        // know this before it is opened.
        if (c.out->oformat->flags & AVFMT_GLOBALHEADER) c.enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(c.enc, encoder, nullptr) < 0 || avcodec_parameters_from_context(outVideo->codecpar, c.enc) < 0)
            return fail(WriteFailed, "无法写出视频");
        outVideo->time_base = c.enc->time_base;

        // The sound goes along as it is, when MPEG-4 can carry it.
        int aIn = av_find_best_stream(c.in, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        AVStream* outAudio = nullptr;
        if (aIn >= 0) {
            const AVCodecID id = c.in->streams[aIn]->codecpar->codec_id;
            if (id == AV_CODEC_ID_AAC || id == AV_CODEC_ID_MP3) {
                outAudio = avformat_new_stream(c.out, nullptr);
                if (outAudio && avcodec_parameters_copy(outAudio->codecpar, c.in->streams[aIn]->codecpar) >= 0) {
                    // The tag belongs to the source container and may not suit MP4; zero lets the
                    // muxer choose its own.
                    outAudio->codecpar->codec_tag = 0;
                    outAudio->time_base = c.in->streams[aIn]->time_base;
                } else {
                    return fail(WriteFailed, "无法写出视频");
                }
            } else {
                aIn = -1;
            }
        }

        AVDictionary* muxOptions = nullptr;
        if (shouldOptimizeForNetworkUse) av_dict_set(&muxOptions, "movflags", "+faststart", 0);
        const bool opened = avio_open(&c.out->pb, part.string().c_str(), AVIO_FLAG_WRITE) >= 0 &&
                            avformat_write_header(c.out, &muxOptions) >= 0;
        av_dict_free(&muxOptions);
        if (!opened) return fail(WriteFailed, "无法写出视频");

        c.frame = av_frame_alloc();
        c.scaled = av_frame_alloc();
        c.packet = av_packet_alloc();
        if (!c.frame || !c.scaled || !c.packet) return fail(WriteFailed, "无法写出视频");
        c.scaled->format = AV_PIX_FMT_YUV420P;
        c.scaled->width = c.enc->width;
        c.scaled->height = c.enc->height;
        if (av_frame_get_buffer(c.scaled, 0) < 0) return fail(WriteFailed, "无法写出视频");

        // ExportContexts does not hold this packet, so the code down to its av_packet_free must
        // not return early; failures go through writeOk.
        AVPacket* outPacket = av_packet_alloc();
        int64_t nextPts = 0;
        bool writeOk = outPacket != nullptr;
        // A null frame starts the final flush. EAGAIN (more input wanted) and EOF (flushed) both
        // end the draining as success.
        auto drainEncoder = [&](AVFrame* f) {
            if (avcodec_send_frame(c.enc, f) < 0) return false;
            while (true) {
                const int rc = avcodec_receive_packet(c.enc, outPacket);
                if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
                if (rc < 0) return false;
                // Writing the header may have changed the stream's time base, so the encoder's
                // stamps are converted here.
                av_packet_rescale_ts(outPacket, c.enc->time_base, outVideo->time_base);
                outPacket->stream_index = outVideo->index;
                if (av_interleaved_write_frame(c.out, outPacket) < 0) return false;
            }
        };
        auto encodeFrame = [&](AVFrame* decoded) {
            if (!c.sws || decoded->width != c.dec->width || decoded->height != c.dec->height) {
                sws_freeContext(c.sws);
                c.sws = sws_getContext(decoded->width, decoded->height, AVPixelFormat(decoded->format), c.enc->width,
                                       c.enc->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
            }
            // The encoder may still hold the previous frame's buffer; this gives the frame its own
            // copy before it is drawn over.
            if (!c.sws || av_frame_make_writable(c.scaled) < 0) return false;
            sws_scale(c.sws, decoded->data, decoded->linesize, 0, decoded->height, c.scaled->data, c.scaled->linesize);
            int64_t pts = decoded->best_effort_timestamp;
            pts = pts == AV_NOPTS_VALUE ? nextPts : av_rescale_q(pts, inVideo->time_base, c.enc->time_base);
            if (pts < nextPts) pts = nextPts;  // the encoder takes rising stamps only
            c.scaled->pts = pts;
            // With a 1/90000 source base and 30 frames a second, stamp 6000 becomes 2 and nextPts
            // 3. Another frame that also lands on 2 is moved to 3.
            nextPts = pts + 1;
            return drainEncoder(c.scaled);
        };
        auto drainDecoder = [&]() {
            while (true) {
                const int rc = avcodec_receive_frame(c.dec, c.frame);
                if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
                if (rc < 0) return false;
                const bool fine = encodeFrame(c.frame);
                av_frame_unref(c.frame);
                if (!fine) return false;
            }
        };
        // One packet may yield no frame or several, so the decoder is drained after each video
        // packet. Packets of other streams are dropped.
        while (writeOk && !cancel_ && av_read_frame(c.in, c.packet) >= 0) {
            if (c.packet->stream_index == vIn) {
                writeOk = avcodec_send_packet(c.dec, c.packet) >= 0 && drainDecoder();
            } else if (outAudio && c.packet->stream_index == aIn) {
                av_packet_rescale_ts(c.packet, c.in->streams[aIn]->time_base, outAudio->time_base);
                c.packet->stream_index = outAudio->index;
                // The byte offset refers to the source file, so it is marked unknown for the new
                // one.
                c.packet->pos = -1;
                writeOk = av_interleaved_write_frame(c.out, c.packet) >= 0;
            }
            av_packet_unref(c.packet);
        }
        if (writeOk && !cancel_) {
            // The order matters: the null packet makes the decoder give up its held frames, these
            // must reach the encoder before it is flushed, and the trailer comes after the last
            // packet.
            writeOk = avcodec_send_packet(c.dec, nullptr) >= 0 && drainDecoder() && drainEncoder(nullptr) &&
                      av_write_trailer(c.out) >= 0;
        }
        av_packet_free(&outPacket);
        // nextPts is still 0 when no frame reached the encoder, so a file without pictures counts
        // as a failure.
        ok = writeOk && !cancel_ && nextPts > 0;
    }
    if (!ok) {
        if (cancel_) return fail(Cancelled, "导出已取消");
        return fail(WriteFailed, "视频导出失败");
    }
    // The block above has closed the part file by now, so the rename moves complete contents.
    fs::rename(part, target, ec);
    if (ec) return fail(WriteFailed, "视频导出失败");
    partFile.path.clear();
    // Set after the rename, so whoever sees Completed finds the output in place. A cancel that
    // comes after the last check has no effect.
    status_ = VideoExportStatus::Completed;
}

}  // namespace phone
