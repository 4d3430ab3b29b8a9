#pragma once
// quillon::AnimationCache: the process-wide registry of named frame animations. It retains what
// it holds; the Director destroys it when it resets.
#include <string>

#include "quillon/base/QLMap.h"
#include "quillon/base/QLRef.h"

NS_QL_BEGIN

class Animation;

class AnimationCache : public Ref {
public:
    static AnimationCache* getInstance();
    // Releases the instance; the next getInstance makes a new, empty cache.
    static void destroyInstance();

    bool init() { return true; }
    // The animation stored under the name, or null.
    Animation* getAnimation(const std::string& name);
    // Stores (and retains) the animation under the name, in place of one stored there before.
    void addAnimation(Animation* animation, const std::string& name);
    void removeAnimation(const std::string& name);

protected:
    AnimationCache() = default;

    Map<std::string, Animation*> _animations;
    static AnimationCache* s_sharedAnimationCache;
};

NS_QL_END
