#pragma once
// The card of the upgrade introduction: a rounded purple picture card with a title, a subtitle
// and a footer with the product's name and slogan. The pages add their picture (and button).
#include <memory>

#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRUpgradeContentView : public phone::View {
public:
    // A card of 285 × 400 design points scaled by adaptScale, at the origin.
    ZRUpgradeContentView();

    phone::Label* titleLabel() const { return titleLabel_.get(); }
    phone::Label* desLabel() const { return desLabel_.get(); }
    phone::Label* footerLabel() const { return footerLabel_.get(); }

protected:
    // Adds the page's picture 35 × s below the subtitle, 208 × s by 188 × s, at `x`.
    std::shared_ptr<phone::ImageView> addPicture(const char* name, double x);
    // adaptScale at single precision.
    double scale() const { return s_; }

private:
    double s_;
    std::shared_ptr<phone::Label> titleLabel_, desLabel_, footerLabel_;
};
