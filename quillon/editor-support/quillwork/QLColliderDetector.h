#pragma once
// The collision polygons of a sprite display: one body per contour of its texture, mapped
// through the display's transform on each update while the display is shown.
#include "quillon/base/QLVector.h"
#include "quillon/editor-support/quillwork/QLColliderBody.h"
#include "quillon/math/QLMat4.h"

namespace quillwork {

class Bone;

class ColliderDetector : public quillon::Ref {
public:
    static ColliderDetector* create();
    static ColliderDetector* create(Bone* bone);

    virtual bool init();
    virtual bool init(Bone* bone);

    void addContourData(ContourData* contourData);
    void addContourDataList(const quillon::Vector<ContourData*>& contourDataList);
    void setActive(bool active) {
        if (_active != active) _active = active;
    }
    bool getActive() const { return _active; }
    const quillon::Vector<ColliderBody*>& getColliderBodyList() { return _colliderBodyList; }
    void updateTransform(const quillon::Mat4& t);

    virtual void setBone(Bone* bone) { _bone = bone; }
    virtual Bone* getBone() const { return _bone; }

private:
    quillon::Vector<ColliderBody*> _colliderBodyList;
    Bone* _bone = nullptr;
    bool _active = false;
};

}  // namespace quillwork
