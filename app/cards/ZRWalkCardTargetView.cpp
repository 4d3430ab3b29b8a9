/*
 * Shows a wheel of daily step targets and hands the chosen one to the walk service. The rows are
 * number strings that serve both as wheel titles and as data, and targetValue turns the selected
 * one back into a number. The constructor presets the wheel from the service, show and hide run
 * the fade, and done reports and stores the choice before hiding. A flag shared by all instances
 * tells the service whether the picker is open, so show and hide must stay paired.
 */
#include "app/cards/ZRWalkCardTargetView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/ImageHelper.h"
#include "app/Services/ZRWalkService.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Button.h"
#include "phone/ui/Label.h"
#include "phone/ui/Screen.h"
#include "phone/ui/Window.h"

namespace {

// Kept outside the class instances because the service's callback asks without holding a view.
bool walkTargetViewShowing = false;

}  // namespace

bool ZRWalkCardTargetView::onScreen() { return walkTargetViewShowing; }

std::vector<std::string> ZRWalkCardTargetView::targetRows() {
    std::vector<std::string> rows;
    // Both ends are included, which gives 26 rows. Row r stands for 5000 + 1000 * r, so 8000 is
    // row 3.
    for (int v = 5000; v <= 30000; v += 1000) rows.push_back(std::to_string(v));
    return rows;
}

int ZRWalkCardTargetView::rowForTarget(int64_t target) {
    const auto rows = targetRows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] == std::to_string(target)) return int(i);
    // A target that is not in the list, such as 7500 or 0, falls back to the first row, 5000.
    // Saving without turning the wheel then stores 5000.
    return 0;
}

ZRWalkCardTargetView::ZRWalkCardTargetView() : phone::Control(phone::Screen::main().bounds()), dataSource_(targetRows()) {
    setBackgroundColor(phone::Color(0, 0, 0, 0.5));
    const phone::Rect b = bounds();
    const double w = DeviceHelper::iPhone5() ? 280 : 300;
    // A control of its own: taps on the card do not reach the background's close action.
    container_ = std::make_shared<phone::Control>(phone::Rect((b.width() - w) / 2, (b.height() - 347 - 36) / 2, w, 347));
    container_->setBackgroundColor(phone::Color::white());
    addSubview(container_);
    const phone::Color dark = ColorHelper::colorWithHexString("222222", 0.8f);
    auto title = std::make_shared<phone::Label>(phone::Rect(0, 27, w, 22));
    title->setText("每日走路目标");
    title->setFont(phone::Font::boldSystemFont(18));
    title->setTextColor(dark);
    title->setTextAlignment(phone::TextAlignment::Center);
    container_->addSubview(title);
    picker_ = std::make_shared<phone::PickerView>(phone::Rect(0, 54, w, 200));
    picker_->setShowsSelectionIndicator(false);
    picker_->setDataSource(this);
    picker_->setDelegate(this);
    container_->addSubview(picker_);
    // The wheel's middle is at 54 + 100 = 154 and the badge spans 139 to 171, so the unit sits
    // beside the selected row. The radius of 16 is half its side and makes it a circle.
    auto badge = std::make_shared<phone::Label>(phone::Rect(w / 2 + 60, 54 + 100 - 15, 32, 32));
    badge->setText("步");
    badge->setFont(phone::Font::boldSystemFont(18));
    badge->setTextColor(dark);
    badge->setTextAlignment(phone::TextAlignment::Center);
    badge->setBackgroundColor(ColorHelper::colorWithHexString("ffde00"));
    badge->layer()->setCornerRadius(16);
    badge->setClipsToBounds(true);
    container_->addSubview(badge);
    auto tip = std::make_shared<phone::Label>(phone::Rect(0, 54 + 200, w, 20));
    tip->setText("达成目标后，计步卡会自动打卡");
    tip->setFont(phone::Font::systemFont(12));
    tip->setTextColor(ColorHelper::colorWithHexString("787878"));
    tip->setTextAlignment(phone::TextAlignment::Center);
    container_->addSubview(tip);
    auto line = std::make_shared<phone::View>(phone::Rect(0, 347 - 51, w, 1));
    line->setBackgroundColor(ColorHelper::colorWithHexString("dcdcdc"));
    container_->addSubview(line);
    auto save = std::make_shared<phone::Button>(phone::Rect(0, 347 - 50, w, 50));
    save->setTitle(std::string("保存"));
    save->setTitleColor(ColorHelper::colorWithHexString("f5d039"));
    save->titleLabel()->setFont(phone::Font::systemFont(15));
    save->setBackgroundImage(ImageHelper::imageWithColor(ColorHelper::colorWithHexString("dcdcdc")), phone::ControlStateHighlighted);
    save->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { done(); });
    container_->addSubview(save);
    // Done after the data source and delegate are set, so that the wheel has its rows when one is
    // selected.
    picker_->selectRow(rowForTarget(ZRWalkService::sharedService().currentTargetValue()), 0, false);
    // A tap on the background closes without saving; only the save button goes through done.
    addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { hide(); });
}

