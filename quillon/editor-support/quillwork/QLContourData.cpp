/*
 * Makes empty, autoreleased polygons, so whoever keeps one must retain it.
 */
#include "quillon/editor-support/quillwork/QLContourData.h"

namespace quillwork {

ContourData* ContourData::create() {
    auto* d = new ContourData();
    d->init();
    d->autorelease();
    return d;
}

}  // namespace quillwork
