/*
 * Keeps a single cache, made on first use, whose operations pass straight to a map keyed by name.
 */
#include "quillon/2d/QLAnimationCache.h"

#include <new>

#include "quillon/2d/QLAnimation.h"

NS_QL_BEGIN

AnimationCache* AnimationCache::s_sharedAnimationCache = nullptr;

AnimationCache* AnimationCache::getInstance() {
    if (!s_sharedAnimationCache) {
        // The non-throwing new yields null when memory runs out, so callers can receive null from
        // getInstance.
        s_sharedAnimationCache = new (std::nothrow) AnimationCache();
        if (s_sharedAnimationCache) s_sharedAnimationCache->init();
    }
    return s_sharedAnimationCache;
}

void AnimationCache::destroyInstance() { QL_SAFE_RELEASE_NULL(s_sharedAnimationCache); }

Animation* AnimationCache::getAnimation(const std::string& name) { return _animations.at(name); }

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    QLASSERT(animation != nullptr, "Invalid animation");
    // Tested as well as asserted, so that a null never enters the map.
    if (animation) _animations.insert(name, animation);
}

void AnimationCache::removeAnimation(const std::string& name) {
    if (!name.empty()) _animations.erase(name);
}

NS_QL_END
