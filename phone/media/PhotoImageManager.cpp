/*
 * Turns a request for a picture, file bytes or a video into work on a background queue and posts
 * the answer to the main run loop; a synchronous picture request does both in place. Each request
 * enters its id in a mutex-guarded map and raises a pending count before its work starts, and its
 * last answer undoes both. Cancelling only sets the flag in that map: the picture work looks at it
 * between steps, and delivery looks again just before the handler runs.
 */
#include "phone/media/PhotoImageManager.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "phone/foundation/DispatchQueue.h"
#include "phone/foundation/RunLoop.h"
#include "phone/media/PhotoImageReader.h"

namespace phone {
namespace {

// An empty file that opens counts as read and leaves `out` empty.
bool readWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

// The orientations that swap width and height between the stored and the upright picture; a half
// turn or a plain mirror keeps them.
bool sideways(ImageOrientation o) {
    return o == ImageOrientation::Left || o == ImageOrientation::Right || o == ImageOrientation::LeftMirrored ||
           o == ImageOrientation::RightMirrored;
}

// The stored size a decode of w x h is brought to for the target (upright sizes); empty when it
// is no larger than the target needs.
Size fittedSize(double w, double h, bool turn, Size target, PhotoImageContentMode mode) {
    if (w <= 0 || h <= 0 || target.width <= 0 || target.height <= 0) return Size();
    // The target is upright while w and h are as stored, so its sides are swapped for a sideways
    // picture.
    double tw = turn ? target.height : target.width, th = turn ? target.width : target.height;
    // The larger ratio makes both sides cover the target, the smaller one makes both fit inside
    // it.
    double f = mode == PhotoImageContentMode::AspectFill ? std::max(tw / w, th / h) : std::min(tw / w, th / h);
    if (f >= 1) return Size();
    // A sideways 500 x 375 decode filling 300 x 300 has f = max(0.6, 0.8) and becomes 400 x 300.
    // The floor of 1 keeps a very thin picture from rounding to nothing.
    return Size(std::max(1.0, std::round(w * f)), std::max(1.0, std::round(h * f)));
}

// How large the decode must be for the target (upright), in the file's stored orientation, as
// the reader takes it; empty for the whole picture. A sideways photo's target is turned first:
// asked the other way round, the decode came out larger than the target needs, or whole.
Size decodeSizeFor(const PhotoFileInfo& file, Size target, PhotoImageContentMode mode) {
    if (target.width <= 0 || target.height <= 0 || file.pixelWidth <= 0 || file.pixelHeight <= 0) return Size();
    const bool turn = sideways(file.orientation);
    const double w = turn ? file.pixelHeight : file.pixelWidth, h = turn ? file.pixelWidth : file.pixelHeight;
    double f = mode == PhotoImageContentMode::AspectFill ? std::max(target.width / w, target.height / h)
                                                         : std::min(target.width / w, target.height / h);
    if (f >= 1) return Size();
    // Rounded up so that the decode does not fall short of the target by a fraction of a pixel.
    const double needW = std::ceil(w * f), needH = std::ceil(h * f);
    // Turned back to stored axes: a 4000 x 3000 file shown as 3000 x 4000 and filling 300 x 300
    // needs 300 x 400 upright, so 400 x 300 is asked of the reader.
    return turn ? Size(needH, needW) : Size(needW, needH);
}

}  // namespace

PhotoImageManager& PhotoImageManager::defaultManager() {
    // Not deleted at exit, so queued work that captured `this` still finds the manager.
    static PhotoImageManager* manager = new PhotoImageManager();
    return *manager;
}

// Only looks: the entry stays until finish(). An id no longer in the map counts as cancelled.
// Takes mutex_, so the caller must not hold it.
bool PhotoImageManager::takeCancelled(PhotoImageRequestID id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = cancelled_.find(id);
    return it == cancelled_.end() || it->second;
}

// Must run once per request, at its last answer; a second call would lower pending_ again.
void PhotoImageManager::finish(PhotoImageRequestID id) {
    std::lock_guard<std::mutex> lock(mutex_);
    cancelled_.erase(id);
    --pending_;
}

// Calls no handler itself; the cancelled answer comes when the request reaches its last delivery.
// An unknown or finished id is ignored.
void PhotoImageManager::cancelImageRequest(PhotoImageRequestID request) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = cancelled_.find(request);
    if (it != cancelled_.end()) it->second = true;
}

