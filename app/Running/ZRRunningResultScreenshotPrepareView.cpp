/*
 * Shows a run picture at full-screen size for a screenshot. The constructor creates the subviews
 * once, most of them without a frame, and layoutSubviews() then places whatever depends on the
 * view's size. The two setters only replace a text and an image, so they can be called in either
 * order and need no new layout.
 */
#include "app/Running/ZRRunningResultScreenshotPrepareView.h"

#include "app/Category/ColorHelper.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Running/ZRRunResultParts.h"
#include "phone/ui/ImageNamed.h"

ZRRunningResultScreenshotPrepareView::ZRRunningResultScreenshotPrepareView(const phone::Rect& frame)
    : phone::View(frame) {
    // Added first so that the time line, the shadow and the picture, added after it, draw on top.
    background_ = std::make_shared<ZRCalendarBackgroundView>(phone::Rect());
    background_->updateUI();
    addSubview(background_);

    timeLabel_ = ZRRunResultParts::label(phone::Rect(), "", phone::Font::boldSystemFont(18),
                                         ColorHelper::rgbColorWithRed(51, 51, 51, 0.7f));
    timeLabel_->setTextAlignment(phone::TextAlignment::Center);
    addSubview(timeLabel_);

    // The cap insets keep the shadow's edges undistorted while its middle stretches to the
    // picture's size. Without the asset the image view gets a null image.
    auto shadow = phone::imageNamed("run_result_shadow");
    shadowView_ = std::make_shared<phone::ImageView>(shadow ? shadow->resizable(phone::EdgeInsets(15, 15, 20, 15)) : nullptr);
    addSubview(shadowView_);
    imageView_ = std::make_shared<phone::ImageView>();
    addSubview(imageView_);

    footer_ = std::make_shared<phone::View>();
    footer_->setBackgroundColor(phone::Color::white());
    logo_ = ZRRunResultParts::icon(phone::Rect(15, 18, 64, 64), "logo");
    footer_->addSubview(logo_);
    const phone::Color grey(0, 0, 0, 0.3);
    const double x = logo_->frame().maxX() + 13;
    name_ = ZRRunResultParts::label(phone::Rect(x, 31, 120, 20), "Zestrel",
                                    phone::Font::boldSystemFont(18), grey);
    footer_->addSubview(name_);
    slogan_ = ZRRunResultParts::label(phone::Rect(x, name_->frame().maxY() + 2, 180, 20),
                                      ZRAppConfig::settings().productSlogan, phone::Font::boldSystemFont(12), grey);
    footer_->addSubview(slogan_);
    qrCode_ = ZRRunResultParts::icon(phone::Rect(), "QRCode");
    footer_->addSubview(qrCode_);
    addSubview(footer_);
    // Has to come last, because layoutSubviews() uses the subviews created above without null
    // checks.
    layoutSubviews();
}

void ZRRunningResultScreenshotPrepareView::setTime(const std::string& time) { timeLabel_->setText(time); }

void ZRRunningResultScreenshotPrepareView::setImage(phone::ImagePtr image) { imageView_->setImage(std::move(image)); }

void ZRRunningResultScreenshotPrepareView::layoutSubviews() {
    const double W = bounds().width(), H = bounds().height();
    background_->setFrame(phone::Rect(0, 0, W, H - kFooterHeight));
    timeLabel_->setFrame(phone::Rect(0, 20, W, 20));
    // The picture is a square as wide as the view less 15 points on each side: in a view 375 wide
    // it is 345 by 345 and ends at y = 405.
    const phone::Rect picture(15, 60, W - 30, W - 30);
    imageView_->setFrame(picture);
    // The shadow frame reaches 8 points out on each side, 2 above and 14 below the picture.
    shadowView_->setFrame(phone::Rect(picture.x() - 8, picture.y() - 2, picture.width() + 16, picture.height() + 16));
    footer_->setFrame(phone::Rect(0, H - kFooterHeight, W, kFooterHeight));
    // 79 is the 64-point code plus a 15-point right margin, matching the logo's left margin.
    qrCode_->setFrame(phone::Rect(W - 79, 18, 64, 64));
}
