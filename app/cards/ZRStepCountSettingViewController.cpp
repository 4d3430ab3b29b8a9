/*
 * Shows the stored daily step target on a wheel and hands the chosen row back to the walk service.
 * viewDidLoad builds the controls and fills dataSource_, which the wheel then reads through the
 * data source and delegate methods. Turning the wheel stores nothing here: saveBtnClick asks the
 * wheel for its row and parses that row's text. Saving and going back both end in backBtnClick.
 */
#include "app/cards/ZRStepCountSettingViewController.h"

#include "app/Category/ColorHelper.h"
#include "app/Foundation/ZRExpandButton.h"
#include "app/Services/ZRWalkService.h"
#include "app/cards/ZRWalkCardTargetView.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Label.h"
#include "phone/ui/NavigationController.h"

ZRStepCountSettingViewController::~ZRStepCountSettingViewController() = default;

void ZRStepCountSettingViewController::viewDidLoad() {
    phone::ViewController::viewDidLoad();
    const phone::Rect b = view()->bounds();
    view()->setBackgroundColor(phone::Color::white());
    backBtn_ = std::make_shared<ZRExpandButton>(phone::Rect(15, 25, 37, 30));
    backBtn_->setImage(phone::imageNamed("fans_return"));
    backBtn_->setExpandMargin(20);
    backBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { backBtnClick(); });
    view()->addSubview(backBtn_);
    auto title = std::make_shared<phone::Label>(phone::Rect(0, 25, b.width(), 30));
    title->setText("每日走路目标");
    title->setFont(phone::Font::boldSystemFont(18));
    title->setTextColor(ColorHelper::colorWithHexString("222222", 0.8f));
    title->setTextAlignment(phone::TextAlignment::Center);
    view()->addSubview(title);
    // Filled before the wheel gets its data source, so that the row count and the titles are there
    // when it asks.
    dataSource_ = ZRWalkCardTargetView::targetRows();
    pickerView_ = std::make_shared<phone::PickerView>(phone::Rect(0, 140, b.width(), 220));
    pickerView_->setDataSource(this);
    pickerView_->setDelegate(this);
    view()->addSubview(pickerView_);
    // Its left edge 60 points right of the middle, its centre on the wheel's centre line.
    unitLabel_ = std::make_shared<phone::Label>(phone::Rect(b.width() / 2 + 60, 140 + 110 - 16, 32, 32));
    unitLabel_->setText("步");
    unitLabel_->setFont(phone::Font::boldSystemFont(18));
    unitLabel_->setTextAlignment(phone::TextAlignment::Center);
    unitLabel_->setBackgroundColor(ColorHelper::colorWithHexString("ffde00"));
    // Half of the 32-point side, which makes the label a disc; the clipping cuts its background to
    // that shape.
    unitLabel_->layer()->setCornerRadius(16);
    unitLabel_->setClipsToBounds(true);
    view()->addSubview(unitLabel_);
    auto save = std::make_shared<phone::Button>(phone::Rect(0, b.height() - 50, b.width(), 50));
    save->setTitle(std::string("保存"));
    save->setTitleColor(ColorHelper::colorWithHexString("222222", 0.8f));
    save->setBackgroundColor(phone::Color::fromRGB255(243, 213, 11));
    save->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { saveBtnClick(); });
    view()->addSubview(save);
    // Needs the rows and the data source in place. It is not animated, so the screen opens with
    // the current target already chosen.
    pickerView_->selectRow(ZRWalkCardTargetView::rowForTarget(ZRWalkService::sharedService().currentTargetValue()), 0, false);
}

// The lines are recognised by a height of exactly 0.5. Hiding them is a side effect of the wheel
// asking for its component count, so it is repeated at each such call.
int ZRStepCountSettingViewController::numberOfComponentsInPickerView(phone::PickerView& picker) {
    // The wheel's selection lines stay hidden.
    for (auto& v : picker.subviews())
        if (v->frame().height() == 0.5) v->setHidden(true);
    return 1;
}

std::optional<std::string> ZRStepCountSettingViewController::titleForRow(phone::PickerView&, int row, int) {
    if (row < 0 || size_t(row) >= dataSource_.size()) return std::nullopt;
    return dataSource_[size_t(row)];
}

// Only redraws the wheel; the choice itself is read later, in saveBtnClick.
void ZRStepCountSettingViewController::didSelectRow(phone::PickerView& picker, int, int) { picker.reloadAllComponents(); }

void ZRStepCountSettingViewController::backBtnClick() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// A row reading "8000" is passed on as the number 8000, so the row texts must start with digits:
// std::stoll throws on other text. With a row outside dataSource_ nothing is updated, but the
// screen still closes.
void ZRStepCountSettingViewController::saveBtnClick() {
    const int row = pickerView_->selectedRowInComponent(0);
    if (row >= 0 && size_t(row) < dataSource_.size())
        ZRWalkService::sharedService().updateDailyWalkCardWithTargetValue(std::stoll(dataSource_[size_t(row)]));
    backBtnClick();
}
