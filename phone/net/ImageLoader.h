#pragma once
// Remote images with a placeholder, a memory cache and a disk cache.
//
// load() hands the placeholder (when given) to the handler before it returns, then the image:
// from the memory cache also before it returns; otherwise later, on the main run loop, from the
// disk cache or else from the network. A downloaded image goes into both caches. On failure the
// handler gets no image and the error (the placeholder stays whatever the caller showed).
// The disk cache keeps the downloaded bytes, one file per URL, in the caller's caches folder;
// a file that cannot be written only costs a download next time.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "phone/foundation/Error.h"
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

    // `cacheFolder` is created when missing. Images decode at `scale` (pixels per point).
    explicit ImageLoader(std::string cacheFolder, double scale = 1.0);
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // Call on the main run loop.
    std::shared_ptr<Load> load(const std::string& url, const ImagePtr& placeholder, Handler handler);

    // The memory-cached image of `url`, or null.
    ImagePtr cachedImage(const std::string& url);
    // Where the disk cache keeps the bytes of `url`.
    std::string diskCachePath(const std::string& url) const;
    // Memory cache size limit in bytes of decoded pixels (default 64 MiB); evicts the least
    // recently used images beyond it.
    void setMemoryCapacity(std::size_t bytes);
    void clearMemory();
    void clearDisk();

    HttpClient& httpClient() { return *client_; }

private:
    void remember(const std::string& url, const ImagePtr& image);
    void fetch(const std::string& url, const std::shared_ptr<Load>& load, const Handler& handler);

    std::string folder_;
    double scale_;
    std::unique_ptr<HttpClient> client_;
    std::size_t capacity_ = 64u << 20;
    std::size_t used_ = 0;
    std::list<std::pair<std::string, ImagePtr>> lru_;  // most recent first
    std::unordered_map<std::string, std::list<std::pair<std::string, ImagePtr>>::iterator> index_;
    std::shared_ptr<bool> alive_;
};

}  // namespace phone
