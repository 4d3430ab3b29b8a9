/*
 * Builds the layout shared by run pages: a header, a panel with a strip of pace, time and
 * calories, a large distance and a badge with run kind and date. The constructor only stores the
 * result; a derived class makes its panel and then passes it to setUpSubViews, which fills it. The
 * texts are read from the result once, at that point. The two frame switches afterwards move the
 * distance between positions worked out during the set-up.
 */
#include "app/Running/ZRRunningResultRunPage.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/DateHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/FontHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Category/ViewHelper.h"
#include "app/Category/ZRTextFormat.h"
#include "app/Running/ZRRunResultParts.h"
#include "app/Records/ZRRunningResult.h"
#include "app/calendar/ZRCalendarBackgroundView.h"
#include "app/photo/ZRCalendarStyleService.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Screen.h"

std::string ZRRunningResultRunPage::distanceText(const ZRRunningResult& r) {
    // Rounds to two decimals: 5.678 reads 5.68.
    return zrTextFormat("%.2f", r.distance);
}
std::string ZRRunningResultRunPage::durationText(const ZRRunningResult& r) {
    // The cast drops the fraction, so 59.9 seconds count as 59.
    return DateHelper::timeFormatFromSeconds(int64_t(r.totalTime));
}
std::string ZRRunningResultRunPage::calorieText(const ZRRunningResult& r) {
    return zrTextFormat("%.0f", r.kcal);
}
std::string ZRRunningResultRunPage::dateText(const ZRRunningResult& r) {
    // endTime is in milliseconds and is brought to seconds here.
    return DateHelper::stringWithFormat(phone::Date(r.endTime / 1000), "MM月dd日 HH:mm");
}

// The width comes from the screen and the height from b, with 15 points left free at both sides
// and below. A screen 375 wide gives a panel 345 wide.
phone::Rect ZRRunningResultRunPage::panelFrame(const phone::Rect& b) {
    const double W = phone::Screen::main().bounds().width();
    return phone::Rect(15, kHeaderHeight, W - 30, b.height() - kHeaderHeight - 15);
}

ZRRunningResultRunPage::ZRRunningResultRunPage(const phone::Rect& frame, std::shared_ptr<ZRRunningResult> result)
    : phone::View(frame), runningResult_(std::move(result)) {}

