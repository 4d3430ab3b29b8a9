#pragma once
// quillon::TextureCache: one Texture2D per image file, keyed by full path. Loads at once on the
// engine thread, or in the background: one loader thread decodes image files and the engine
// thread turns each decoded image into a texture in a per-frame scheduler step, then calls the
// requester back. Destroying the cache stops and joins the loader thread.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "quillon/base/QLRef.h"

NS_QL_BEGIN

class Image;
class Scheduler;
class Texture2D;

class TextureCache : public Ref {
public:
    // The per-frame step runs on `scheduler`; null means the Director's scheduler.
    explicit TextureCache(Scheduler* scheduler = nullptr);
    ~TextureCache() override;

    virtual std::string getDescription() const;

    // The cached texture of the resolved path, or a new one; null when the file is missing,
    // does not decode, or its texture could not be made (nothing is cached then).
    Texture2D* addImage(const std::string& filepath);
    // A texture from a decoded image under the caller's key; null (nothing cached) when the
    // upload fails.
    Texture2D* addImage(Image* image, const std::string& key);
    // `callback` runs on the engine thread with the texture, or null when loading failed.
    virtual void addImageAsync(const std::string& filepath, const std::function<void(Texture2D*)>& callback);
    virtual void detachAsyncCallback(const std::string& filename);
    virtual void detachAllAsyncCallbacks();

    Texture2D* getTextureForKey(const std::string& key) const;
    std::string getKeyForTexture(Texture2D* texture) const;
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }
    int getPendingCount() const { return _asyncRefCount; }

    // Stops and joins the loader thread; requests still queued are not completed.
    void waitForQuit();
    std::string getCachedTextureInfo() const;

    void addImageAsyncCallBack(float dt);

private:
    struct AsyncStruct;
    void loadImage();
    Scheduler* scheduler() const;
    static std::string fullPathFor(const std::string& path);
    // A ".9.png" path gives the texture the cap insets read from the image's border.
    static void applyNinePatchInfo(Image* image, Texture2D* texture, const std::string& path);

    std::thread* _loadingThread = nullptr;
    std::deque<AsyncStruct*> _asyncStructQueue;
    std::deque<AsyncStruct*> _requestQueue;
    std::deque<AsyncStruct*> _responseQueue;
    std::mutex _requestMutex;
    std::mutex _responseMutex;
    std::condition_variable _sleepCondition;
    std::atomic<bool> _needQuit{false};
    int _asyncRefCount = 0;
    std::unordered_map<std::string, Texture2D*> _textures;
    Scheduler* _scheduler;
};

NS_QL_END
