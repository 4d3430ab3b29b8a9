/*
 * Builds the whole advice screen in the constructor and reports the user's choice through
 * startRunningBlock. The subviews are laid out from the top down, because the tips take their
 * position from the frame above them. show() puts the view on the key window, and both buttons
 * take it off again. The view must be owned by a shared_ptr, since show() and startRunning() call
 * shared_from_this().
 */
#include "app/Running/ZRRunningInDoorTipView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/StringHelper.h"
#include "phone/ui/Animation.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Screen.h"
#include "phone/ui/Window.h"

ZRRunningInDoorTipView::ZRRunningInDoorTipView(const phone::Rect& frame) : phone::View(frame) {
    setBackgroundColor(ColorHelper::colorWithHexString("f6f6f6"));
    setUpSubviews();
}

std::shared_ptr<phone::Label> ZRRunningInDoorTipView::createTipsLabelWithFrame(const phone::Rect& frame,
                                                                               const phone::Font& font,
                                                                               const std::string& text) {
    auto l = std::make_shared<phone::Label>(frame);
    l->setFont(font);
    l->setText(text);
    l->setTextColor(ColorHelper::colorWithHexString("48484d"));
    return l;
}

void ZRRunningInDoorTipView::setUpSubviews() {
    const double w = bounds().width(), h = bounds().height();
    const double sw = phone::Screen::main().bounds().width();
    backBtn_ = std::make_shared<ZRExpandButton>(phone::Rect{15, 22, 17, 17});
    backBtn_->setExpandMargin(20);
    backBtn_->setImage(phone::imageNamed("run_result_back"));
    backBtn_->setAccessibilityLabel("返回");
    // The button belongs to this view, so a shared_ptr captured here would make the view keep
    // itself alive.
    backBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { backBtnClick(); });

    picture_ = std::make_shared<phone::ImageView>(phone::imageNamed("run_indoor_pic"));
    const phone::Size ps = picture_->bounds().size;
    picture_->setFrame({(w - ps.width) / 2, 70, ps.width, ps.height});
    double gap = 57;
    // The measures are meant for a width of 375. A 320 wide screen scales the picture by 320 /
    // 375, about 0.853, and closes the gap from 57 to 20.
    if (sw < 375) {
        picture_->setTransform(phone::AffineTransform::scale(sw / 375, sw / 375));
        gap = 20;
    }
    addSubview(picture_);
    insertSubviewAtIndex(backBtn_, 1);

    const phone::Font bold = phone::Font::boldSystemFont(15), body = phone::Font::systemFont(15);
    const std::string t1 = "该模式用手机传感器记录运动";
    const std::string t2 = "为保证数据准确，希望您跑步时将手机固定在手臂上";
    const std::string t3 = "最低机型支持iPhone5s，最低系统支持iOS8";
    const phone::Size s1 = StringHelper::textSizeWithFont(t1, bold);
    first_ = createTipsLabelWithFrame({48, picture_->frame().maxY() + gap, s1.width, s1.height}, bold, t1);
    // Margins of 48 on both sides leave w - 96 for the text, 279 on a 375 wide view. The height of
    // 9999 lets the measured text wrap freely, and the label needs its line limit of 0 to show
    // those lines.
    const phone::Size s2 = StringHelper::textSizeWithFontConstrainedToSize(t2, body, {w - 96, 9999});
    second_ = createTipsLabelWithFrame({48, first_->frame().maxY() + 12, s2.width, s2.height}, body, t2);
    second_->setNumberOfLines(0);
    const phone::Font small = phone::Font::systemFont(12);
    const phone::Size s3 = StringHelper::textSizeWithFont(t3, small);
    third_ = createTipsLabelWithFrame({48, second_->frame().maxY() + 20, s3.width, s3.height}, small, t3);
    for (const auto& l : {first_, second_, third_}) addSubview(l);

    bottom_ = std::make_shared<phone::View>(phone::Rect{0, h - 155, w, 155});
    bottom_->setBackgroundColor(ColorHelper::colorWithHexString("ffffff"));
    addSubview(bottom_);
    // A side of 105 in a panel 155 high leaves 25 above and below; at w = 375 the x is 135. The
    // radius of half the side, 52.5, makes the square a circle.
    startBtn_ = std::make_shared<phone::Button>(phone::Rect{(w - 105) / 2, (155 - 105) / 2.0, 105, 105});
    startBtn_->layer()->setCornerRadius(105 / 2.0);
    startBtn_->setClipsToBounds(true);
    startBtn_->setBackgroundColor(ColorHelper::colorWithHexString("ffde00"));
    startBtn_->setTitle(std::string("开始跑步"));
    startBtn_->titleLabel()->setFont(phone::Font::systemFont(18));
    startBtn_->setTitleColor(ColorHelper::colorWithHexString("222222", 0.8f));
    startBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { startRunning(); });
    bottom_->addSubview(startBtn_);
}

void ZRRunningInDoorTipView::show() {
    phone::Window* window = phone::Window::keyWindow();
    if (!window) return;
    window->addSubview(shared_from_this());
    const phone::Size s = bounds().size;
    auto self = shared_from_this();
    // The slide begins at the frame given to the constructor, so the caller has to place the view
    // off screen to the right. The captured pointer keeps the view alive for the block.
    phone::animateWithDuration(kSlideSeconds, [self, s] { self->setFrame({0, 0, s.width, s.height}); });
}

void ZRRunningInDoorTipView::backBtnClick() { removeFromSuperview(); }

void ZRRunningInDoorTipView::startRunning() {
    auto keep = shared_from_this();  // the block may outlive the window's hold
    // The view is off the window before the block runs, so a screen opened by the block is not
    // covered by it.
    removeFromSuperview();
    if (startRunningBlock) startRunningBlock();
}
