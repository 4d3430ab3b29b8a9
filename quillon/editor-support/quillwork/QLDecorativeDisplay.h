/*
 * Ties a display record to the node and detector made from it, retaining whatever the setters
 * receive and handing out borrowed pointers from the getters.
 */
#pragma once
// One display of a bone: its record, its render node and an optional collider detector.
#include "quillon/2d/QLNode.h"
#include "quillon/editor-support/quillwork/QLColliderDetector.h"
#include "quillon/editor-support/quillwork/QLDisplayData.h"

namespace quillwork {

class DecorativeDisplay : public quillon::Ref {
public:
    static DecorativeDisplay* create();
    ~DecorativeDisplay() override;
    virtual bool init() { return true; }

    virtual void setDisplay(quillon::Node* display);
    virtual quillon::Node* getDisplay() const { return _display; }
    virtual void setDisplayData(DisplayData* data);
    virtual DisplayData* getDisplayData() const { return _displayData; }
    virtual void setColliderDetector(ColliderDetector* detector);
    virtual ColliderDetector* getColliderDetector() const { return _colliderDetector; }

private:
    // Null until DisplayFactory makes a node, and still null afterwards when the record's type is
    // None or the node could not be made.
    quillon::Node* _display = nullptr;
    DisplayData* _displayData = nullptr;
    ColliderDetector* _colliderDetector = nullptr;
};

}  // namespace quillwork
