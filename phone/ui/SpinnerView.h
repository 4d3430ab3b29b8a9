#pragma once
// A spinning ring: an open arc that turns once a second while animating (the waiting sign of
// the progress HUD and of the refresh controls). Hidden when stopped, unless told otherwise.
#include <memory>

#include "phone/ui/View.h"

namespace phone {

class ShapeLayer;

class SpinnerView : public View {
public:
    static constexpr double kTurnDuration = 1;

    // A ring of `radius` (to the middle of its stroke) and `thickness`, centred in the view.
    explicit SpinnerView(double radius = 10, double thickness = 2);
    ~SpinnerView() override;

    double radius() const { return radius_; }
    double thickness() const { return thickness_; }
    void setRing(double radius, double thickness);
    Color color() const;
    void setColor(const Color& c);
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool h);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    // The ring's bounding square.
    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;

private:
    double radius_, thickness_;
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
    std::shared_ptr<ShapeLayer> ring_;
};

}  // namespace phone
