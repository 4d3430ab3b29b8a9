#pragma once
// quillon::ui::PageViewIndicator: the page dots of a page view, one "choose_indicator_normal.png"
// per page in a row (or a column) centred on the node's origin, and one
// "choose_indicator_seleted.png" over the dot of the page in view. A plain node: it takes no
// touches. Engine thread only.
#include "quillon/2d/QLProtectedNode.h"
#include "quillon/base/QLVector.h"

namespace quillon {
class Sprite;
}

namespace quillon::ui {

class PageViewIndicator : public ProtectedNode {
public:
    static PageViewIndicator* create();
    ~PageViewIndicator() override;

    // 2 lays the dots out horizontally, anything else vertically (first page on top).
    void setDirection(int direction);
    int getDirection() const { return _direction; }
    void setPageCount(ssize_t count);
    ssize_t getPageCount() const { return _indexNodes.size(); }
    // Marks the dot of page `index`; an index that names no dot leaves the mark where it is.
    void showPage(ssize_t index);
    // Both images keep their own colours.
    void setSelectedDotColor(const Color3B& color) { (void)color; }
    void setSpaceBetweenIndexNodes(float space) { _spaceBetweenIndexNodes = space; }
    const Vector<Sprite*>& getIndexNodes() const { return _indexNodes; }
    Sprite* getCurrentIndexNode() const { return _currentIndexNode; }

protected:
    friend struct quillon::CreateAccess;
    PageViewIndicator() = default;
    bool init() override;

    void addDot();
    void removeFirstDot();
    void layoutDots();

    int _direction = 2;
    Vector<Sprite*> _indexNodes;
    Sprite* _currentIndexNode = nullptr;  // protected child
    float _spaceBetweenIndexNodes = 23;
};

}  // namespace quillon::ui
