/*
 * Lays out the reminder settings from top to bottom: a title with a switch, the hour button, the
 * weekday row and a note, each placed from the frame of the one above. Tapping the hour opens a
 * picker over the window, and its answer comes back through selectedPickerTimeWithTimeStr. The
 * hour and the switch state are posted as notifications from here, while the weekday row posts its
 * own.
 */
#include "app/cards/ZRSettingBottomView.h"

#include "app/cards/ZRSegmentView.h"
#include "app/cards/ZRSettingSection.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Label.h"
#include "phone/ui/Screen.h"
#include "phone/ui/Window.h"

ZRSettingBottomView::ZRSettingBottomView(const phone::Rect& frame) : phone::View(frame) {
    const double W = frame.size.width;
    const double screen = phone::Screen::main().bounds().width();
    titleLabel_ = zr_setting_section::setUp(*this, "闹钟提醒时间");
    switchItem_ = std::make_shared<ZRMerSwitch>();
    switchItem_->setCenter(phone::Point(W - 44, titleLabel_->frame().midY()));
    addSubview(switchItem_);
    selectTimeBtn_ = std::make_shared<phone::Button>(phone::Rect((W - 300) / 2, titleLabel_->frame().maxY() + 22, 300, 50));
    selectTimeBtn_->titleLabel()->setFont(phone::Font::systemFont(45));
    selectTimeBtn_->setImage(phone::imageNamed("ic_close_time"));
    selectTimeBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { openTimePicker(); });
    addSubview(selectTimeBtn_);
    segmentView_ = std::make_shared<ZRSegmentView>(phone::Rect(0, selectTimeBtn_->frame().maxY() + 22, W, (screen - 104) / 7));
    segmentView_->setItemNames({"一", "二", "三", "四", "五", "六", "日"});
    addSubview(segmentView_);
    noteLabel_ = zr_setting_section::addNote(*this, phone::Rect(0, segmentView_->frame().maxY() + 22, W, 20),
                                             "打卡后，当天将不再提醒");
    // The delegate is set last because clickChangeSwitchType uses the labels, the hour button and
    // the weekday row, which must all exist by then.
    switchItem_->setDelegate(this);
}

ZRSettingBottomView::~ZRSettingBottomView() {
    // The switch and an open picker can be held elsewhere after this view is gone, so their
    // pointers to it are cleared. picker_ is weak and locks to null once the picker has gone.
    switchItem_->setDelegate(nullptr);
    if (auto p = picker_.lock()) p->delegate = nullptr;
}

void ZRSettingBottomView::setTimeString(const std::string& hour) {
    selectTimeBtn_->setTitle(hour);
    // The picture stands right of the hour: the pair swaps places inside the button.
    const double titleWidth = selectTimeBtn_->titleLabel()->sizeThatFits(phone::Size(300, 50)).width;
    const auto image = selectTimeBtn_->imageForState(phone::ControlStateNormal);
    const double imageWidth = image ? image->size().width : 0;
    // With a picture 20 wide and a title 110 wide, the title moves 20 to the left and the picture
    // 116 to the right, which leaves 6 between them. The insets depend on the title's width, so
    // they are worked out again for each new hour.
    selectTimeBtn_->setTitleEdgeInsets(phone::EdgeInsets(0, -imageWidth, 0, imageWidth));
    selectTimeBtn_->setImageEdgeInsets(phone::EdgeInsets(0, titleWidth + 6, 0, -titleWidth - 6));
}

void ZRSettingBottomView::openTimePicker() {
    auto picker = std::make_shared<ZRTimePickerView>();
    picker->delegate = this;
    picker->setUpTimeArr();
    // The picker starts from the hour on the button, which is the only place this view keeps it.
    picker->setTimeStr(selectTimeBtn_->titleForState(phone::ControlStateNormal).value_or(""));
    selectTimeBtn_->setImage(phone::imageNamed("ic_open_time"));
    picker_ = picker;
    if (auto* w = window()) w->addSubview(picker);
}

void ZRSettingBottomView::selectedPickerTimeWithTimeStr(const std::string& text) {
    // setTimeString posts nothing, so an hour set from code stays silent and only a picked one is
    // announced.
    setTimeString(text);
    selectTimeBtn_->setImage(phone::imageNamed("ic_close_time"));
    phone::NotificationCenter::defaultCenter().post(kTimeStringNotification, text);
}

void ZRSettingBottomView::clickChangeSwitchType(ZRMerSwitch&, bool on) {
    const phone::Color lightGrey = phone::Color::fromRGB255(178, 178, 178);
    const phone::Color paleGrey = phone::Color::fromRGB255(196, 198, 203);
    titleLabel_->setTextColor(on ? phone::Color::fromRGB255(105, 104, 111) : lightGrey);
    selectTimeBtn_->setTitleColor(on ? phone::Color::fromRGB255(34, 34, 34) : paleGrey);
    noteLabel_->setTextColor(on ? lightGrey : paleGrey);
    // Switching off blocks the hour button and the weekday row but clears neither, so the same
    // hour and days are there when it is switched on again.
    selectTimeBtn_->setEnabled(on);
    segmentView_->setGreyed(!on);
    // Observers receive the state as text, "打开" for on and "关闭" for off, and not as a bool.
    phone::NotificationCenter::defaultCenter().post(kIsClockNotification, std::string(on ? "打开" : "关闭"));
}
