/*
 * Maps full paths or caller keys to textures and holds one reference to each until it is removed
 * or the cache dies. A synchronous load decodes and uploads in one call. An asynchronous one
 * travels as an AsyncStruct through the request queue to the loader thread, then through the
 * response queue to addImageAsyncCallBack, which makes the texture. Each of those two queues has
 * its own mutex, while the texture map, the list of pending requests and their count are touched
 * without a lock and so belong to the engine thread.
 */
#include "quillon/renderer/QLTextureCache.h"

#include <new>

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLNinePatchImageParser.h"
#include "quillon/base/QLScheduler.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/platform/QLImage.h"
#include "quillon/renderer/QLTexture2D.h"

NS_QL_BEGIN

struct TextureCache::AsyncStruct {
    // One background request, alive from addImageAsync until its callback has run. The loader
    // thread reads filename and writes image and loadSuccess; it leaves callback alone, so the
    // engine thread may clear that at any time without a lock.
    AsyncStruct(const std::string& fn, const std::function<void(Texture2D*)>& f) : filename(fn), callback(f) {}
    std::string filename;
    std::function<void(Texture2D*)> callback;
    Image image;
    bool loadSuccess = false;
};

TextureCache::TextureCache(Scheduler* scheduler) : _scheduler(scheduler) { _textures.max_load_factor(1.0f); }

TextureCache::~TextureCache() {
    // A running loader thread would outlive (and read) this cache: stop it first.
    waitForQuit();
    for (auto& e : _textures) e.second->release();
    // Every unfinished request is in this list, whichever of the other two queues also points to
    // it, so deleting from here alone frees each one once. Their callbacks are not called.
    for (AsyncStruct* a : _asyncStructQueue) delete a;
    if (Scheduler* s = scheduler(); s && _asyncRefCount > 0)
        s->unschedule(QL_SCHEDULE_SELECTOR(TextureCache::addImageAsyncCallBack), this);
}

// The scheduler given at construction wins; otherwise the Director's is looked up at each call.
// Null when there is no Director, so callers must check.
Scheduler* TextureCache::scheduler() const {
    if (_scheduler) return _scheduler;
    Director* director = Director::getInstanceIfExists();
    return director ? director->getScheduler() : nullptr;
}

std::string TextureCache::fullPathFor(const std::string& path) {
    return FileUtils::getInstance()->fullPathForFilename(path);
}

void TextureCache::applyNinePatchInfo(Image* image, Texture2D* texture, const std::string& path) {
    if (!NinePatchImageParser::isNinePatchImage(path)) return;
    // The border markers are read from RGBA pixels only; another layout keeps the texture plain
    // rather than stopping on the parser's contract.
    if (image->getRenderFormat() != Texture2D::PixelFormat::RGBA8888) {
        log("quillon: nine-patch image %s is not RGBA8888, its insets are ignored", path.c_str());
        return;
    }
    // The parser reads the image's pixels, so this must run before the image is released.
    NinePatchImageParser parser(image, Rect(0, 0, static_cast<float>(image->getWidth()),
                                            static_cast<float>(image->getHeight())),
                                false);
    texture->setSpriteFrameCapInset(nullptr, parser.parseCapInset());
}

std::string TextureCache::getDescription() const {
    char text[64];
    snprintf(text, sizeof text, "<TextureCache | Number of textures = %d>", static_cast<int>(_textures.size()));
    return text;
}

// The cache's reference is the only one behind the returned pointer: a caller that keeps the
// texture past a removal must retain it.
Texture2D* TextureCache::addImage(const std::string& path) {
    const std::string fullpath = fullPathFor(path);
    if (fullpath.empty()) return nullptr;
    auto it = _textures.find(fullpath);
    if (it != _textures.end()) return it->second;

    auto* image = new (std::nothrow) Image();
    if (!image) return nullptr;
    Texture2D* texture = nullptr;
    if (image->initWithImageFile(fullpath)) {
        texture = new (std::nothrow) Texture2D();
        if (texture && texture->initWithImage(image)) {
            // The reference from new passes to the map here, so there is no release on this path.
            _textures.emplace(fullpath, texture);
            applyNinePatchInfo(image, texture, path);
        } else {
            log("quillon: Couldn't create texture for file:%s in TextureCache", path.c_str());
            QL_SAFE_RELEASE_NULL(texture);
        }
    }
    image->release();
    return texture;
}

