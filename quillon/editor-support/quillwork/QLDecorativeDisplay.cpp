/*
 * Builds autoreleased displays and swaps their record, node and detector, holding one reference to
 * each until it is replaced or the display is destroyed.
 */
#include "quillon/editor-support/quillwork/QLDecorativeDisplay.h"

#include "quillon/base/QLMacros.h"

namespace quillwork {

DecorativeDisplay* DecorativeDisplay::create() {
    auto* d = new DecorativeDisplay();
    if (!d->init()) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

DecorativeDisplay::~DecorativeDisplay() {
    QL_SAFE_RELEASE_NULL(_displayData);
    QL_SAFE_RELEASE_NULL(_display);
    QL_SAFE_RELEASE_NULL(_colliderDetector);
}

void DecorativeDisplay::setDisplay(quillon::Node* display) {
    if (display == _display) return;
    // The new node is retained before the old one is released, so it survives even if the old node
    // held the last reference to it. The other two setters keep the same order.
    QL_SAFE_RETAIN(display);
    QL_SAFE_RELEASE(_display);
    _display = display;
}

void DecorativeDisplay::setDisplayData(DisplayData* data) {
    if (data == _displayData) return;
    QL_SAFE_RETAIN(data);
    QL_SAFE_RELEASE(_displayData);
    _displayData = data;
}

void DecorativeDisplay::setColliderDetector(ColliderDetector* detector) {
    if (detector == _colliderDetector) return;
    QL_SAFE_RETAIN(detector);
    QL_SAFE_RELEASE(_colliderDetector);
    _colliderDetector = detector;
}

}  // namespace quillwork
