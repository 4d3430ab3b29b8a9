#pragma once
// Constraints: a small layout helper beyond autoresizing, for layouts built in code whose
// numbers change at run time. A constraint sets one attribute of a view from an attribute of its
// superview or of a sibling,
//     view.attribute = multiplier × other.attribute + constant,
// or a width or height to a constant. They are made from the views' anchors and are active at
// once; the anchors' types keep horizontal, vertical and size attributes apart:
//
//   auto top = title->topAnchor().equalTo(view->topAnchor(), 20);
//   title->leadingAnchor().equalTo(view->leadingAnchor(), 16);
//   title->trailingAnchor().equalTo(view->trailingAnchor(), -16);
//   icon->widthAnchor().equalToConstant(44);
//   icon->heightAnchor().equalTo(view->heightAnchor(), 0, 0.5);
//   icon->centerYAnchor().equalTo(title->centerYAnchor());
//   top->setConstant(64);  // the superview lays out again
//
// Solving: when the superview lays out (layoutIfNeeded), before its layoutSubviews(), each
// constrained subview is placed on each axis from at most two constraints (of leading,
// trailing, centre X and width; of top, bottom, centre Y and height): the size from width (or
// from two edges or an edge and the centre), the position from the leading edge, else the
// trailing edge, else the centre. An axis without a size keeps the view's size, one with only a
// size keeps its leading (top) edge, an axis without constraints is left alone. Siblings a view
// refers to are placed first. The superview's anchors measure its bounds from (0, 0), so a
// scroll view's are its content's. Views are placed through centre and bounds, so a transform
// still turns about the centre.
//
// Errors (phone/ui/UiError.h): a view not held by a std::shared_ptr is UiError::ViewNotShared;
// a second view that is neither the superview nor a sibling, the view itself, the same
// attribute twice or a third constraint on an axis is UiError::InvalidConstraint; siblings
// whose constraints depend on each other in a circle are UiError::UnsatisfiableConstraints at
// layout. A constraint whose views no longer share the superview is skipped.
#include <memory>

namespace phone {

class LayoutDimension;
class View;
template <class Kind>
class LayoutAnchor;

enum class LayoutAttribute { Leading, Trailing, CenterX, Width, Top, Bottom, CenterY, Height };

class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
public:
    // The constrained view and attribute; the view and attribute it follows (nullptr for a
    // constant size). Views that are gone answer nullptr.
    View* firstItem() const { return first_.lock().get(); }
    LayoutAttribute firstAttribute() const { return firstAttribute_; }
    View* secondItem() const { return second_.lock().get(); }
    LayoutAttribute secondAttribute() const { return secondAttribute_; }
    double multiplier() const { return multiplier_; }

    double constant() const { return constant_; }
    // Marks the superview for layout.
    void setConstant(double constant);
    bool isActive() const { return active_; }
    // An inactive constraint is kept by whoever holds it and can be activated again (the same
    // attribute twice or a third on an axis is refused then too).
    void setActive(bool active);

    LayoutConstraint(const LayoutConstraint&) = delete;
    LayoutConstraint& operator=(const LayoutConstraint&) = delete;

private:
    template <class Kind>
    friend class LayoutAnchor;
    friend class LayoutDimension;
    friend class View;
    LayoutConstraint() = default;

    static std::shared_ptr<LayoutConstraint> make(View& first, LayoutAttribute firstAttribute, View* second,
                                                  LayoutAttribute secondAttribute, double multiplier,
                                                  double constant);
    void markSuperviewForLayout() const;
    // Places the constrained subviews of `superview` (View::layoutIfNeeded).
    static void solve(View& superview);

    std::weak_ptr<View> first_, second_;
    LayoutAttribute firstAttribute_ = LayoutAttribute::Leading;
    LayoutAttribute secondAttribute_ = LayoutAttribute::Leading;
    double multiplier_ = 1;
    double constant_ = 0;
    bool active_ = false;
};

using LayoutConstraintPtr = std::shared_ptr<LayoutConstraint>;

namespace layout_kind {
struct XAxis;
struct YAxis;
struct Dimension;
}  // namespace layout_kind

// One attribute of one view; View::leadingAnchor() and its siblings make them.
template <class Kind>
class LayoutAnchor {
public:
    LayoutAnchor(View& view, LayoutAttribute attribute) : view_(&view), attribute_(attribute) {}
    View& view() const { return *view_; }
    LayoutAttribute attribute() const { return attribute_; }

    // An active constraint: this = multiplier × other + constant.
    LayoutConstraintPtr equalTo(const LayoutAnchor& other, double constant = 0, double multiplier = 1) const {
        return LayoutConstraint::make(*view_, attribute_, other.view_, other.attribute_, multiplier, constant);
    }

protected:
    View* view_;
    LayoutAttribute attribute_;
};

using LayoutXAxisAnchor = LayoutAnchor<layout_kind::XAxis>;
using LayoutYAxisAnchor = LayoutAnchor<layout_kind::YAxis>;

class LayoutDimension : public LayoutAnchor<layout_kind::Dimension> {
public:
    using LayoutAnchor::LayoutAnchor;
    // An active constraint: this = constant.
    LayoutConstraintPtr equalToConstant(double constant) const {
        return LayoutConstraint::make(*view_, attribute_, nullptr, attribute_, 1, constant);
    }
};

}  // namespace phone
