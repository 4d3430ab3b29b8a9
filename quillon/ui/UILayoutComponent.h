#pragma once
// quillon::ui::LayoutComponent: anchors its owner node inside the parent, to an edge with a
// margin, at a fraction of the parent's size, stretched between two margins, or sized as a
// fraction of the parent. It lives on the node under the name "__ui_layout" and does nothing on
// its own: `refreshLayout` recomputes the owner's size and position and then refreshes the
// components of the owner's children, so one refresh runs down the subtree. Fractions are plain
// factors (0.5 is half). Engine thread only.
#include "quillon/2d/QLComponent.h"
#include "quillon/math/QLVec2.h"

namespace quillon {
class Node;
}

namespace quillon::ui {

class LayoutComponent : public Component {
public:
    static const char* const COMPONENT_NAME;  // "__ui_layout"

    enum class HorizontalEdge { None = 0, Left = 1, Right = 2, Center = 3 };
    enum class VerticalEdge { None = 0, Bottom = 1, Top = 2, Center = 3 };

    static LayoutComponent* create();
    // The node's component, made and added when it has none; null when that fails.
    static LayoutComponent* bindLayoutComponent(Node* node);

    ~LayoutComponent() override = default;
    bool init() override;

    // A non-zero edge switches the position fraction of its axis off, and the other way round.
    void setHorizontalEdge(HorizontalEdge edge);
    HorizontalEdge getHorizontalEdge() const { return _horizontalEdge; }
    void setVerticalEdge(VerticalEdge edge);
    VerticalEdge getVerticalEdge() const { return _verticalEdge; }

    void setLeftMargin(float margin) { _leftMargin = margin; }
    float getLeftMargin() const { return _leftMargin; }
    void setRightMargin(float margin) { _rightMargin = margin; }
    float getRightMargin() const { return _rightMargin; }
    void setTopMargin(float margin) { _topMargin = margin; }
    float getTopMargin() const { return _topMargin; }
    void setBottomMargin(float margin) { _bottomMargin = margin; }
    float getBottomMargin() const { return _bottomMargin; }

    void setPositionPercentXEnabled(bool enabled);
    bool isPositionPercentXEnabled() const { return _usingPositionPercentX; }
    void setPositionPercentYEnabled(bool enabled);
    bool isPositionPercentYEnabled() const { return _usingPositionPercentY; }
    // Moves the owner at once (when the fraction is in use or the edge is centre) and brings
    // that axis's margins in step.
    void setPositionPercentX(float percent);
    float getPositionPercentX() const { return _positionPercentX; }
    void setPositionPercentY(float percent);
    float getPositionPercentY() const { return _positionPercentY; }

    // Percent size and stretch exclude each other per axis.
    void setPercentWidthEnabled(bool enabled);
    bool isPercentWidthEnabled() const { return _usingPercentWidth; }
    void setPercentHeightEnabled(bool enabled);
    bool isPercentHeightEnabled() const { return _usingPercentHeight; }
    void setStretchWidthEnabled(bool enabled);
    bool isStretchWidthEnabled() const { return _usingStretchWidth; }
    void setStretchHeightEnabled(bool enabled);
    bool isStretchHeightEnabled() const { return _usingStretchHeight; }
    // Resizes the owner at once when the percent width (height) is in use.
    void setPercentWidth(float percent);
    float getPercentWidth() const { return _percentWidth; }
    void setPercentHeight(float percent);
    float getPercentHeight() const { return _percentHeight; }
    void setPercentContentSize(const Vec2& percent);
    // Sets both percent flags, leaving the stretch flags as they are.
    void setUsingPercentContentSize(bool enabled);
    bool getUsingPercentContentSize() const { return _usingPercentWidth && _usingPercentHeight; }

    // Margins from the owner's current place; nothing without a parent.
    void refreshHorizontalMargin();
    void refreshVerticalMargin();
    // Places and sizes the owner from edges, margins and fractions, then refreshes below it.
    void refreshLayout();

protected:
    friend struct quillon::CreateAccess;
    LayoutComponent();

    HorizontalEdge _horizontalEdge = HorizontalEdge::None;
    VerticalEdge _verticalEdge = VerticalEdge::None;
    float _leftMargin = 0;
    float _rightMargin = 0;
    float _bottomMargin = 0;
    float _topMargin = 0;
    bool _usingPositionPercentX = false;
    float _positionPercentX = 0;
    bool _usingPositionPercentY = false;
    float _positionPercentY = 0;
    bool _usingStretchWidth = false;
    bool _usingStretchHeight = false;
    float _percentWidth = 0;
    bool _usingPercentWidth = false;
    float _percentHeight = 0;
    bool _usingPercentHeight = false;
};

}  // namespace quillon::ui
