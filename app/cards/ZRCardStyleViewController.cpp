/*
 * Shows the pictures named in a property list as a grid and keeps the number of the chosen one.
 * That number, iconTag_, is an index into pictures_: a tap sets it through setIconTag(),
 * placeMark() moves the mark to it, and the back button hands it to the delegate before the screen
 * is popped. It may be set before the view loads, since viewDidLoad() ends by placing the mark.
 */
#include "app/cards/ZRCardStyleViewController.h"

#include "app/Services/ZRReadWritePlistData.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/TapGestureRecognizer.h"

// Three columns of 102 points share the rest of the width as four equal gaps. At a width of 375
// the gap is 17.25, so picture 4 (column 1, row 1) starts at x 136.5 and y 140.
phone::Rect ZRCardStyleViewController::pictureFrame(size_t i, double width) {
    const double g = (width - 306) / 4;
    return {g + double(i % 3) * (102 + g), 10 + double(i / 3) * 130, 102, 120};
}

void ZRCardStyleViewController::viewDidLoad() {
    ZRNavigationViewController::viewDidLoad();
    setTitleString("卡片样式");
    setLeftButtonImage(phone::imageNamed("fans_return"));
    setTextColor(phone::Color::fromRGB255(34, 34, 34, 0.8));
    setNavigationBackgroundColor(phone::Color::white());
    view()->setBackgroundColor(phone::Color::fromRGB255(246, 246, 246));
    pictures_.clear();
    if (auto list = ZRReadWritePlistData::sharedPlistData().readCustomCardPlist())
        for (const auto& name : *list)
            if (name.is_string()) pictures_.push_back(name.get<std::string>());
    const double W = view()->bounds().width();
    box_ = std::make_shared<phone::View>(phone::Rect(0, 74, W, 290));
    box_->setBackgroundColor(phone::Color::white());
    view()->addSubview(box_);
    for (size_t i = 0; i < pictures_.size(); ++i) {
        auto picture = std::make_shared<phone::ImageView>(pictureFrame(i, W));
        picture->setImage(phone::imageNamed(pictures_[i]));
        picture->setContentMode(phone::ContentMode::ScaleAspectFit);
        picture->setTag(int(i));
        picture->setUserInteractionEnabled(true);
        std::weak_ptr<phone::ViewController> weak = shared_from_this();
        phone::addGestureRecognizer(*picture, std::make_shared<phone::TapGestureRecognizer>([weak, i](phone::GestureRecognizer&) {
            if (auto self = std::static_pointer_cast<ZRCardStyleViewController>(weak.lock())) self->setIconTag(int64_t(i));
        }));
        box_->addSubview(picture);
    }
    mark_ = std::make_shared<phone::ImageView>(phone::Rect(0, 0, 23, 23));
    mark_->setImage(phone::imageNamed("aim_ic_select"));
    // Added after the pictures so that it is drawn over them.
    box_->addSubview(mark_);
    placeMark();
}

void ZRCardStyleViewController::setIconTag(int64_t tag) {
    iconTag_ = tag;
    placeMark();
}

// Puts the mark over the picture's lower right corner, 5 points beyond both edges; the grid
// arithmetic must stay in step with pictureFrame(). A negative number shows the mark on the first
// picture but leaves iconTag_ as it is.
void ZRCardStyleViewController::placeMark() {
    if (!mark_) return;
    const double g = (view()->bounds().width() - 306) / 4;
    const int64_t i = iconTag_ < 0 ? 0 : iconTag_;
    mark_->setFrame(phone::Rect(g + double(i % 3) * (g + 102) + 102 - 18, double(i / 3) * 130 + 112, 23, 23));
}

void ZRCardStyleViewController::showLeftButtonAction(phone::Button&) {
    if (delegate) delegate->selectedIconMonkeyImage(iconTag_);
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
