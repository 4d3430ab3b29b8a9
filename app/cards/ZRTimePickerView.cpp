/*
 * Builds a bottom sheet whose wheel is fed from one list of strings, hours_, filled with either
 * hours or units. Control runs from construction, through a list setter and then setTimeStr, to
 * didMoveToSuperview, which slides the sheet in. The wheel reports turns through didSelectRow, and
 * the done button hands the result to the delegate. All three ways out end in translateOutView,
 * where leaving_ lets the exit happen once and the end of the slide removes the view.
 */
#include "app/cards/ZRTimePickerView.h"

#include <cstdio>
#include <cstdlib>

#include "phone/ui/Animation.h"
#include "phone/ui/Button.h"
#include "phone/ui/Label.h"
#include "phone/ui/Screen.h"
#include "phone/ui/TapGestureRecognizer.h"

ZRTimePickerView::ZRTimePickerView() : phone::View(phone::Screen::main().bounds()) { setupUI(); }

void ZRTimePickerView::setupUI() {
    setBackgroundColor(phone::Color::clear());
    const double W = bounds().width(), H = bounds().height();
    dim_ = std::make_shared<phone::View>(bounds());
    dim_->setBackgroundColor(phone::Color(0, 0, 0, 0.3));
    addSubview(dim_);
    // The sheet starts just below the bottom edge, at y = H, so that translateInView can lift it
    // by its own height to H - 260.
    contentView_ = std::make_shared<phone::View>(phone::Rect(0, H, W, kSheetHeight));
    contentView_->setBackgroundColor(phone::Color::white());
    addSubview(contentView_);
    auto bar = std::make_shared<phone::View>(phone::Rect(0, 0, W, 50));
    bar->setBackgroundColor(phone::Color::fromRGB255(243, 213, 11));
    contentView_->addSubview(bar);
    auto button = [&](const std::string& title, double x) {
        auto b = std::make_shared<phone::Button>(phone::Rect(x, 7.5, 60, 35));
        b->setTitle(title);
        b->titleLabel()->setFont(phone::Font::systemFont(15));
        b->setTitleColor(phone::Color::fromRGB255(34, 34, 34, 0.8));
        bar->addSubview(b);
        return b;
    };
    cancelButton_ = button("取消", 10);
    sueButton_ = button("完成", W - 70);
    cancelButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { hiddenPickerViewUnSelect(); });
    sueButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { hiddenPickerViewIsSelect(); });
    pickerView_ = std::make_shared<phone::PickerView>(phone::Rect(0, 50, W, kSheetHeight - 50));
    pickerView_->setDataSource(this);
    pickerView_->setDelegate(this);
    contentView_->addSubview(pickerView_);
}

ZRTimePickerView::~ZRTimePickerView() = default;

void ZRTimePickerView::didMoveToSuperview() {
    // This also runs on removal, when there is no superview. The shown_ flag keeps a second
    // insertion from adding another recognizer and lifting the sheet a further 260 points.
    if (!superview() || shown_) return;
    shown_ = true;
    // The dimmed area's tap and the slide wait for the view to be shown (and owned).
    std::weak_ptr<phone::View> weak = shared_from_this();
    phone::addGestureRecognizer(*dim_, std::make_shared<phone::TapGestureRecognizer>([weak](phone::GestureRecognizer&) {
        if (auto self = std::static_pointer_cast<ZRTimePickerView>(weak.lock())) self->tapHandelnAction();
    }));
    translateInView();
}

void ZRTimePickerView::translateInView() {
    auto sheet = contentView_;
    phone::animateWithDuration(kSlideSeconds, [sheet] {
        phone::Rect f = sheet->frame();
        f.origin.y -= kSheetHeight;
        sheet->setFrame(f);
    });
}

void ZRTimePickerView::setUpTimeArr() {
    hours_.clear();
    char buf[16];
    for (int h = 0; h < 24; ++h) {
        // Single digits get a leading zero, so 9 gives "09:00". Row and hour are the same number,
        // which setTimeStr relies on.
        std::snprintf(buf, sizeof buf, h < 10 ? "0%d:00" : "%d:00", h);
        hours_.push_back(buf);
    }
    pickerView_->reloadAllComponents();
}

void ZRTimePickerView::setUpMotorUnitArr() {
    hours_ = {"分钟", "个", "米", "次"};
    pickerView_->reloadAllComponents();
}

// Call this after a list setter: while hours_ is empty no row passes the range check and the wheel
// stays put. "21:30" has no unit row, so the part before ":" gives row 21.
void ZRTimePickerView::setTimeStr(const std::string& text) {
    timeStr_ = text;
    if (text.empty()) return;
    static const char* units[] = {"分钟", "个", "米", "次"};
    int row = -1;
    // The row found here is used directly on hours_, so this order must match the one in
    // setUpMotorUnitArr.
    for (int i = 0; i < 4; ++i)
        if (text == units[i]) row = i;
    if (row < 0) row = std::atoi(text.substr(0, text.find(':')).c_str());
    if (row >= 0 && row < int(hours_.size())) pickerView_->selectRow(row, 0, false);
}

int ZRTimePickerView::numberOfRowsInComponent(phone::PickerView&, int) { return int(hours_.size()); }

std::optional<std::string> ZRTimePickerView::titleForRow(phone::PickerView&, int row, int) {
    if (row < 0 || row >= int(hours_.size())) return std::nullopt;
    return hours_[size_t(row)];
}

std::optional<double> ZRTimePickerView::widthForComponent(phone::PickerView&, int) { return 100; }

void ZRTimePickerView::didSelectRow(phone::PickerView&, int row, int) {
    // hour_ stays unset until the wheel reports a turn; that is how the done action tells a choice
    // from an untouched preset.
    if (row >= 0 && row < int(hours_.size())) hour_ = hours_[size_t(row)];
}

void ZRTimePickerView::hiddenPickerViewIsSelect() {
    // A second tap during the slide must not answer the delegate again.
    if (leaving_) return;
    // An untouched wheel answers the preset text as it was given: "21:30" comes back as "21:30",
    // although the wheel stands at "21:00". Without a preset the answer is empty.
    if (delegate) delegate->selectedPickerTimeWithTimeStr(hour_.value_or(timeStr_));
    translateOutView();
}

void ZRTimePickerView::hiddenPickerViewUnSelect() { translateOutView(); }

void ZRTimePickerView::tapHandelnAction() { translateOutView(); }

void ZRTimePickerView::translateOutView() {
    if (leaving_) return;
    leaving_ = true;
    // The closures hold a strong reference, so the view outlives the slide even if its other
    // owners let go.
    auto self = std::static_pointer_cast<ZRTimePickerView>(shared_from_this());
    phone::animateWithDuration(
        kSlideSeconds,
        [self] {
            phone::Rect f = self->contentView_->frame();
            f.origin.y += kSheetHeight;
            self->contentView_->setFrame(f);
        },
        [self](bool finished) { self->animationDidStop(finished); });
}

void ZRTimePickerView::animationDidStop(bool) { removeFromSuperview(); }
