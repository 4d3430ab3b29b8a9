#pragma once
// The full-screen background of a run screen in the current calendar skin: its background colour
// behind a vertical gradient view, and its city picture across the bottom at the picture's
// proportions, kept there whenever the view moves or resizes. Main thread only.
#include <memory>

#include "app/Foundation/ZRColorGradientView.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/View.h"

class ZRRunningBackgroundView : public phone::View {
public:
    explicit ZRRunningBackgroundView(const phone::Rect& frame);

    void layoutSubviews() override;

    ZRColorGradientView* gradientView() const { return gradientView_.get(); }
    phone::ImageView* cityImageView() const { return cityImageView_.get(); }

private:
    void setUpSubviews();
    // The picture as wide as the view, its height rounded up, at the bottom.
    phone::Rect cityFrame() const;

    std::shared_ptr<ZRColorGradientView> gradientView_;
    std::shared_ptr<phone::ImageView> cityImageView_;
};
