#pragma once
// Where a cut or taken picture is handed over for beautifying. Until the beautify tools come,
// the screen shows the square it received, with its size in pixels under it, and a back button.
// Main thread only.
#include <functional>
#include <memory>
#include <optional>

#include "app/Records/ZRShareRunningData.h"
#include "app/Records/ZRCalendarCard.h"
#include "phone/graphics/Image.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/ViewController.h"

class ZRBeautifyImageViewController : public phone::ViewController {
public:
    phone::ImagePtr tailoredImage;
    std::optional<ZRShareRunningData> shareRunningData;
    std::shared_ptr<ZRCalendarCard> calendarCard;
    std::function<void(phone::ImagePtr)> imageBlock;

    bool prefersStatusBarHidden() const override { return true; }
    phone::ImageView* imageView() const { return imageView_.get(); }
    phone::Label* sizeLabel() const { return sizeLabel_.get(); }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<phone::ImageView> imageView_;
    std::shared_ptr<phone::Label> sizeLabel_;
};
