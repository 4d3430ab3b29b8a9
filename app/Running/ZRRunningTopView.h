#pragma once
// The strip at the top of the outdoor run screen: the map button with its blinking dot, the
// "GPS" caption with the signal indicator centred together, and the settings button. It only
// shows and forwards taps. Main thread only.
#include <functional>
#include <memory>

#include "app/Foundation/ZRExpandButton.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRRunningTopView : public phone::View {
public:
    using Block = std::function<void(phone::Button& sender)>;

    explicit ZRRunningTopView(const phone::Rect& frame);

    Block mapBtnClickBlock;
    Block settingClickBlock;

    void goToMapView(phone::Button& sender);
    void settingBtnClick(phone::Button& sender);

    phone::Button* mapBtn() const { return mapBtn_.get(); }
    phone::ImageView* mapDotImageView() const { return mapDotImageView_.get(); }
    phone::Label* gpsLabel() const { return gpsLabel_.get(); }
    phone::ImageView* gpsImageView() const { return gpsImageView_.get(); }
    ZRExpandButton* settingBtn() const { return settingBtn_.get(); }

private:
    void setUpSubviews();

    std::shared_ptr<phone::Button> mapBtn_;
    std::shared_ptr<phone::ImageView> mapDotImageView_;
    std::shared_ptr<phone::Label> gpsLabel_;
    std::shared_ptr<phone::ImageView> gpsImageView_;
    std::shared_ptr<ZRExpandButton> settingBtn_;
};
