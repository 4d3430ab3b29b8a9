/*
 * Lays out the whole card once, in the constructor, from the measured height of the release notes;
 * nothing is resized later. Showing and hiding mirror each other around a scale of 0.85, and both
 * a tap on the dimmed background and the update button end in hide(). Its completion goes through
 * removeFromSuperview(), which is where the popup queue learns that this popup is gone.
 */
#include "app/account/ZRNewVersionTipsView.h"

#include <algorithm>
#include <cmath>

#include "app/Category/ColorHelper.h"
#include "app/Category/ImageHelper.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/account/ZRDimmedCardAnimation.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Application.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Screen.h"
#include "phone/ui/Window.h"

namespace {
// A reply that isn't an object, a missing key or a value of another type all give an empty string,
// so the card is still built.
std::string newVersionTipsText(const phone::Json& info, const char* key) {
    if (!info.is_object() || !info.contains(key) || !info[key].is_string()) return {};
    return info[key].get<std::string>();
}
}  // namespace

ZRNewVersionTipsView::ZRNewVersionTipsView(const phone::Json& versionInfo)
    : phone::Control(phone::Screen::main().bounds()) {
    const phone::Rect s = phone::Screen::main().bounds();
    addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { hide(); });
    setBackgroundColor(phone::Color(0, 0, 0, 0.5));

    // The width of 209 is the card's 285 less 38 points on each side. The height is only
    // provisional, as the frame is set again once the text has been measured.
    contentLabel_ = std::make_shared<phone::Label>(phone::Rect(0, 0, 209, 1000));
    contentLabel_->setNumberOfLines(0);
    contentLabel_->setTextColor(ColorHelper::colorWithHexString("787878"));
    contentLabel_->setFont(phone::Font::systemFont(12));
    phone::TextAttributes attributes;
    phone::ParagraphStyle paragraph;
    paragraph.lineSpacing = 10;
    attributes.paragraphStyle = paragraph;
    attributes.font = phone::Font::systemFont(12);
    attributes.color = ColorHelper::colorWithHexString("787878");
    contentLabel_->setAttributedText(phone::AttributedString(newVersionTipsText(versionInfo, "versionContent"), attributes));
    const phone::Size fitted = contentLabel_->sizeThatFits(phone::Size(209, 1000));

    // Long notes would run the card off the screen and its picture under the status bar: the
    // card stops short of both edges and the notes scroll inside it.
    const double h = std::min(static_cast<double>(static_cast<float>(fitted.height + 312)), s.height() - 2 * kScreenMargin);
    containerView_ = std::make_shared<phone::View>(phone::Rect((s.width() - kCardWidth) * 0.5, (s.height() - h) * 0.5, kCardWidth, h));
    containerView_->setBackgroundColor(phone::Color::white());
    addSubview(containerView_);

    auto picture = std::make_shared<phone::ImageView>(phone::Rect(0, 0, kCardWidth, 164));
    picture->setImage(phone::imageNamed("new_version"));
    containerView_->addSubview(picture);

    titleLabel_ = std::make_shared<phone::Label>(phone::Rect(38, picture->frame().maxY() + 30, 100, 20));
    titleLabel_->setBackgroundColor(phone::Color::clear());
    titleLabel_->setTextColor(ColorHelper::colorWithHexString("f9414d"));
    titleLabel_->setFont(phone::Font::systemFont(18));
    titleLabel_->setTextAlignment(phone::TextAlignment::Left);
    titleLabel_->setText("版本升级 " + newVersionTipsText(versionInfo, "versionName"));
    containerView_->addSubview(titleLabel_);

    // The notes start at 164 + 30 + 20 + 12 = 226, and the 312 covers that plus 86 below them: a
    // 36 point gap and the 50 point button. On a screen 667 high, notes of 400 would need 712, so
    // the card stops at 587 and 275 points of notes show at a time. Change any of these heights
    // and the 312 has to follow, here and in the card's height.
    notesView_ = std::make_shared<phone::ScrollView>(
        phone::Rect(38, titleLabel_->frame().maxY() + 12, fitted.width, std::min(fitted.height, h - 312)));
    // The content size keeps the full height while the frame may be shorter; that difference is
    // what makes the notes scroll.
    notesView_->setContentSize(fitted);
    contentLabel_->setFrame(phone::Rect(0, 0, fitted.width, fitted.height));
    notesView_->addSubview(contentLabel_);
    containerView_->addSubview(notesView_);

    updateButton_ = std::make_shared<phone::Button>(phone::Rect(0, h - 50, kCardWidth, 50));
    updateButton_->setTitle(std::string("立即升级"));
    updateButton_->setTitleColor(ColorHelper::colorWithHexString("c1c1c1"));
    updateButton_->titleLabel()->setFont(phone::Font::systemFont(15));
    updateButton_->setBackgroundImage(ImageHelper::imageWithColor(ColorHelper::colorWithHexString("dcdcdc")),
                                      phone::ControlStateHighlighted);
    updateButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { updateButtonClick(); });
    containerView_->addSubview(updateButton_);

    // Takes the last point above the button, for example y 361 when the card is 412 high and the
    // button starts at 362.
    auto line = std::make_shared<phone::View>(phone::Rect(0, updateButton_->frame().minY() - 1, kCardWidth, 1));
    line->setBackgroundColor(ColorHelper::colorWithHexString("dcdcdc"));
    containerView_->addSubview(line);
}

bool ZRNewVersionTipsView::needToShow() {
    auto* window = phone::Window::keyWindow();
    // Without a key window there is no popup to find, so the answer is yes.
    if (!window) return true;
    for (const auto& view : window->subviews()) {
        if (dynamic_cast<ZRNewVersionTipsView*>(view.get())) return false;
    }
    return true;
}

void ZRNewVersionTipsView::show() { zr_dimmed_card::present(shared_from_this(), containerView_, kAnimationSeconds, 0.85); }

void ZRNewVersionTipsView::hide() {
    // The strong pointer keeps the view alive until the completion has run, and it has this
    // class's type, so the completion calls the removeFromSuperview() below. It requires that a
    // shared_ptr already owns the view.
    auto self = std::static_pointer_cast<ZRNewVersionTipsView>(shared_from_this());
    phone::animateWithDuration(kAnimationSeconds, [self] {
        self->setAlpha(0);
        self->containerView_->setTransform(phone::AffineTransform::scale(0.85, 0.85));
    }, [self](bool) { self->removeFromSuperview(); });
}

void ZRNewVersionTipsView::updateButtonClick() {
    // The result of opening the page isn't looked at; the popup closes either way.
    phone::Application::shared().openURL(ZRAppConfig::settings().appStoreURL);
    hide();
}

void ZRNewVersionTipsView::removeFromSuperview() {
    ZRPopupQueue::sharedQueue().removeView(this);
    // The qualified name runs the base class's step; without it the method would call itself
    // forever.
    phone::Control::removeFromSuperview();
}
