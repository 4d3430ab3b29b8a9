/*
 * Shows the stored weight target and leads on to the curve screen or the target-setting screen.
 * Loading builds the whole page once, with empty labels, and refresh then fills them from target_,
 * the one piece of state the methods share. Each appearance reads the target again before
 * refreshing, so a target changed on a pushed screen shows on return. Replacing the target goes
 * through an alert, whose callback pushes the setting screen.
 */
#include "app/stats/ZRTargetWeightViewController2.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/ImageHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRExpandButton.h"
#include "app/Services/ZRWeightService.h"
#include "app/stats/ZRCardStatisticalViewController.h"
#include "app/stats/ZRTargetWeightViewController1.h"
#include "app/Category/ZRTextFormat.h"
#include "app/Records/ZRWeightTarget.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/Screen.h"

namespace {
phone::Color overviewHex(const char* hex, double alpha = 1) { return ColorHelper::colorWithHexString(hex, static_cast<float>(alpha)); }
std::shared_ptr<phone::Label> overviewLabel(const phone::Rect& frame, const phone::Font& font, const phone::Color& color,
                                            phone::TextAlignment alignment) {
    auto l = std::make_shared<phone::Label>(frame);
    l->setFont(font);
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    return l;
}
}  // namespace

// The days are counted from beginTime to endTime, so today's date plays no part. A count of 30
// gives "30天后"; zero or a negative count gives the expired text. The cast to long matches the %ld
// in the format.
std::string ZRTargetWeightViewController2::lengthText(const ZRWeightTarget& target) {
    int64_t d = ZRDateHelper::sharedHelper().totalDaysFrom(target.beginTime, target.endTime);
    return d >= 1 ? zrTextFormat("%ld天后", static_cast<long>(d)) : std::string("目标已过期");
}

// The result may be null when no target is stored; refresh handles that case, so callers need no
// check of their own.
void ZRTargetWeightViewController2::initData() { target_ = ZRWeightService::sharedService().currentTarget(); }

