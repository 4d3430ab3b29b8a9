#pragma once
// A full-screen screenshot layout of a run picture: the city-skin header with the run's time
// line and the square picture in its shadow frame, over a white footer with the logo, the
// product name and slogan, and the QR code.
#include <memory>
#include <string>

#include "app/calendar/ZRCalendarBackgroundView.h"
#include "phone/graphics/Image.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRRunningResultScreenshotPrepareView : public phone::View {
public:
    static constexpr double kFooterHeight = 100;

    explicit ZRRunningResultScreenshotPrepareView(const phone::Rect& frame);

    void setTime(const std::string& time);
    void setImage(phone::ImagePtr image);

    ZRCalendarBackgroundView* backgroundView() const { return background_.get(); }
    phone::Label* timeLabel() const { return timeLabel_.get(); }
    phone::ImageView* imageView() const { return imageView_.get(); }
    phone::ImageView* shadowView() const { return shadowView_.get(); }
    phone::View* footerView() const { return footer_.get(); }
    phone::ImageView* logoView() const { return logo_.get(); }
    phone::Label* nameLabel() const { return name_.get(); }
    phone::Label* sloganLabel() const { return slogan_.get(); }
    phone::ImageView* qrCodeView() const { return qrCode_.get(); }

    void layoutSubviews() override;

private:
    std::shared_ptr<ZRCalendarBackgroundView> background_;
    std::shared_ptr<phone::Label> timeLabel_, name_, slogan_;
    std::shared_ptr<phone::ImageView> imageView_, shadowView_, logo_, qrCode_;
    std::shared_ptr<phone::View> footer_;
};
