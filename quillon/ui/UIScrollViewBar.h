#pragma once
// quillon::ui::ScrollViewBar: the rounded indicator a scroll view shows along its right edge
// (vertical) or bottom edge (horizontal). Its length tells how much of the content is visible,
// its place where; beyond an edge it shrinks fast. It shows whenever the content moves and
// fades out 0.2 s after the content rests and no finger is down. Engine thread only.
#include "quillon/2d/QLProtectedNode.h"
#include "quillon/ui/UIScrollView.h"

namespace quillon {
class Sprite;
}

namespace quillon::ui {

class ScrollViewBar : public ProtectedNode {
public:
    // `parent` is not retained (the bar is its protected child); the direction is vertical or
    // horizontal.
    static ScrollViewBar* create(ScrollView* parent, ScrollView::Direction direction);
    ~ScrollViewBar() override;

    void setPositionFromCorner(const Vec2& positionFromCorner);
    Vec2 getPositionFromCorner() const;
    void setWidth(float width);
    float getWidth() const;
    void setAutoHideEnabled(bool autoHideEnabled);
    bool isAutoHideEnabled() const { return _autoHideEnabled; }
    void setAutoHideTime(float autoHideTime) { _autoHideTime = autoHideTime; }
    float getAutoHideTime() const { return _autoHideTime; }

    // The opacity a shown bar gets (not what is on screen now).
    void setOpacity(uint8_t opacity) override { _opacity = opacity; }
    uint8_t getOpacity() const override { return _opacity; }

    virtual void onScrolled(const Vec2& outOfBoundary);
    void onTouchBegan();
    void onTouchEnded();
    void onEnter() override;
    void update(float deltaTime) override;

    float calculateLength(float innerContainerMeasure, float scrollViewMeasure, float outOfBoundaryValue) const;
    Vec2 calculatePosition(float innerContainerMeasure, float scrollViewMeasure, float innerContainerPosition,
                           float outOfBoundaryValue, float length) const;
    void updateLength(float length);
    void processAutoHide(float deltaTime);

    Sprite* getBody() const { return _body; }
    // What is on screen now (the node's own opacity).
    uint8_t getDisplayedBarOpacity() const { return Node::getOpacity(); }

protected:
    friend struct quillon::CreateAccess;
    ScrollViewBar(ScrollView* parent, ScrollView::Direction direction);
    bool init() override;

private:
    ScrollView* _parent;
    ScrollView::Direction _direction;
    Sprite* _upperHalfCircle = nullptr;
    Sprite* _lowerHalfCircle = nullptr;
    Sprite* _body = nullptr;
    uint8_t _opacity = 102;
    float _marginFromBoundary = 20;
    float _marginForLength = 20;
    bool _touching = false;
    bool _autoHideEnabled = true;
    float _autoHideTime = 0.2f;
    float _autoHideRemainingTime = 0;
};

}  // namespace quillon::ui
