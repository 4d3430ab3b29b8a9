#pragma once
// The city-skin header: the calendar style's background colour with the city picture standing
// on the bottom edge, scaled to the full width.
#include <memory>
#include <string>

#include "phone/ui/ImageView.h"
#include "phone/ui/View.h"

class ZRCalendarBackgroundView : public phone::View {
public:
    explicit ZRCalendarBackgroundView(const phone::Rect& frame);
    const phone::ImagePtr& bottomImage() const { return bottomImage_; }
    void setBottomImage(phone::ImagePtr image);
    // Colour and picture from the current calendar style.
    void updateUI();
    phone::ImageView& imageView() { return *imageView_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<phone::ImageView> imageView_;
    phone::ImagePtr bottomImage_;
    std::string bottomImageName_;  // the style's picture name when updateUI set it
};
