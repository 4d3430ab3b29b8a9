#pragma once
// The light background of the phone login screen: a vertical gradient from #ccf5ff at the
// top to white at the bottom, in a layer beneath the view's other layers.
#include <memory>

#include "phone/ui/GradientLayer.h"
#include "phone/ui/View.h"

class ZRLoginBackGroundView : public phone::View {
public:
    using phone::View::View;
    void draw(phone::GraphicsContext& ctx, const phone::Rect& rect) override;
    // Made by the first draw.
    phone::GradientLayer* gradientLayer() const { return gradient_.get(); }

private:
    std::shared_ptr<phone::GradientLayer> gradient_;
};