ZRWalkCardTargetView::~ZRWalkCardTargetView() = default;

int64_t ZRWalkCardTargetView::targetValue() const {
    const int row = picker_->selectedRowInComponent(0);
    // If the wheel reports no valid row the result is 0, a value the list itself cannot give.
    return row >= 0 && size_t(row) < dataSource_.size() ? std::stoll(dataSource_[size_t(row)]) : 0;
}

std::optional<std::string> ZRWalkCardTargetView::titleForRow(phone::PickerView&, int row, int) {
    if (row < 0 || size_t(row) >= dataSource_.size()) return std::nullopt;
    return dataSource_[size_t(row)];
}

// The choice is not stored here, since targetValue reads the wheel's own row when needed.
// Reloading makes the wheel ask for its titles again after each turn.
void ZRWalkCardTargetView::didSelectRow(phone::PickerView& picker, int, int) { picker.reloadAllComponents(); }

void ZRWalkCardTargetView::show() {
    // The walk service asks this flag before it adds today's walking card by itself.
    ZRWalkService::sharedService().setTargetPickerOnScreen([] { return ZRWalkCardTargetView::onScreen(); });
    walkTargetViewShowing = true;
    if (auto* w = phone::Window::keyWindow()) w->addSubview(shared_from_this());
    // The fade starts from the same hidden look, transparent and shrunk, that hide ends with.
    setAlpha(0);
    container_->setTransform(phone::AffineTransform::scale(kHiddenScale, kHiddenScale));
    auto self = std::static_pointer_cast<ZRWalkCardTargetView>(shared_from_this());
    phone::animateWithDuration(kAnimationSeconds, [self] {
        self->setAlpha(1);
        self->container_->setTransform(phone::AffineTransform());
    });
}

void ZRWalkCardTargetView::hide() {
    // Taps during the fade must not start a second animation and removal.
    if (hiding_) return;
    hiding_ = true;
    // Cleared when the fade begins, not when it ends, so the service already counts the picker as
    // closed while it is still fading.
    walkTargetViewShowing = false;
    // The closures keep the view alive until it has been removed.
    auto self = std::static_pointer_cast<ZRWalkCardTargetView>(shared_from_this());
    phone::animateWithDuration(
        kAnimationSeconds,
        [self] {
            self->setAlpha(0);
            self->container_->setTransform(phone::AffineTransform::scale(kHiddenScale, kHiddenScale));
        },
        [self](bool) { self->removeFromSuperview(); });
}

void ZRWalkCardTargetView::done() {
    const int64_t target = targetValue();
    // The block runs before the service is given the target, so it should use its argument and not
    // ask the service for the value.
    if (finishBlock) finishBlock(target);
    // The flag is still set during this call, because hide clears it afterwards; swapping the two
    // would change what the service sees while it updates the card.
    ZRWalkService::sharedService().updateDailyWalkCardWithTargetValue(target);
    hide();
}