void ZRTargetWeightViewController2::viewDidLoad() {
    ZRBaseViewController::viewDidLoad();
    initData();
    const auto s = phone::Screen::main().bounds().size;
    // k scales lengths laid out for a page 375 points wide: a width of 414 gives 1.104. Only some
    // parts scale; the cards and rows keep fixed heights.
    const double w = s.width, h = s.height, k = w / 375;
    view()->setBackgroundColor(overviewHex("f6f6f6"));
    auto bgImage = phone::imageNamed("weight_target_view_bg");
    auto bg = std::make_shared<phone::ImageView>(phone::Rect());
    bg->setImage(bgImage);
    // The frame comes from the image's own size, so without an image the view keeps its empty
    // frame and the page background shows.
    if (bgImage) {
        phone::Size size{bgImage->size().width * k, bgImage->size().height * k};
        bg->setFrame(phone::Rect((w - size.width) / 2, (h - size.height) / 2, size.width, size.height));
    }
    view()->addSubview(bg);

    const double barH = w * 60 / 375;
    auto bar = std::make_shared<phone::View>(phone::Rect(0, 0, w, barH));
    bar->setBackgroundColor(phone::Color::white());
    auto line = std::make_shared<phone::View>(phone::Rect(0, barH - 1, w, 1));
    line->setBackgroundColor(overviewHex("#f2f3f3"));
    bar->addSubview(line);
    auto back = std::make_shared<ZRExpandButton>(phone::Rect(15, (barH - 19) / 2, 23, 19));
    back->setImage(phone::imageNamed("target_weight_back"));
    back->setExpandMargin(10);
    back->setAccessibilityLabel("返回");
    back->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { backBtnClick(); });
    bar->addSubview(back);
    auto title = overviewLabel(phone::Rect((w - 100) / 2, 0, 100, barH), phone::Font::systemFont(18), overviewHex("#222222", 0.8),
                               phone::TextAlignment::Center);
    title->setText("目标");
    bar->addSubview(title);
    view()->addSubview(bar);

    // The badge takes the top 28 points of the 106 and the value label the remaining 78, so the
    // weight is centred below the badge and not in the whole card.
    auto card = std::make_shared<phone::View>(phone::Rect(0, barH + 95, w, 106));
    card->setBackgroundColor(phone::Color::white());
    auto badge = overviewLabel(phone::Rect((w - 160) / 2, 0, 160, 28), phone::Font::boldSystemFont(12), overviewHex("#ffffff"),
                               phone::TextAlignment::Center);
    badge->setBackgroundColor(overviewHex("f8424c"));
    badge->setText("目标体重");
    card->addSubview(badge);
    targetValueLabel_ = overviewLabel(phone::Rect(0, 28, w, 106 - 28), phone::Font::systemFont(30), overviewHex("#222222", 0.8),
                                      phone::TextAlignment::Center);
    card->addSubview(targetValueLabel_);
    view()->addSubview(card);
    auto monkeyImage = phone::imageNamed("target_weight_monkey");
    auto monkey = std::make_shared<phone::ImageView>(phone::Rect());
    monkey->setImage(monkeyImage);
    // The image keeps its natural size. Its top is 30 points below the bar and the card starts at
    // 95, so an image taller than 65 points overlaps the card, which is why it must be added after
    // it.
    if (monkeyImage)
        monkey->setFrame(phone::Rect((w - monkeyImage->size().width) / 2, barH + 30, monkeyImage->size().width, monkeyImage->size().height));
    view()->addSubview(monkey);  // in front of the card

    // 121 is two rows of 60 plus the one-point separator, so the second row starts at 61.
    auto dates = std::make_shared<phone::View>(phone::Rect(0, card->frame().maxY() + 30, w, 121));
    dates->setBackgroundColor(phone::Color::white());
    // Builds the icon and caption both rows share, adds the row to the card and returns it so that
    // the caller can put its own value label in. It captures locals by reference, so it must not
    // outlive this method.
    auto row = [&](double y, const char* caption) {
        auto r = std::make_shared<phone::View>(phone::Rect(0, y, w, 60));
        auto icon = std::make_shared<phone::ImageView>(phone::Rect(20, 20, 20, 20));
        icon->setImage(phone::imageNamed("target_weight_time"));
        r->addSubview(icon);
        auto cap = overviewLabel(phone::Rect(icon->frame().maxX() + 19, 0, 100, 60), phone::Font::systemFont(17), overviewHex("838383"),
                                 phone::TextAlignment::Left);
        cap->setText(caption);
        r->addSubview(cap);
        dates->addSubview(r);
        return r;
    };
    auto startRow = row(0, "开始时间");
    startTimeLabel_ = overviewLabel(phone::Rect(w - 142, 0, 100, 60), phone::Font::systemFont(17), overviewHex("838383"),
                                    phone::TextAlignment::Right);
    startRow->addSubview(startTimeLabel_);
    auto separator = std::make_shared<phone::View>(phone::Rect(0, 60, w, 1));
    separator->setBackgroundColor(overviewHex("#e9e9e9"));
    dates->addSubview(separator);
    auto endRow = row(61, "结束时间");
    // This label is shorter than the one in the start row to leave space for the day count: it
    // spans 11 to 28, and the count 36 to 49, inside the 60-point row.
    endTimeLabel_ = overviewLabel(phone::Rect(w - 142, 11, 100, 17), phone::Font::systemFont(17), overviewHex("838383"),
                                  phone::TextAlignment::Right);
    endRow->addSubview(endTimeLabel_);
    currentDayToStartDaysLabel_ = overviewLabel(phone::Rect(w - 142, endTimeLabel_->frame().maxY() + 8, 100, 13),
                                                phone::Font::systemFont(13), overviewHex("b2b2b2"), phone::TextAlignment::Center);
    endRow->addSubview(currentDayToStartDaysLabel_);
    view()->addSubview(dates);

    // Centres the button in the gap between the date card and the 50-point button at the bottom.
    // On a 375 by 667 screen the dates end at 412, the button is 40 high, and its top is (667 -
    // 412 - 50 - 40) / 2 + 412 = 494.5.
    const double b = dates->frame().maxY(), bh = w * 40 / 375, bw = w * 160 / 375;
    statisticalButton_ = std::make_shared<phone::Button>(phone::Rect((w - bw) / 2, (h - b - 50 - bh) / 2 + b, bw, bh));
    statisticalButton_->setBackgroundColor(phone::Color::clear());
    statisticalButton_->layer()->setBorderWidth(1);
    statisticalButton_->layer()->setBorderColor(overviewHex("222222"));
    statisticalButton_->layer()->setCornerRadius(10);
    // Clips the highlighted background image to the rounded corners; without it the pressed state
    // would show square corners outside the border.
    statisticalButton_->layer()->setMasksToBounds(true);
    statisticalButton_->setTitle(std::string("查看变化曲线"));
    statisticalButton_->setTitleColor(overviewHex("222222", 0.8));
    statisticalButton_->titleLabel()->setFont(phone::Font::systemFont(w * 17 / 375));
    statisticalButton_->setBackgroundImage(ImageHelper::imageWithColor(phone::Color(0, 0, 0, 0.15)), phone::ControlStateHighlighted);
    statisticalButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { statisticalBtnClick(); });
    view()->addSubview(statisticalButton_);
    setTargetButton_ = std::make_shared<phone::Button>(phone::Rect(0, h - 50, w, 50));
    setTargetButton_->setBackgroundColor(overviewHex("ffe000"));
    setTargetButton_->setTitle(std::string("修改目标"));
    setTargetButton_->setTitleColor(overviewHex("222222", 0.8));
    setTargetButton_->titleLabel()->setFont(phone::Font::systemFont(17));
    setTargetButton_->setBackgroundImage(ImageHelper::imageWithColor(phone::Color(0, 0, 0, 0.15)), phone::ControlStateHighlighted);
    setTargetButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { setTarget(); });
    view()->addSubview(setTargetButton_);
    refresh();
}

