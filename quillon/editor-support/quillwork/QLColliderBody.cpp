/*
 * Keeps its contour retained for the body's whole life; a null contour is accepted.
 */
#include "quillon/editor-support/quillwork/QLColliderBody.h"

namespace quillwork {

ColliderBody::ColliderBody(ContourData* contourData) : _contourData(contourData) {
    if (_contourData) _contourData->retain();
}

ColliderBody::~ColliderBody() {
    if (_contourData) _contourData->release();
}

}  // namespace quillwork
