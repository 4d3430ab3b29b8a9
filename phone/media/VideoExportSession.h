#pragma once
// Videos of the photo library as the platform hands them out: a video asset (the file's facts,
// read from its container), a player item that a VideoPlayer plays, and an export session that
// writes the video again as MPEG-4 at a preset's size (libavcodec; the sound track is copied when
// MPEG-4 can carry it). The export runs on a thread of its own and writes to a hidden file beside
// the output, renamed into place when complete: a failed or cancelled export leaves nothing.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "phone/foundation/Error.h"
#include "phone/graphics/Geometry.h"

namespace phone {

// The platform's preset and file type names.
inline constexpr const char* kAssetExportPresetHighestQuality = "AVAssetExportPresetHighestQuality";
inline constexpr const char* kAssetExportPresetMediumQuality = "AVAssetExportPresetMediumQuality";
inline constexpr const char* kAssetExportPresetLowQuality = "AVAssetExportPresetLowQuality";
inline constexpr const char* kFileTypeMPEG4 = "public.mpeg-4";

struct VideoAsset {
    std::string path;
    double duration = 0;  // seconds
    Size naturalSize;     // pixels of the video track
    bool hasAudio = false;
    // The file's facts; nullptr when it holds no video track that decodes here.
    static std::shared_ptr<const VideoAsset> open(const std::string& path);
};
using VideoAssetPtr = std::shared_ptr<const VideoAsset>;

// What a player plays (VideoPlayer(item->asset->path, VideoSourceType::File)).
struct VideoPlayerItem {
    VideoAssetPtr asset;
};
using VideoPlayerItemPtr = std::shared_ptr<const VideoPlayerItem>;

// The platform's numbers.
enum class VideoExportStatus { Unknown = 0, Waiting = 1, Exporting = 2, Completed = 3, Failed = 4, Cancelled = 5 };

class VideoExportSession : public std::enable_shared_from_this<VideoExportSession> {
public:
    static constexpr const char* kErrorDomain = "phone.media.export";
    enum ErrorCode : int64_t { NoVideo = 1, BadPreset = 2, NoOutput = 3, WriteFailed = 4, Cancelled = 5 };

    // The presets this asset can be exported with (none for a missing asset).
    static std::vector<std::string> exportPresetsCompatibleWithAsset(const VideoAssetPtr& asset);

    VideoExportSession(VideoAssetPtr asset, std::string presetName);
    ~VideoExportSession();

    // Set before exporting.
    std::string outputURL;  // a file path
    std::string outputFileType = kFileTypeMPEG4;
    bool shouldOptimizeForNetworkUse = false;  // the index at the start of the file

    const std::string& presetName() const { return preset_; }
    VideoExportStatus status() const { return status_.load(); }
    std::optional<Error> error() const;
    // Starts once; `completion` runs on the export's thread when it has ended (any status).
    void exportAsynchronously(std::function<void()> completion);
    // The export stops at its next frame and ends Cancelled.
    void cancelExport();
    // Waits for the export's thread (tests, shutdown).
    void waitUntilFinished();

private:
    void run();
    void fail(ErrorCode code, const std::string& message);

    VideoAssetPtr asset_;
    std::string preset_;
    std::atomic<VideoExportStatus> status_{VideoExportStatus::Unknown};
    std::atomic<bool> cancel_{false};
    mutable std::mutex mutex_;
    std::optional<Error> error_;
    std::function<void()> completion_;
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace phone