// The read must come before the refresh, which only copies target_ into the labels.
void ZRTargetWeightViewController2::viewWillAppear(bool animated) {
    ZRBaseViewController::viewWillAppear(animated);
    initData();
    refresh();
}

void ZRTargetWeightViewController2::refresh() {
    // The labels exist only after viewDidLoad has built them. All four are made there before the
    // first refresh, so testing this one covers the others.
    if (!targetValueLabel_) return;
    // Clears every label, so that values of an earlier target don't stay on screen once there is
    // none.
    if (!target_) {
        targetValueLabel_->setText("");
        startTimeLabel_->setText("");
        endTimeLabel_->setText("");
        currentDayToStartDaysLabel_->setText("");
        return;
    }
    auto& helper = ZRDateHelper::sharedHelper();
    targetValueLabel_->setText(zrTextFormat("%0.1fkg", target_->targetValue));
    startTimeLabel_->setText(helper.dayStringWithDate(target_->beginTime));
    endTimeLabel_->setText(helper.dayStringWithDate(target_->endTime));
    currentDayToStartDaysLabel_->setText(lengthText(*target_));
}

void ZRTargetWeightViewController2::backBtnClick() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ZRTargetWeightViewController2::setTarget() {
    // The alert's callback holds the screen weakly, so a waiting alert doesn't keep it alive.
    // shared_from_this needs this controller to be owned by a shared_ptr already.
    std::weak_ptr<phone::ViewController> weak = std::static_pointer_cast<phone::ViewController>(shared_from_this());
    auto alert = std::make_shared<ZRAlertView>(kChangeMessage, "确认", std::string("点错了"), [weak] {
        auto self = weak.lock();
        // The navigation controller is looked up when the callback runs, not when the alert opens,
        // since the screen may have left the stack by then; in that case nothing is pushed.
        auto* nav = self ? self->navigationController() : nullptr;
        if (!nav) return;
        auto vc = std::make_shared<ZRTargetWeightViewController1>();
        vc->fromPage = 0;
        // With this flag a successful save goes back one screen, which lands here, where
        // viewWillAppear loads the new target.
        vc->isSettingVC = true;
        nav->pushViewController(vc, true);
    });
    alert->present();
}

void ZRTargetWeightViewController2::statisticalBtnClick() {
    auto* nav = navigationController();
    if (!nav) return;
    auto vc = std::make_shared<ZRCardStatisticalViewController>();
    // Set before the push, so the choice is in place when the curve screen comes up.
    vc->setDefaultSelectStatisticalType(3);
    nav->pushViewController(vc, true);
}
