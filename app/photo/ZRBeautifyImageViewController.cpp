#include "app/photo/ZRBeautifyImageViewController.h"

#include "app/Category/ZRTextFormat.h"
#include "app/Foundation/ZRExpandButton.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/NavigationController.h"

void ZRBeautifyImageViewController::viewDidLoad() {
    const double w = view()->bounds().size.width;
    view()->setBackgroundColor(phone::Color(0, 0, 0, 1));
    imageView_ = std::make_shared<phone::ImageView>(phone::Rect(0, 60, w, w));
    imageView_->setContentMode(phone::ContentMode::ScaleAspectFit);
    imageView_->setImage(tailoredImage);
    view()->addSubview(imageView_);
    sizeLabel_ = std::make_shared<phone::Label>(phone::Rect(0, 60 + w + 16, w, 22));
    sizeLabel_->setTextAlignment(phone::TextAlignment::Center);
    sizeLabel_->setTextColor(phone::Color(1, 1, 1, 0.6));
    sizeLabel_->setFont(phone::Font::systemFont(15));
    if (tailoredImage)
        sizeLabel_->setText(zrTextFormat("%d × %d", tailoredImage->pixelWidth(), tailoredImage->pixelHeight()));
    view()->addSubview(sizeLabel_);
    auto back = std::make_shared<ZRExpandButton>(phone::Rect(15, 19, 22, 22));
    back->setExpandMargin(20);
    back->setImage(phone::imageNamed("revise_back"));
    back->setAccessibilityLabel("返回");
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    back->addAction(phone::ControlEventTouchUpInside, [weak](phone::Control&) {
        auto self = weak.lock();
        if (self && self->navigationController()) self->navigationController()->popViewControllerAnimated(true);
    });
    view()->addSubview(back);
}
