#pragma once
// quillon::Animation3D: one bone animation of a model bundle as curves by bone name, and
// quillon::Animation3DCache, which shares each loaded animation ("fullpath#name") for the life
// of the process.
#include <string>
#include <unordered_map>

#include "quillon/3d/QLAnimationCurve.h"
#include "quillon/3d/QLBundle3DData.h"

NS_QL_BEGIN

class Animation3D : public Ref {
public:
    struct BoneCurves {
        using AnimationCurveVec3 = AnimationCurve<3>;
        using AnimationCurveQuat = AnimationCurve<4>;
        AnimationCurveVec3* translation = nullptr;  // each retained
        AnimationCurveQuat* rotation = nullptr;
        AnimationCurveVec3* scale = nullptr;
        BoneCurves() = default;
        BoneCurves(const BoneCurves&) = delete;
        BoneCurves& operator=(const BoneCurves&) = delete;
        ~BoneCurves();
    };

    // The cached animation of the file (empty name: its first animation), loaded on first use.
    static Animation3D* create(const std::string& filename, const std::string& animationName = "");
    bool initWithFile(const std::string& filename, const std::string& animationName);
    bool init(const Animation3DData& data);

    // The curves of a bone, or null.
    BoneCurves* getBoneCurveByName(const std::string& name) const;
    const std::unordered_map<std::string, BoneCurves*>& getBoneCurves() const { return _curves; }
    float getDuration() const { return _duration; }

    ~Animation3D() override;

protected:
    friend struct CreateAccess;
    Animation3D() = default;

    std::unordered_map<std::string, BoneCurves*> _curves;  // owned
    float _duration = 0;
};

class Animation3DCache {
public:
    static Animation3DCache* getInstance();
    Animation3D* getAnimation(const std::string& key) const;
    // Keeps one reference; a key already present changes nothing.
    void addAnimation(const std::string& key, Animation3D* animation);

private:
    Animation3DCache() = default;
    std::unordered_map<std::string, Animation3D*> _animations;
};

NS_QL_END
