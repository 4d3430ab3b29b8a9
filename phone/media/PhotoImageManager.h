#pragma once
// Pictures of the photo library's items, asked for by size: a request decodes on a background
// queue and answers on the main run loop, never inside the call. A JPEG is shrunk while it
// decodes (DCT scaling) to the smallest size that still covers the target, then scaled to it;
// a request for a large target first answers with a quick small picture (degraded), then with
// the final one. The answer's image carries the file's orientation, as the platform's does.
//
// requestImage / requestImageData are callable from any thread; cancelling marks the request,
// whose handler then gets one answer with `cancelled` set and no picture. A synchronous
// picture request (its option) answers inside the call instead.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "phone/foundation/Error.h"
#include "phone/graphics/Geometry.h"
#include "phone/graphics/Image.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/media/VideoExportSession.h"

namespace phone {

using PhotoImageRequestID = int32_t;

// The platform's numbers.
enum class PhotoImageContentMode { AspectFit = 0, AspectFill = 1 };
enum class PhotoImageDeliveryMode { Opportunistic = 0, HighQualityFormat = 1, FastFormat = 2 };

struct PhotoImageRequestOptions {
    PhotoImageDeliveryMode deliveryMode = PhotoImageDeliveryMode::Opportunistic;
    bool networkAccessAllowed = false;  // every item is local here; kept for callers
    // With kMaximumSize: the whole picture shrunk by this whole factor (2 or more) while it
    // decodes, the pixels Image::shrunkBy gives of the whole one, without holding it whole.
    int shrinkFactor = 1;
    // The answer inside the call, on the caller's thread (one answer: no quick picture first).
    bool synchronous = false;
};

// What an answer says beside its picture.
struct PhotoImageInfo {
    bool cancelled = false;
    std::optional<Error> error;  // the file could not be read or does not decode
    bool degraded = false;       // a quick picture; the final one follows
    bool inCloud = false;        // never: the library lives on the device
    std::string fileURL;         // "file://" + the item's file (the platform's PHImageFileURLKey); never on a degraded answer
};

class PhotoImageManager {
public:
    static constexpr const char* kErrorDomain = "phone.media.photos";
    enum ErrorCode : int64_t { Unreadable = 1, NotAPicture = 2, NotAVideo = 3 };
    // Asks for the whole picture.
    static constexpr Size kMaximumSize{-1, -1};

    static PhotoImageManager& defaultManager();

    // `targetSize` in pixels (kMaximumSize: the whole picture). AspectFill answers a picture
    // that covers the target, AspectFit one that fits inside it; never larger than the file.
    PhotoImageRequestID requestImage(const PhotoAssetPtr& asset, Size targetSize, PhotoImageContentMode mode,
                                     const PhotoImageRequestOptions& options,
                                     std::function<void(ImagePtr image, const PhotoImageInfo& info)> handler);
    // The item's file bytes.
    PhotoImageRequestID requestImageData(const PhotoAssetPtr& asset, const PhotoImageRequestOptions& options,
                                         std::function<void(const std::string& data, const PhotoImageInfo& info)> handler);
    // A video item's asset, read from its file (an error for any other item or a file that
    // holds no video), and a player item for it; on the main run loop like the pictures.
    PhotoImageRequestID requestAVAsset(const PhotoAssetPtr& asset, const PhotoImageRequestOptions& options,
                                       std::function<void(VideoAssetPtr video, const PhotoImageInfo& info)> handler);
    PhotoImageRequestID requestPlayerItem(const PhotoAssetPtr& asset, const PhotoImageRequestOptions& options,
                                          std::function<void(VideoPlayerItemPtr item, const PhotoImageInfo& info)> handler);
    void cancelImageRequest(PhotoImageRequestID request);

    // Requests not yet answered in full (tests wait on it).
    int pendingRequests() const { return pending_.load(); }

private:
    PhotoImageManager() = default;
    bool takeCancelled(PhotoImageRequestID id);
    void finish(PhotoImageRequestID id);

    std::atomic<PhotoImageRequestID> nextId_{1};
    std::atomic<int> pending_{0};
    std::mutex mutex_;
    std::unordered_map<PhotoImageRequestID, bool> cancelled_;  // live requests
};

}  // namespace phone
