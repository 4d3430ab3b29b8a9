/*
 * Shows a short message in a strip that starts just above the screen, slides in, waits and slides
 * out. showWithTips builds the strip, fits icon and text to the message, then presents it, and the
 * presentation gives up if needToShow finds another strip. No static pointer tracks the current
 * strip: the key window's subviews are the record, and the window and the animation closures keep
 * it alive until it is removed.
 */
#include "app/account/ZRTopTipsView.h"

#include <cmath>

#include "app/Category/StringHelper.h"
#include "app/Category/ZRReuseService.h"
#include "phone/ui/Animation.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Screen.h"
#include "phone/ui/Window.h"

namespace {
double topTipsHeight() { return phone::Screen::main().bounds().width() * 60 / 375; }
}  // namespace

ZRTopTipsView::ZRTopTipsView(const phone::Rect& frame) : phone::View(frame) {
    const double h = frame.height();
    setBackgroundColor(phone::Color(0, 0, 0, 0.6));
    // The icon is a square with 16 points above and below, 28 wide in a strip of 60, so the height
    // must exceed 32. Both x positions are provisional until layoutViewWithTips.
    tipsLogo_ = std::make_shared<phone::ImageView>(phone::Rect(0, 16, h - 32, h - 32));
    addSubview(tipsLogo_);
    tipsLabel_ = std::make_shared<phone::Label>(phone::Rect(0, 0, 200, h));
    tipsLabel_->setBackgroundColor(phone::Color::clear());
    tipsLabel_->setFont(phone::Font::systemFont(17));
    tipsLabel_->setTextColor(phone::Color::white());
    addSubview(tipsLabel_);
}

void ZRTopTipsView::showWithTips(const std::string& tips, bool isPositive) {
    const double w = phone::Screen::main().bounds().width(), h = topTipsHeight();
    auto tip = std::make_shared<ZRTopTipsView>(phone::Rect(0, -h, w, h));
    tip->layoutViewWithTips(tips, isPositive);
    tip->presentTipsViewWithTips(tips, isPositive);
}

bool ZRTopTipsView::needToShow() {
    auto* window = phone::Window::keyWindow();
    if (!window) return false;
    // A strip that is sliding out still counts, since it stays a subview until its last animation
    // completes.
    for (const auto& view : window->subviews()) {
        if (dynamic_cast<ZRTopTipsView*>(view.get())) return false;
    }
    return true;
}

void ZRTopTipsView::layoutViewWithTips(const std::string& tips, bool isPositive) {
    (void)isPositive;
    const std::string text = ZRReuseService::IsChinese(tips) ? tips : kForeignMessageText;
    // The width is measured on the text really shown, after any replacement, and with the same
    // font size the constructor gave the label.
    const double tw = StringHelper::textSizeWithFont(text, phone::Font::systemFont(17)).width;
    phone::Rect logo = tipsLogo_->frame();
    // Centres icon, gap of 10 and text as one group. For a width of 375, an icon of 28 and text of
    // 119, x is (375 - 157) / 2 = 109 and the text runs from 147 to 266, leaving 109 on the right.
    logo.origin.x = (bounds().width() - (tw + logo.width() + 10)) / 2;
    tipsLogo_->setFrame(logo);
    tipsLabel_->setFrame(phone::Rect(logo.maxX() + 10, 0, tw, bounds().height()));
    tipsLabel_->setText(text);
}

void ZRTopTipsView::presentTipsViewWithTips(const std::string& tips, bool isPositive) {
    (void)tips;
    // Must come before addSubview, or the strip would find itself and never animate. It also rules
    // out a null key window for the lines below.
    if (!needToShow()) return;
    auto* window = phone::Window::keyWindow();
    window->addSubview(shared_from_this());
    tipsLogo_->setImage(phone::imageNamed(isPositive ? "login_success_tips_logo" : "login_error_tips_logo"));
    const double w = bounds().width(), h = bounds().height();
    auto self = shared_from_this();
    phone::animateWithDuration(kSlideInSeconds, [self, w, h] { self->setFrame(phone::Rect(0, 0, w, h)); },
                               [self, w, h](bool) {
                                   // Started from the completion of the slide in, so the stay is
                                   // counted from the strip's arrival. Removal waits for the end
                                   // of this animation, about 0.3 + 1 + 0.8 = 2.1 seconds after
                                   // the start, and new tips are dropped until then.
                                   phone::animateWithDuration(
                                       kSlideOutSeconds, kStaySeconds, 0,
                                       [self, w, h] {
                                           self->setFrame(phone::Rect(0, -h, w, h));
                                           self->setAlpha(0);
                                       },
                                       [self](bool) { self->removeFromSuperview(); });
                               });
}