// The key is stored as given, without path resolution. A key already in use returns its existing
// texture and the new image is ignored.
Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    QLASSERT(image, "TextureCache: image MUST not be nil");
    if (!image) return nullptr;
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second;
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture) {
        log("quillon: Couldn't add UIImage in TextureCache");
        return nullptr;
    }
    if (!texture->initWithImage(image)) {
        // A texture without a GL name must not be cached and handed out as a good one.
        log("quillon: Couldn't add UIImage in TextureCache");
        texture->release();
        return nullptr;
    }
    _textures.emplace(key, texture);
    // The map owns the reference from new; this second one goes to the autorelease pool, so the
    // returned texture outlives even an immediate removal from the cache.
    texture->retain();
    texture->autorelease();
    return texture;
}

void TextureCache::addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback) {
    const std::string fullpath = fullPathFor(path);
    auto it = _textures.find(fullpath);
    if (it != _textures.end()) {
        // A cached texture is delivered before addImageAsync returns, so callers must be ready for
        // the callback to run inside their own call.
        if (callback) callback(it->second);
        return;
    }
    if (fullpath.empty() || !FileUtils::getInstance()->isFileExist(fullpath)) {
        if (callback) callback(nullptr);
        return;
    }
    Scheduler* s = scheduler();
    QLASSERT(s, "TextureCache::addImageAsync needs a scheduler");
    if (!s) {
        if (callback) callback(nullptr);
        return;
    }
    auto* data = new (std::nothrow) AsyncStruct(fullpath, callback);
    if (!data) {
        if (callback) callback(nullptr);
        return;
    }
    if (!_loadingThread) {
        // The flag is still true after an earlier waitForQuit, and a new loader thread would leave
        // its loop at once if it were not cleared first.
        _needQuit = false;
        _loadingThread = new std::thread(&TextureCache::loadImage, this);
    }
    // One repeating step serves all requests, so it is scheduled only when the count leaves zero;
    // addImageAsyncCallBack unschedules it when the count is back at zero.
    if (_asyncRefCount == 0)
        s->schedule(QL_SCHEDULE_SELECTOR(TextureCache::addImageAsyncCallBack), this, 0, QL_REPEAT_FOREVER, 0, false);
    ++_asyncRefCount;

    _asyncStructQueue.push_back(data);
    {
        std::lock_guard<std::mutex> lock(_requestMutex);
        _requestQueue.push_back(data);
    }
    _sleepCondition.notify_one();
}

// Clears the callback of every pending request for this file, compared by full path as that is
// what the requests store. The load itself goes on and its texture is still cached.
void TextureCache::detachAsyncCallback(const std::string& filename) {
    if (_asyncStructQueue.empty()) return;
    const std::string fullpath = fullPathFor(filename);
    for (AsyncStruct* a : _asyncStructQueue) {
        if (a->filename == fullpath) a->callback = nullptr;
    }
}

void TextureCache::detachAllAsyncCallbacks() {
    for (AsyncStruct* a : _asyncStructQueue) a->callback = nullptr;
}

// Body of the loader thread. It makes no texture, since GL calls belong to the engine thread.
void TextureCache::loadImage() {
    for (;;) {
        AsyncStruct* asyncStruct = nullptr;
        {
            std::unique_lock<std::mutex> lock(_requestMutex);
            _sleepCondition.wait(lock, [this] { return _needQuit || !_requestQueue.empty(); });
            // Tested before the queue, so a quit wins over waiting requests; they stay queued, and
            // a loader thread started later would take them up.
            if (_needQuit) break;
            asyncStruct = _requestQueue.front();
            _requestQueue.pop_front();
        }
        // Decoding runs with neither mutex held, so the engine thread can queue requests and
        // collect results meanwhile.
        asyncStruct->loadSuccess = asyncStruct->image.initWithImageFileThreadSafe(asyncStruct->filename);
        std::lock_guard<std::mutex> lock(_responseMutex);
        _responseQueue.push_back(asyncStruct);
    }
}

