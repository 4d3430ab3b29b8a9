/*
 * Keeps one dot sprite per page and a separate mark sprite that is moved onto the dot of the
 * current page. setPageCount adds or removes dots and lays them out again, and showPage then
 * copies a dot's position to the mark, so it relies on the layout being up to date.
 */
#include "quillon/ui/UIPageViewIndicator.h"

#include "quillon/2d/QLSprite.h"
#include "quillon/base/QLCreate.h"

namespace quillon::ui {

namespace {
const char* const kPageViewIndicatorDotImage = "choose_indicator_normal.png";
const char* const kPageViewIndicatorSelectedImage = "choose_indicator_seleted.png";
}  // namespace

PageViewIndicator* PageViewIndicator::create() { return createAutoreleased<PageViewIndicator>(); }

PageViewIndicator::~PageViewIndicator() = default;

bool PageViewIndicator::init() {
    if (!ProtectedNode::init()) return false;
    _currentIndexNode = Sprite::create(kPageViewIndicatorSelectedImage);
    // A missing image leaves an empty sprite in its place, so the dots still count and move.
    if (!_currentIndexNode) _currentIndexNode = Sprite::create();
    if (!_currentIndexNode) return false;
    // Hidden until setPageCount has put at least one dot under it.
    _currentIndexNode->setVisible(false);
    // Order 1 keeps the mark above the dots, which are added without an order of their own.
    addProtectedChild(_currentIndexNode, 1);
    return true;
}

void PageViewIndicator::setDirection(int direction) {
    _direction = direction;
    layoutDots();
}

void PageViewIndicator::setPageCount(ssize_t count) {
    while (_indexNodes.size() < count) addDot();
    while (_indexNodes.size() > count && !_indexNodes.empty()) removeFirstDot();
    // Which dots were added or removed does not matter, since all of them are spaced afresh here.
    layoutDots();
    _currentIndexNode->setVisible(!_indexNodes.empty());
}

void PageViewIndicator::showPage(ssize_t index) {
    if (index < 0 || index >= _indexNodes.size()) return;
    _currentIndexNode->setPosition(_indexNodes.at(index)->getPosition());
}

void PageViewIndicator::addDot() {
    Sprite* dot = Sprite::create(kPageViewIndicatorDotImage);
    if (!dot) dot = Sprite::create();
    if (!dot) return;
    addProtectedChild(dot);
    _indexNodes.pushBack(dot);
}

void PageViewIndicator::removeFirstDot() {
    if (_indexNodes.empty()) return;
    // The child is detached while the list can still name it; erasing first would make front() a
    // different dot.
    removeProtectedChild(_indexNodes.front());
    _indexNodes.erase(0);
}

void PageViewIndicator::layoutDots() {
    if (_indexNodes.empty()) return;
    bool horizontal = _direction == 2;
    Size indexNodeSize = _indexNodes.front()->getContentSize();
    float sizeValue = horizontal ? indexNodeSize.width : indexNodeSize.height;
    ssize_t numberOfItems = _indexNodes.size();
    float totalSizeValue = sizeValue * numberOfItems + _spaceBetweenIndexNodes * (numberOfItems - 1);
    // Centre of the first dot. Three dots 10 wide with gaps of 23 take 76 in total, so they stand
    // at -33, 0 and 33.
    float posValue = -(totalSizeValue / 2) + (sizeValue / 2);
    for (auto* indexNode : _indexNodes) {
        if (horizontal) indexNode->setPosition(Vec2(posValue, indexNodeSize.height / 2.0f));
        else indexNode->setPosition(Vec2(indexNodeSize.width / 2.0f, -posValue));
        posValue += sizeValue + _spaceBetweenIndexNodes;
    }
}

}  // namespace quillon::ui
