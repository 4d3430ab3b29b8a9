/*
 * Keeps one body for each contour handed in and, while active, recomputes that body's vertex list
 * from the contour and a transform. Adding a contour sizes the calculated list with zeros, which
 * lets updateTransform write into it by index. Results always start from the contour's own
 * vertices, so successive transforms do not pile up.
 */
#include "quillon/editor-support/quillwork/QLColliderDetector.h"

#include "quillon/math/QLAffineTransform.h"

namespace quillwork {

ColliderDetector* ColliderDetector::create() {
    auto* d = new ColliderDetector();
    if (!d->init()) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

ColliderDetector* ColliderDetector::create(Bone* bone) {
    auto* d = new ColliderDetector();
    if (!d->init(bone)) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

bool ColliderDetector::init() {
    _colliderBodyList.clear();
    return true;
}

bool ColliderDetector::init(Bone* bone) {
    init();
    setBone(bone);
    return true;
}

void ColliderDetector::addContourData(ContourData* contourData) {
    auto* body = new ColliderBody(contourData);
    _colliderBodyList.pushBack(body);
    // The list holds its own reference by now, so giving up the creating one leaves the body
    // usable below.
    body->release();
    body->getCalculatedVertexList().assign(contourData->vertexList.size(), quillon::Vec2(0, 0));
}

void ColliderDetector::addContourDataList(const quillon::Vector<ContourData*>& contourDataList) {
    for (auto* contour : contourDataList) addContourData(contour);
}

void ColliderDetector::updateTransform(const quillon::Mat4& t) {
    // While inactive, the bodies keep the vertices of the last active update.
    if (!_active) return;
    for (auto* body : _colliderBodyList) {
        const auto& vertices = body->getContourData()->vertexList;
        auto& calculated = body->getCalculatedVertexList();
        for (size_t i = 0; i < vertices.size(); ++i) {
            calculated[i] = quillon::PointApplyTransform(vertices[i], t);
        }
    }
}

}  // namespace quillwork
