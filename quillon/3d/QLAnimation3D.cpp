/*
 * Loads a named animation from a model file and turns its keys into curves grouped by bone name.
 * create asks the process-wide cache first and otherwise loads through a temporary bundle; a
 * successful load puts itself into the cache. Both steps build the same key from the resolved path
 * and the animation name, so the two must stay in agreement.
 */
#include "quillon/3d/QLAnimation3D.h"

#include "quillon/3d/QLBundle3D.h"
#include "quillon/platform/QLFileUtils.h"

NS_QL_BEGIN

namespace {

void animation3DAppendValue(std::vector<float>& values, const Vec3& v) { values.insert(values.end(), {v.x, v.y, v.z}); }
void animation3DAppendValue(std::vector<float>& values, const Quaternion& q) {
    values.insert(values.end(), {q.x, q.y, q.z, q.w});
}

// One bone's curve through its keyframes, retained for the bone; `times` and `values` are
// scratch buffers the caller reuses.
template <class Curve, class Keyframe>
Curve* animation3DRetainedCurve(const std::vector<Keyframe>& keys, std::vector<float>& times,
                                std::vector<float>& values) {
    times.clear();
    values.clear();
    for (const Keyframe& key : keys) {
        times.push_back(key.time);
        animation3DAppendValue(values, key.value);
    }
    Curve* curve = Curve::create(times.data(), values.data(), static_cast<int>(times.size()));
    // The new curve is autoreleased; the reference taken here is the one that ~BoneCurves gives
    // up.
    QL_SAFE_RETAIN(curve);
    return curve;
}

}  // namespace

Animation3D::BoneCurves::~BoneCurves() {
    QL_SAFE_RELEASE(translation);
    QL_SAFE_RELEASE(rotation);
    QL_SAFE_RELEASE(scale);
}

Animation3D* Animation3D::create(const std::string& filename, const std::string& animationName) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(filename);
    if (Animation3D* cached = Animation3DCache::getInstance()->getAnimation(fullPath + "#" + animationName)) {
        return cached;
    }
    return createAutoreleased<Animation3D>(
        [&](Animation3D* animation) { return animation->initWithFile(filename, animationName); });
}

bool Animation3D::initWithFile(const std::string& filename, const std::string& animationName) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(filename);
    Bundle3D* bundle = Bundle3D::createBundle();
    if (!bundle) return false;
    Animation3DData data;
    // The && chain stops at the first failure, so an animation that failed to load is not cached.
    // The bundle is destroyed in either case, after init has copied the keys.
    const bool ok = bundle->load(fullPath) && bundle->loadAnimationData(animationName, &data) && init(data);
    if (ok) Animation3DCache::getInstance()->addAnimation(fullPath + "#" + animationName, this);
    Bundle3D::destroyBundle(bundle);
    return ok;
}

bool Animation3D::init(const Animation3DData& data) {
    _duration = data.length;
    auto curvesOf = [this](const std::string& name) {
        // operator[] adds a null slot for a new name, so the first of the three passes to meet a
        // bone creates its BoneCurves and the others fill in the same one.
        BoneCurves*& curve = _curves[name];
        if (!curve) curve = new BoneCurves();
        return curve;
    };
    std::vector<float> times, values;
    for (const auto& entry : data.translationKeys) {
        BoneCurves* curve = curvesOf(entry.first);
        // The first curve of a component is kept, so a retained pointer is not overwritten if init
        // runs again. A bone with only empty key lists still gets an entry, with its curves null.
        if (entry.second.empty() || curve->translation) continue;
        curve->translation = animation3DRetainedCurve<BoneCurves::AnimationCurveVec3>(entry.second, times, values);
    }
    for (const auto& entry : data.rotationKeys) {
        BoneCurves* curve = curvesOf(entry.first);
        if (entry.second.empty() || curve->rotation) continue;
        curve->rotation = animation3DRetainedCurve<BoneCurves::AnimationCurveQuat>(entry.second, times, values);
    }
    for (const auto& entry : data.scaleKeys) {
        BoneCurves* curve = curvesOf(entry.first);
        if (entry.second.empty() || curve->scale) continue;
        curve->scale = animation3DRetainedCurve<BoneCurves::AnimationCurveVec3>(entry.second, times, values);
    }
    return true;
}

Animation3D::BoneCurves* Animation3D::getBoneCurveByName(const std::string& name) const {
    auto it = _curves.find(name);
    return it == _curves.end() ? nullptr : it->second;
}

Animation3D::~Animation3D() {
    for (auto& entry : _curves) delete entry.second;
}

Animation3DCache* Animation3DCache::getInstance() {
    static Animation3DCache* cache = new Animation3DCache();
    return cache;
}

// The caller gets a borrowed pointer; no reference is added for it.
Animation3D* Animation3DCache::getAnimation(const std::string& key) const {
    auto it = _animations.find(key);
    return it == _animations.end() ? nullptr : it->second;
}

void Animation3DCache::addAnimation(const std::string& key, Animation3D* animation) {
    // Returning early for a known key keeps the reference count right: each stored entry has one
    // retain.
    if (!animation || _animations.count(key)) return;
    animation->retain();
    _animations[key] = animation;
}

NS_QL_END