void ZRRunningResultRunPage::setUpSubViews(const std::shared_ptr<phone::View>& panel, const std::string& kind,
                                           const std::string& kindColour) {
    const double W = phone::Screen::main().bounds().width();
    const ZRRunningResult empty;
    // Without a result a default one stands in, so that all labels are still built.
    const ZRRunningResult& r = runningResult_ ? *runningResult_ : empty;
    auto& style = ZRCalendarStyleService::sharedService();
    setBackgroundColor(style.calendarBackgroundColor());

    auto header = std::make_shared<ZRCalendarBackgroundView>(phone::Rect(0, 0, W, kHeaderHeight));
    header->setBackgroundColor(style.calendarBackgroundColor());
    header->setBottomImage(style.cityImage());
    header->updateUI();
    insertSubviewAtIndex(header, 0);
    auto band = std::make_shared<phone::View>(phone::Rect(0, kHeaderHeight, W, 40));
    band->setBackgroundColor(ColorHelper::colorWithHexString("222222", 0.16f));
    // Lies below the header and, as the panel is added later, behind the panel as well. With a
    // panel from panelFrame it shows in the 15-point margins at each side.
    insertSubviewBelowSubview(band, header.get());

    addSubview(panel);
    const double pw = panel->bounds().width(), ph = panel->bounds().height();
    const phone::Color ink = ColorHelper::colorWithHexString("222222", 0.8f);

    auto strip = std::make_shared<phone::View>(phone::Rect(0, 0, pw, 40));
    strip->setBackgroundColor(phone::Color(44 / 255.0, 44 / 255.0, 44 / 255.0, 0.8));
    auto paceIcon = ZRRunResultParts::icon(phone::Rect(15, 11, 19, 15), "run_result_speed");
    strip->addSubview(paceIcon);
    paceLabel_ = ZRRunResultParts::label(phone::Rect(paceIcon->frame().maxX() + 5, 0, 100, 40), r.runPace(),
                                         FontHelper::customFontOfSize(19), phone::Color::white());
    strip->addSubview(paceLabel_);
    // On an iPhone 5 the time starts 5 points further right of its usual place.
    const double timeX = DeviceHelper::iPhone5() ? pw / 2 - 35 : pw / 2 - 40;
    timeIcon_ = ZRRunResultParts::icon(phone::Rect(timeX, 10, 16, 18), "run_result_time");
    strip->addSubview(timeIcon_);
    durationLabel_ = ZRRunResultParts::label(phone::Rect(timeIcon_->frame().maxX() + 5, 0, 100, 40), durationText(r),
                                             FontHelper::customFontOfSize(19), phone::Color::white());
    strip->addSubview(durationLabel_);
    auto unit = ZRRunResultParts::label(phone::Rect(pw - 35, 2, 28, 38), "大卡", FontHelper::customFontOfSize(12),
                                        phone::Color::white());
    strip->addSubview(unit);
    const std::string kcal = calorieText(r);
    const phone::Font numberFont = FontHelper::customFontOfSize(19);
    // The calories are laid out from the right edge, so the text is measured first. In a panel 345
    // wide the unit starts at 310; a number 30 wide then starts at 275 and its icon at 252. The
    // width is capped at 100.
    const double kcalWidth = std::min(100.0, StringHelper::textSizeWithFontConstrainedToSize(kcal, numberFont, phone::Size(100, 19)).ceiled().width);
    calorieLabel_ = ZRRunResultParts::label(phone::Rect(unit->frame().x() - 5 - kcalWidth, 0, kcalWidth, 40), kcal,
                                            numberFont, phone::Color::white());
    strip->addSubview(calorieLabel_);
    strip->addSubview(
        ZRRunResultParts::icon(phone::Rect(calorieLabel_->frame().x() - 23, 10, 16, 18), "run_result_calories"));
    panel->addSubview(strip);

    const std::string km = distanceText(r);
    const phone::Font kmFont = FontHelper::customFontOfSize(45);
    const phone::Size kmSize = StringHelper::textSizeWithFont(km, kmFont).ceiled();
    distanceLabel_ = ZRRunResultParts::label(phone::Rect(0, 0, kmSize.width, kmSize.height), km, kmFont, ink);
    // In the page's coordinates, as kmView_ is a child of the page and not of the panel; hence the
    // panel's y is added. The extra 40 points of width hold the Km label.
    kmFrameA_ = phone::Rect(32, panel->frame().y() + 54, kmSize.width + 40, kmSize.height);
    // Same size as A, so switching moves the distance without changing its layout.
    kmFrameB_ = phone::Rect(25, 30, kmFrameA_.width(), kmFrameA_.height());
    kmView_ = std::make_shared<phone::View>(kmFrameA_);
    kmView_->addSubview(distanceLabel_);
    kmView_->addSubview(
        ZRRunResultParts::label(phone::Rect(kmSize.width, 23, 40, 18), "Km", phone::Font::boldSystemFont(18), ink));
    addSubview(kmView_);

    const std::string date = dateText(r);
    const double t = StringHelper::textSizeWithFont(date, phone::Font::systemFont(9)).ceiled().width;
    // The 50 points beyond the date are 2 before the kind label, its 40, a gap of 3 and 5 at the
    // end. A date 60 wide gives a badge of 110 with the date from 45 to 105. The badge ends 9
    // points from the panel's right and bottom edges.
    auto badge = std::make_shared<phone::View>(phone::Rect(pw - (t + 50) - 9, ph - 27, t + 50, 18));
    badge->setBackgroundColor(ColorHelper::colorWithHexString("222222", 0.5f));
    ViewHelper::setCornerRadius(*badge, 9);
    kindLabel_ =
        ZRRunResultParts::label(phone::Rect(2, 2, 40, 14), kind, phone::Font::systemFont(8), phone::Color::white());
    kindLabel_->setTextAlignment(phone::TextAlignment::Center);
    kindLabel_->setBackgroundColor(ColorHelper::colorWithHexString(kindColour));
    ViewHelper::setCornerRadius(*kindLabel_, 7);
    badge->addSubview(kindLabel_);
    auto dateLabel = ZRRunResultParts::label(phone::Rect(kindLabel_->frame().maxX() + 3, 0, t, 18), date,
                                             phone::Font::systemFont(9), phone::Color::white());
    dateLabel->setTextAlignment(phone::TextAlignment::Center);
    badge->addSubview(dateLabel);
    panel->addSubview(badge);
}

void ZRRunningResultRunPage::setFrameA() {
    // kmView_ is null until setUpSubViews has run; a switch before that does nothing.
    if (kmView_) kmView_->setFrame(kmFrameA_);
}

void ZRRunningResultRunPage::setFrameB() {
    if (kmView_) kmView_->setFrame(kmFrameB_);
}