PhotoImageRequestID PhotoImageManager::requestImage(const PhotoAssetPtr& asset, Size targetSize,
                                                    PhotoImageContentMode mode, const PhotoImageRequestOptions& options,
                                                    std::function<void(ImagePtr, const PhotoImageInfo&)> handler) {
    PhotoImageRequestID id = nextId_++;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Entered before the work starts, because takeCancelled() would read a missing id as
        // cancelled.
        cancelled_[id] = false;
    }
    ++pending_;
    auto deliver = [this, id, handler](ImagePtr image, PhotoImageInfo info, bool last) {
        if (takeCancelled(id)) {
            // A cancelled quick picture is dropped in silence; the last answer still to come
            // reports the cancelling, so the handler hears of it once.
            if (last) {
                finish(id);
                PhotoImageInfo cancelled;
                cancelled.cancelled = true;
                cancelled.fileURL = info.fileURL;
                if (handler) handler(nullptr, cancelled);
            }
            return;
        }
        // Closed before the handler runs: inside a final answer the request is no longer pending,
        // and cancelling it does nothing.
        if (last) finish(id);
        if (handler) handler(image, info);
    };
    const bool now = options.synchronous;
    // Each outcome of the work leaves through here, so a request ends only if every path gives one
    // answer with `last` true.
    auto answer = [deliver, now](ImagePtr image, PhotoImageInfo info, bool last) {
        if (now) return deliver(image, info, last);
        RunLoop::main().post([deliver, image, info, last] { deliver(image, info, last); });
    };
    auto work = [this, id, asset, targetSize, mode, options, answer] {
        PhotoImageInfo info;
        if (!asset) {
            info.error = Error(kErrorDomain, Unreadable, "没有这张照片");
            return answer(nullptr, info, true);
        }
        info.fileURL = "file://" + asset->filePath;
        if (asset->mediaType != PhotoMediaType::Image) {
            info.error = Error(kErrorDomain, NotAPicture, "这一项不是照片");
            return answer(nullptr, info, true);
        }
        std::string bytes;
        if (!readWholeFile(asset->filePath, bytes)) {
            info.error = Error(kErrorDomain, Unreadable, "照片读取失败");
            return answer(nullptr, info, true);
        }
        // One negative side is enough to ask for the whole picture.
        bool whole = targetSize.width < 0 || targetSize.height < 0;
        Size target = whole ? Size() : targetSize;
        Size decodeSize;
        bool turn = false;
        if (!whole) {
            // The file's own header tells how it is stored and turned.
            if (auto file = PhotoImageReader::readInfo(bytes)) {
                // Stays empty when the target needs the file's full size, and the reader then
                // decodes without reducing.
                decodeSize = decodeSizeFor(*file, target, mode);
                turn = sideways(file->orientation);
            }
        }
        // A quick eighth first when the final picture is much larger, as the opportunistic mode does.
        bool quickFirst = !options.synchronous && options.deliveryMode == PhotoImageDeliveryMode::Opportunistic &&
                          asset->pixelWidth > 0 &&
                          (decodeSize.width <= 0 || std::max(decodeSize.width, decodeSize.height) >
                                                        std::max(asset->pixelWidth, asset->pixelHeight) / 4.0);
        if (quickFirst && !takeCancelled(id)) {
            // For a 4000 x 3000 photo the limit is 1000 on the longer side: a 1200 x 900 decode is
            // preceded by a 500 x 375 one, an 800 x 600 decode is not.
            Size eighth(std::ceil(asset->pixelWidth / 8.0), std::ceil(asset->pixelHeight / 8.0));
            // A failed quick decode is passed over; the final decode below reports the error.
            if (auto quick = PhotoImageReader::decode(bytes, eighth)) {
                PhotoImageInfo degraded = info;
                degraded.degraded = true;
                // As on the platform, only the picture from the file names the file.
                degraded.fileURL.clear();
                answer(quick, degraded, false);
            }
        }
        // Saves the costly decode. The flag is never cleared, so delivery sees it too and swaps
        // this answer for the cancelled one.
        if (takeCancelled(id)) return answer(nullptr, info, true);
        ImagePtr image;
        if (whole)
            image = options.shrinkFactor >= 2 ? PhotoImageReader::decodeShrunk(bytes, options.shrinkFactor)
                                              : PhotoImageReader::decode(bytes);
        else
            // Scaled to the target as it decodes: the decode is never held whole beside its copy.
            image = PhotoImageReader::decodeScaled(bytes, decodeSize, [&](int w, int h) {
                // The reader's decode can be larger than decodeSize, so the final size is worked
                // out from the size it really produced.
                return fittedSize(w, h, turn, target, mode);
            });
        if (!image) {
            info.error = Error(kErrorDomain, NotAPicture, "照片无法解码");
            return answer(nullptr, info, true);
        }
        answer(image, info, true);
    };
    if (options.synchronous) work();
    else DispatchQueue::global().async(work);
    return id;
}

