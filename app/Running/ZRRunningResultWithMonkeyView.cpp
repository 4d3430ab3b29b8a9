/*
 * Lays out a column of run figures from the top down, each row placed from the bottom of the
 * previous one, over a backdrop and a mascot anchored to the page bottom. Three local helpers
 * share the work: one makes a value label, one puts a unit on it, and one joins the two into a
 * row. The figures are read once during construction; only the backdrop image changes later.
 */
#include "app/Running/ZRRunningResultWithMonkeyView.h"

#include <cstdio>

#include "app/Category/ColorHelper.h"
#include "app/Category/FontHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Running/ZRRunningResultRunPage.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Screen.h"

ZRRunningResultWithMonkeyView::ZRRunningResultWithMonkeyView(const phone::Rect& frame, std::shared_ptr<ZRRunningResult> result)
    : phone::View(frame), runningResult_(std::move(result)) {
    setUpSubViews();
}

void ZRRunningResultWithMonkeyView::setUpSubViews() {
    const double sw = phone::Screen::main().bounds().width();
    const bool small = sw / 375 < 1;
    const double w = bounds().width(), h = bounds().height();
    // Stands in for a missing run, so the rows are still built, from default values.
    const ZRRunningResult empty;
    const ZRRunningResult& r = runningResult_ ? *runningResult_ : empty;
    const phone::Color ink = ColorHelper::colorWithHexString("222222", 0.8f);
    const phone::Color ground = ColorHelper::colorWithHexString("eeefe9");
    // Width kept free at the right end of each row for its unit; row and unit must use the same
    // value.
    const double g = small ? 25 : 40;

    setBackgroundColor(ground);
    backdrop_ = std::make_shared<phone::ImageView>(phone::Rect(38, 60, w - 76, h - 75));
    insertSubviewAtIndex(backdrop_, 0);
    auto mascotImage = phone::imageNamed("running_result_monkey");
    phone::Size ms = mascotImage ? mascotImage->size() : phone::Size();
    // Scales both sides by the same factor to keep the proportions: at 320 points wide, a 150 by
    // 225 image becomes 128 by 192.
    if (small) ms = phone::Size(ms.width * sw / 375, ms.height * sw / 375);
    auto mascot = std::make_shared<phone::ImageView>(phone::Rect(15, h - 15 - ms.height, ms.width, ms.height));
    mascot->setImage(mascotImage);
    mascot_ = mascot;
    addSubview(mascot);

    dateLabel_ = std::make_shared<phone::Label>(phone::Rect(0, 22, sw, 17));
    dateLabel_->setFont(phone::Font::systemFont(17));
    dateLabel_->setTextAlignment(phone::TextAlignment::Center);
    dateLabel_->setText(ZRRunningResultRunPage::dateText(r));
    dateLabel_->setHidden(true);
    addSubview(dateLabel_);

    auto value = [&](const phone::Rect& frame, const std::string& text, const phone::Font& font) {
        auto l = std::make_shared<phone::Label>(frame);
        l->setFont(font);
        l->setText(text);
        l->setTextColor(ink);
        l->setBackgroundColor(ground);
        addSubview(l);
        return l;
    };
    auto unit = [&](const phone::Label& of, const char* text) {
        const phone::Rect f = of.frame();
        // The unit covers the last g points of the value label, just below its middle. A 45-point
        // row at y = 200 with an 80-point text spans x 38 to 158, and its unit starts at (118,
        // 226.5). It has to be added after the label, whose opaque background would otherwise
        // cover it.
        auto l = std::make_shared<phone::Label>(phone::Rect(f.maxX() - g, f.midY() + 4, g, small ? 12 : 18));
        l->setFont(phone::Font::systemFont(small ? 10 : 15));
        l->setTextAlignment(phone::TextAlignment::Center);
        l->setTextColor(ink);
        l->setText(text);
        addSubview(l);
    };

    char km[64];
    // The unit is part of this text, so the distance does not go through row: 5.256 becomes
    // "5.26km".
    std::snprintf(km, sizeof km, "%.2fkm", r.distance);
    const phone::Font kmFont = FontHelper::customFontOfSize(small ? 35 : 45);
    distanceLabel_ = value(phone::Rect(38, 122, StringHelper::textSizeWithFont(km, kmFont).ceiled().width,
                                       small ? sw * 60 / 375 : 60),
                           km, kmFont);
    const phone::Font numberFont = FontHelper::customFontOfSize(small ? 20 : 30);
    const double rowHeight = small ? 30 : 45;
    auto row = [&](double top, const std::string& text, const char* unitText) {
        auto l = value(phone::Rect(38, top, g + StringHelper::textSizeWithFont(text, numberFont).ceiled().width, rowHeight),
                       text, numberFont);
        unit(*l, unitText);
        return l;
    };
    // On a regular screen the distance ends at 182, so the rows start at 192, 308 and 415. The
    // order matters, since each top is read from the row before.
    auto time = row(distanceLabel_->frame().maxY() + 10, ZRRunningResultRunPage::durationText(r), "时间");
    auto pace = row(time->frame().maxY() + (small ? 41 : 71), r.runPace(), "配速");
    row(pace->frame().maxY() + 62, ZRRunningResultRunPage::calorieText(r), "大卡");
}

void ZRRunningResultWithMonkeyView::setPicturesShown(bool shown) {
    // Compares the wanted state with the image actually held, so no separate flag can drift from
    // it.
    if (shown == (backdrop_->image() != nullptr)) return;
    backdrop_->setImage(shown ? phone::imageNamed("running_result_monkey_bg") : nullptr);
}
