#include "phone/ui/LayoutConstraint.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "phone/ui/UiError.h"
#include "phone/ui/View.h"
#include "phone/ui/internal/UiStateData.h"

namespace phone {

namespace {

enum Axis { kX = 0, kY = 1 };

Axis axisOf(LayoutAttribute a) {
    switch (a) {
        case LayoutAttribute::Leading:
        case LayoutAttribute::Trailing:
        case LayoutAttribute::CenterX:
        case LayoutAttribute::Width: return kX;
        default: return kY;
    }
}

// Whether `other` is what a constraint of `view` may follow: its superview or a sibling.
bool isSuperviewOrSibling(const View& view, const View* other) {
    if (!other || other == &view || !view.superview()) return false;
    return other == view.superview() || other->superview() == view.superview();
}

// The view's untransformed frame in its superview (what the constraints place).
Rect placedRect(const View& v) {
    Size s = v.bounds().size;
    Point pos = v.center();
    Point anchor = v.layer()->anchorPoint();
    return Rect(pos.x - anchor.x * s.width, pos.y - anchor.y * s.height, s.width, s.height);
}

double attributeOf(const Rect& r, LayoutAttribute a) {
    switch (a) {
        case LayoutAttribute::Leading: return r.minX();
        case LayoutAttribute::Trailing: return r.maxX();
        case LayoutAttribute::CenterX: return r.midX();
        case LayoutAttribute::Width: return r.width();
        case LayoutAttribute::Top: return r.minY();
        case LayoutAttribute::Bottom: return r.maxY();
        case LayoutAttribute::CenterY: return r.midY();
        case LayoutAttribute::Height: return r.height();
    }
    return 0;
}

// Places the constrained subviews of one superview, each (view, axis) after those it follows.
class Solver {
public:
    explicit Solver(View& superview) : superview_(superview) {}

    void place(View& v, Axis axis) {
        int& state = state_[{&v, axis}];
        if (state == kDone) return;
        if (state == kPlacing) {
            throwUiError(UiError::UnsatisfiableConstraints,
                         "the constraints of sibling views depend on each other in a circle");
        }
        state = kPlacing;
        std::optional<double> lead, trail, centre, size;
        for (const auto& c : v.constraints()) {
            if (axisOf(c->firstAttribute()) != axis) continue;
            double value = c->constant();
            if (View* other = c->secondItem()) {
                if (!isSuperviewOrSibling(v, other)) continue;
                Rect r(0, 0, superview_.bounds().width(), superview_.bounds().height());
                if (other != &superview_) {
                    place(*other, axisOf(c->secondAttribute()));
                    r = placedRect(*other);
                }
                value += c->multiplier() * attributeOf(r, c->secondAttribute());
            }
            switch (c->firstAttribute()) {
                case LayoutAttribute::Leading:
                case LayoutAttribute::Top: lead = value; break;
                case LayoutAttribute::Trailing:
                case LayoutAttribute::Bottom: trail = value; break;
                case LayoutAttribute::CenterX:
                case LayoutAttribute::CenterY: centre = value; break;
                case LayoutAttribute::Width:
                case LayoutAttribute::Height: size = value; break;
            }
        }
        if (lead || trail || centre || size) apply(v, axis, lead, trail, centre, size);
        state_[{&v, axis}] = kDone;
    }

private:
    enum { kUnvisited = 0, kPlacing = 1, kDone = 2 };

    static void apply(View& v, Axis axis, std::optional<double> lead, std::optional<double> trail,
                      std::optional<double> centre, std::optional<double> size) {
        Rect now = placedRect(v);
        double nowMin = axis == kX ? now.minX() : now.minY();
        double nowSize = axis == kX ? now.width() : now.height();
        double length = nowSize;
        if (size) length = *size;
        else if (lead && trail) length = *trail - *lead;
        else if (lead && centre) length = 2 * (*centre - *lead);
        else if (trail && centre) length = 2 * (*trail - *centre);
        length = std::max(0.0, length);
        double min = lead ? *lead : trail ? *trail - length : centre ? *centre - length / 2 : nowMin;

        Rect b = v.bounds();
        Point pos = v.center();
        Point anchor = v.layer()->anchorPoint();
        if (axis == kX) {
            b.size.width = length;
            pos.x = min + anchor.x * length;
        } else {
            b.size.height = length;
            pos.y = min + anchor.y * length;
        }
        if (b != v.bounds()) v.setBounds(b);
        if (pos != v.center()) v.setCenter(pos);
    }

    View& superview_;
    std::map<std::pair<const View*, int>, int> state_;
};

}  // namespace

LayoutConstraintPtr LayoutConstraint::make(View& first, LayoutAttribute firstAttribute, View* second,
                                           LayoutAttribute secondAttribute, double multiplier, double constant) {
    auto c = LayoutConstraintPtr(new LayoutConstraint());
    c->first_ = first.weak_from_this();
    if (c->first_.expired()) throwUiError(UiError::ViewNotShared, "constrained views are held by a shared_ptr");
    if (second) {
        if (!isSuperviewOrSibling(first, second)) {
            throwUiError(UiError::InvalidConstraint,
                         "a view is constrained to its superview or a sibling (add both to the superview first)");
        }
        c->second_ = second->weak_from_this();
        if (c->second_.expired()) throwUiError(UiError::ViewNotShared, "constrained views are held by a shared_ptr");
    }
    c->firstAttribute_ = firstAttribute;
    c->secondAttribute_ = secondAttribute;
    c->multiplier_ = multiplier;
    c->constant_ = constant;
    c->setActive(true);
    return c;
}

void LayoutConstraint::setActive(bool active) {
    requireMainThread("LayoutConstraint::setActive");
    if (active == active_) return;
    auto view = first_.lock();
    if (!view) return;
    auto& list = view->constraints_;
    if (active) {
        int onAxis = 0;
        for (const auto& c : list) {
            if (axisOf(c->firstAttribute_) != axisOf(firstAttribute_)) continue;
            if (c->firstAttribute_ == firstAttribute_)
                throwUiError(UiError::InvalidConstraint, "the attribute is constrained already");
            ++onAxis;
        }
        if (onAxis >= 2) throwUiError(UiError::InvalidConstraint, "an axis takes at most two constraints");
        list.push_back(shared_from_this());
    } else {
        list.erase(std::remove(list.begin(), list.end(), shared_from_this()), list.end());
    }
    active_ = active;
    markSuperviewForLayout();
}

void LayoutConstraint::setConstant(double constant) {
    requireMainThread("LayoutConstraint::setConstant");
    if (constant == constant_) return;
    constant_ = constant;
    if (active_) markSuperviewForLayout();
}

void LayoutConstraint::markSuperviewForLayout() const {
    if (auto view = first_.lock(); view && view->superview()) view->superview()->setNeedsLayout();
}

void LayoutConstraint::solve(View& superview) {
    bool any = false;
    for (const auto& s : superview.subviews()) any = any || !s->constraints_.empty();
    if (!any) return;
    Solver solver(superview);
    auto subs = superview.subviews();
    for (const auto& s : subs) {
        if (s->constraints_.empty()) continue;
        solver.place(*s, kX);
        solver.place(*s, kY);
    }
}

}  // namespace phone
