#pragma once
// Remote images with a placeholder, a memory cache and a disk cache.
//
// load() hands the placeholder (when given) to the handler before it returns, then the image:
// from the memory cache also before it returns; otherwise later, on the main run loop, from the
// disk cache or else from the network. A downloaded image goes into both caches. On failure the
// handler gets no image and the error (the placeholder stays whatever the caller showed).
// The disk cache keeps the downloaded bytes, one file per URL, in the caller's caches folder;
// a file that cannot be written only costs a download next time. It holds diskCapacity() bytes
// at most: past that the files used longest ago go. A picture larger than maximumImageBytes()
// is refused, downloaded (HttpError ReplyTooLarge, with a log line) or cached. A load given the
// size its picture is shown at decodes it no larger than it takes to cover that size, so a
// huge picture in a small view costs the view's pixels, not its own; a load given none decodes
// it to at most the screen's pixels, which no picture shown goes past.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "phone/foundation/Error.h"
#include "phone/graphics/Geometry.h"
#include "phone/graphics/Image.h"

namespace phone {

class HttpClient;

class ImageLoader {
public:
    static constexpr const char* kErrorDomain = "phone.net.image";
    enum ErrorCode : int64_t { NotAnImage = 1, NoURL = 2 };

    enum class Source { Placeholder, Memory, Disk, Network };
    // `image` is null exactly when `error` is set.
    using Handler = std::function<void(const ImagePtr& image, Source source, const Error* error)>;

    // The handle of one load: cancel() stops any later call of its handler.
    class Load {
    public:
        void cancel() { cancelled_ = true; }
        bool isCancelled() const { return cancelled_; }

    private:
        bool cancelled_ = false;
    };

    // A phone's screen, in points: what a loader told no other screen decodes to at most.
    static constexpr double kDefaultScreenWidth = 375, kDefaultScreenHeight = 667;

    // `cacheFolder` is created when missing. Images decode at `scale` (pixels per point); a load
    // without a shown size to at most `screenSize` (points) at that scale, in pixels.
    explicit ImageLoader(std::string cacheFolder, double scale = 1.0,
                         Size screenSize = Size(kDefaultScreenWidth, kDefaultScreenHeight));
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    static constexpr std::size_t kDefaultDiskCapacity = 32u << 20;
    static constexpr std::size_t kDefaultMaximumImageBytes = 4u << 20;

    // Call on the main run loop. `shownSize` (points) is the size the picture is shown at: it is
    // decoded to cover that at the loader's scale; without one (an empty size), whole up to the
    // screen's pixels and shrunk, its sides in proportion, to at most as many past them. Either
    // way it keeps its point size (a lower scale stands for the pixels left out).
    std::shared_ptr<Load> load(const std::string& url, const ImagePtr& placeholder, Handler handler,
                               Size shownSize = Size());

    // The memory-cached image of `url` for `shownSize`, or null.
    ImagePtr cachedImage(const std::string& url, Size shownSize = Size());
    // Where the disk cache keeps the bytes of `url`.
    std::string diskCachePath(const std::string& url) const;
    // Memory cache size limit in bytes of decoded pixels (default 64 MiB); evicts the least
    // recently used images beyond it.
    void setMemoryCapacity(std::size_t bytes);
    // The decoded bytes the memory cache holds.
    std::size_t memoryUsage() const { return used_; }
    // Disk cache size limit in bytes (default kDefaultDiskCapacity); past it the files used
    // longest ago are removed until three quarters of it are left.
    void setDiskCapacity(std::size_t bytes);
    // The bytes of the files in the disk cache.
    std::size_t diskUsage() const;
    // The largest picture downloaded or read from the disk cache (default kDefaultMaximumImageBytes).
    void setMaximumImageBytes(std::size_t bytes);
    std::size_t maximumImageBytes() const { return maximumBytes_; }
    void clearMemory();
    void clearDisk();

    HttpClient& httpClient() { return *client_; }

private:
    void remember(const std::string& key, const ImagePtr& image);
    void fetch(const std::string& url, Size shownSize, const std::shared_ptr<Load>& load, const Handler& handler);
    std::string keyOf(const std::string& url, Size shownSize) const;
    ImagePtr decode(const std::string& bytes, Size shownSize) const;
    void trimDisk();

    // A picture whose shown size is not given, within the screen's pixels.
    ImagePtr decodeWithinScreen(const std::string& bytes) const;

    std::string folder_;
    double scale_;
    Size screenSize_;
    std::unique_ptr<HttpClient> client_;
    std::size_t capacity_ = 64u << 20;
    std::size_t used_ = 0;
    std::size_t diskCapacity_ = kDefaultDiskCapacity;
    std::size_t diskUsed_ = 0;  // kept up as files are written; counted afresh when trimmed
    std::size_t maximumBytes_ = kDefaultMaximumImageBytes;
    std::list<std::pair<std::string, ImagePtr>> lru_;  // most recent first
    std::unordered_map<std::string, std::list<std::pair<std::string, ImagePtr>>::iterator> index_;
    std::shared_ptr<bool> alive_;
};

}  // namespace phone