// The options are not read: the bytes come on the main run loop even with `synchronous` set. Any
// media type is accepted.
PhotoImageRequestID PhotoImageManager::requestImageData(
    const PhotoAssetPtr& asset, const PhotoImageRequestOptions&,
    std::function<void(const std::string& data, const PhotoImageInfo& info)> handler) {
    PhotoImageRequestID id = nextId_++;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cancelled_[id] = false;
    }
    ++pending_;
    DispatchQueue::global().async([this, id, asset, handler] {
        PhotoImageInfo info;
        std::string bytes;
        if (!asset || !readWholeFile(asset->filePath, bytes)) {
            info.error = Error(kErrorDomain, Unreadable, "照片读取失败");
            bytes.clear();
        } else {
            info.fileURL = "file://" + asset->filePath;
        }
        RunLoop::main().post([this, id, handler, bytes, info]() mutable {
            // Cancelling is looked at only here, so the file is read regardless; the cancelled
            // answer then drops the bytes, the error and the URL.
            if (takeCancelled(id)) {
                info = PhotoImageInfo();
                info.cancelled = true;
                bytes.clear();
            }
            finish(id);
            if (handler) handler(bytes, info);
        });
    });
    return id;
}

PhotoImageRequestID PhotoImageManager::requestAVAsset(const PhotoAssetPtr& asset, const PhotoImageRequestOptions&,
                                                     std::function<void(VideoAssetPtr, const PhotoImageInfo&)> handler) {
    PhotoImageRequestID id = nextId_++;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cancelled_[id] = false;
    }
    ++pending_;
    DispatchQueue::global().async([this, id, asset, handler] {
        PhotoImageInfo info;
        VideoAssetPtr video;
        if (!asset || asset->mediaType != PhotoMediaType::Video) {
            info.error = Error(kErrorDomain, NotAVideo, "这一项不是视频");
        } else {
            // Set before opening, so an answer for an unreadable video still names its file.
            info.fileURL = "file://" + asset->filePath;
            video = VideoAsset::open(asset->filePath);
            if (!video) info.error = Error(kErrorDomain, Unreadable, "视频读取失败");
        }
        RunLoop::main().post([this, id, handler, video, info]() mutable {
            if (takeCancelled(id)) {
                info = PhotoImageInfo();
                info.cancelled = true;
                video.reset();
            }
            finish(id);
            if (handler) handler(video, info);
        });
    });
    return id;
}

PhotoImageRequestID PhotoImageManager::requestPlayerItem(
    const PhotoAssetPtr& asset, const PhotoImageRequestOptions& options,
    std::function<void(VideoPlayerItemPtr, const PhotoImageInfo&)> handler) {
    // The id is that of the inner request, so cancelling it works unchanged. Without a video the
    // item is null and `info` passes through with its error or cancelled mark.
    return requestAVAsset(asset, options, [handler](VideoAssetPtr video, const PhotoImageInfo& info) {
        VideoPlayerItemPtr item;
        if (video) item = std::make_shared<const VideoPlayerItem>(VideoPlayerItem{video});
        if (handler) handler(item, info);
    });
}

}  // namespace phone