// Drains all finished requests in one step. The lock covers only the pop, so the upload and the
// callback do not hold up the loader.
void TextureCache::addImageAsyncCallBack(float /*dt*/) {
    for (;;) {
        AsyncStruct* asyncStruct = nullptr;
        {
            std::lock_guard<std::mutex> lock(_responseMutex);
            if (_responseQueue.empty()) break;
            asyncStruct = _responseQueue.front();
            _responseQueue.pop_front();
        }
        // A single loader thread takes requests in order and answers in the same order, so the
        // oldest response is also the oldest pending request.
        QLASSERT(asyncStruct == _asyncStructQueue.front(), "asyncStruct == _asyncStructQueue.front()");
        _asyncStructQueue.pop_front();

        Texture2D* texture = nullptr;
        // The same file may have been loaded since the request was made. With two requests for one
        // file, the first makes the texture and the second finds it here, its own decoded image
        // being dropped.
        auto it = _textures.find(asyncStruct->filename);
        if (it != _textures.end()) {
            texture = it->second;
        } else if (asyncStruct->loadSuccess) {
            texture = new (std::nothrow) Texture2D();
            if (texture && texture->initWithImage(&asyncStruct->image)) {
                applyNinePatchInfo(&asyncStruct->image, texture, asyncStruct->filename);
                _textures.emplace(asyncStruct->filename, texture);
                texture->retain();
                texture->autorelease();
            } else {
                // Hand out nothing rather than a texture whose upload failed.
                QL_SAFE_RELEASE_NULL(texture);
                log("quillon: failed to call TextureCache::addImageAsync(%s)", asyncStruct->filename.c_str());
            }
        } else {
            log("quillon: failed to call TextureCache::addImageAsync(%s)", asyncStruct->filename.c_str());
        }
        if (asyncStruct->callback) asyncStruct->callback(texture);
        delete asyncStruct;
        // Counted down after the callback, so a callback that requests another image never sees
        // zero: the count goes 1, 2, then 1, and the step is neither scheduled twice nor stopped.
        --_asyncRefCount;
    }
    if (_asyncRefCount == 0) {
        if (Scheduler* s = scheduler()) s->unschedule(QL_SCHEDULE_SELECTOR(TextureCache::addImageAsyncCallBack), this);
    }
}

Texture2D* TextureCache::getTextureForKey(const std::string& textureKeyName) const {
    auto it = _textures.find(textureKeyName);
    // The key is tried as given first, for textures stored under a caller's own key, and then as a
    // path, for those stored under their full path.
    if (it == _textures.end()) it = _textures.find(fullPathFor(textureKeyName));
    return it != _textures.end() ? it->second : nullptr;
}

// A linear search through the map by pointer; an empty string means the texture is not cached.
std::string TextureCache::getKeyForTexture(Texture2D* texture) const {
    for (const auto& e : _textures) {
        if (e.second == texture) return e.first;
    }
    return "";
}

void TextureCache::removeTextureForKey(const std::string& textureKeyName) {
    auto it = _textures.find(textureKeyName);
    if (it == _textures.end()) it = _textures.find(fullPathFor(textureKeyName));
    if (it != _textures.end()) {
        // Gives up only the cache's reference; a texture retained elsewhere lives on, but the next
        // addImage of its path makes a new one.
        it->second->release();
        _textures.erase(it);
    }
}

void TextureCache::removeAllTextures() {
    for (auto& e : _textures) e.second->release();
    _textures.clear();
}

void TextureCache::waitForQuit() {
    {
        std::lock_guard<std::mutex> lock(_requestMutex);
        // Set under the mutex, as otherwise it could fall between the loader's test and its sleep,
        // the wakeup would be lost and the join below would never return.
        _needQuit = true;
        _sleepCondition.notify_one();
    }
    if (_loadingThread) {
        // Waits for a decode already in progress to finish.
        if (_loadingThread->joinable()) _loadingThread->join();
        delete _loadingThread;
        _loadingThread = nullptr;
    }
}

std::string TextureCache::getCachedTextureInfo() const {
    std::string buffer;
    char buftmp[4096];
    unsigned int count = 0;
    unsigned int totalBytes = 0;
    for (const auto& e : _textures) {
        Texture2D* tex = e.second;
        const unsigned int bpp = tex->getBitsPerPixel();
        // Computed from size and depth alone: 256 x 256 at 16 bits is 131072 bytes, printed as 128
        // KB.
        const unsigned int bytes = tex->getPixelsWide() * tex->getPixelsHigh() * bpp / 8;
        totalBytes += bytes;
        count++;
        snprintf(buftmp, sizeof(buftmp) - 1, "\"%s\" rc=%lu id=%lu %lu x %lu @ %ld bpp => %lu KB\n", e.first.c_str(),
                 static_cast<unsigned long>(tex->getReferenceCount()), static_cast<unsigned long>(tex->getName()),
                 static_cast<unsigned long>(tex->getPixelsWide()), static_cast<unsigned long>(tex->getPixelsHigh()),
                 static_cast<long>(bpp), static_cast<unsigned long>(bytes / 1024));
        buffer += buftmp;
    }
    snprintf(buftmp, sizeof(buftmp) - 1, "TextureCache dumpDebugInfo: %ld textures, for %lu KB (%.2f MB)\n",
             static_cast<long>(count), static_cast<unsigned long>(totalBytes / 1024), totalBytes / (1024.0f * 1024.0f));
    buffer += buftmp;
    return buffer;
}

NS_QL_END
