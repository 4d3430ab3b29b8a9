/*
 * Builds the settings card from top to bottom, each part placed by the frame of the one above it,
 * and routes its input. Toggle buttons go to the change methods, which write to the shared
 * ZRRunConfigService. Row taps arrive in touchesEnded, which opens a picker and hands it the
 * host's block. The frames depend on the running type and the small-screen flag, so both are set
 * before setUpSubviews runs. pop and dismiss animate the card alone, while the sheet itself is
 * added to and removed from its superview.
 */
#include "app/Running/ZRRunConfigView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/FontHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Running/ZRRunAudioConfigView.h"
#include "app/Running/ZRRunConfigSelectView.h"
#include "app/Services/ZRRunConfigService.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Application.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Screen.h"
#include "phone/ui/Window.h"

ZRRunConfigView::ZRRunConfigView(const phone::Rect& frame, unsigned long runningType)
    : phone::View(frame), runningType_(runningType), small_(DeviceHelper::iPhone5()) {
    setBackgroundColor(phone::Color::clear());
    setUpSubviews();
}

// The value passed as on goes straight into the selected state, the reverse of the convention. It
// holds just during construction, until the change calls at the end of setUpSubviews flip it.
std::shared_ptr<phone::Button> ZRRunConfigView::makeToggle(const phone::Rect& frame, bool on, const char* onImage,
                                                           const char* offImage, const char* title) {
    auto b = std::make_shared<phone::Button>(frame);
    b->setSelected(on);
    b->setImage(phone::imageNamed(onImage), phone::ControlStateNormal);
    b->setImage(phone::imageNamed(offImage), phone::ControlStateSelected);
    b->setAccessibilityLabel(title);
    contentView_->addSubview(b);
    return b;
}

std::shared_ptr<phone::Label> ZRRunConfigView::makeCaption(const phone::Button& button, const char* text) {
    auto l = std::make_shared<phone::Label>();
    l->setText(text);
    l->setFont(FontHelper::customFontOfSize(12));
    l->setTextColor(ColorHelper::colorWithHexString("9fa3aa"));
    // The caption is centred under its button, 8 below it. For a button at x 45 and 55 wide the
    // middle is 72.5, so a text 48 wide starts at 48.5.
    const phone::Size s = countLabelSize(*l);
    const phone::Rect f = button.frame();
    l->setFrame({f.midX() - s.width / 2, f.maxY() + 8, s.width, s.height});
    contentView_->addSubview(l);
    return l;
}

// Builds one row, adds it to the card and returns it, handing its parts back through the reference
// parameters. The parts take no touches, so a tap on the icon or title counts as a tap on the row,
// which touchesEnded recognises by comparing pointers.
std::shared_ptr<phone::View> ZRRunConfigView::makeRow(double y, const char* icon, const char* title,
                                                      std::shared_ptr<phone::ImageView>& iconView,
                                                      std::shared_ptr<phone::Label>& label,
                                                      std::shared_ptr<phone::ImageView>& arrow,
                                                      std::shared_ptr<phone::View>& line) {
    const double w = contentView_->bounds().width();
    auto row = std::make_shared<phone::View>(phone::Rect{0, y, w, kRowHeight});
    row->setBackgroundColor(phone::Color::white());
    row->setAccessibilityLabel(title);
    iconView = std::make_shared<phone::ImageView>(phone::imageNamed(icon));
    iconView->setUserInteractionEnabled(false);
    const double iw = iconView->bounds().width();
    // Adding half the width to the margin puts the icon's left edge at 20 on small screens and at
    // 30 on others, whatever the picture's width.
    iconView->setCenter({(small_ ? 20 : 30) + iw / 2, kRowHeight / 2});
    row->addSubview(iconView);
    label = std::make_shared<phone::Label>();
    label->setText(title);
    label->setFont(phone::Font::systemFont(small_ ? 14 : 16));
    label->setTextColor(ColorHelper::rgbColorWithRed(153, 153, 153));
    label->setUserInteractionEnabled(false);
    const phone::Size ls = countLabelSize(*label);
    // The label is as high as the row, and its left edge follows the icon's right edge, so the
    // icon must be placed first.
    label->setFrame({iconView->frame().maxX() + 24, 0, ls.width, kRowHeight});
    row->addSubview(label);
    arrow = std::make_shared<phone::ImageView>(phone::imageNamed("arrow_list"));
    arrow->setUserInteractionEnabled(false);
    arrow->setCenter({w - 25 - arrow->bounds().width() / 2, kRowHeight / 2});
    row->addSubview(arrow);
    // The line fills the last unit of the row, from 49 to 50.
    line = std::make_shared<phone::View>(phone::Rect{0, 49, w, 1});
    line->setBackgroundColor(ColorHelper::rgbColorWithRed(232, 232, 232));
    line->setUserInteractionEnabled(false);
    row->addSubview(line);
    contentView_->addSubview(row);
    return row;
}

void ZRRunConfigView::setUpSubviews() {
    const phone::Rect f = bounds();
    const double sw = phone::Screen::main().bounds().width();
    backgroundView_ = std::make_shared<phone::View>(f);
    backgroundView_->setBackgroundColor(phone::Color(0, 0, 0, 0.5));
    addSubview(backgroundView_);

    // The width scales with the screen: 285 on a screen 375 wide, 243.2 on one 320 wide. The two
    // heights differ by 50, the height of one row, because type 1 has no map row.
    const double w = sw * 285 / 375, h = runningType_ == 1 ? 327 : 377;
    contentView_ = std::make_shared<phone::View>(phone::Rect{(f.width() - w) / 2, (f.height() - h) / 2, w, h});
    contentView_->setBackgroundColor(phone::Color::white());
    contentView_->setClipsToBounds(true);
    contentView_->layer()->setCornerRadius(0);
    addSubview(contentView_);

    // The yellow band across the card's top, stretched from its left edge to its right (scaled
    // about its own centre the picture stopped short of the right edge and lost its left part).
    bgView_ = std::make_shared<phone::ImageView>(phone::imageNamed("run_config_bg"));
    // The picture's own height is read before the new frame replaces it. On a screen 320 wide it
    // is scaled by 320 / 375, about 0.85.
    bgView_->setFrame({0, 0, w, bgView_->bounds().height() * sw / 375});
    contentView_->addSubview(bgView_);

    closeButton_ = std::make_shared<phone::Button>(phone::Rect{w - 30, 10, 30, 24});
    closeButton_->setImage(phone::imageNamed("run_config_close"), phone::ControlStateNormal);
    closeButton_->setImage(phone::imageNamed("run_config_close"), phone::ControlStateSelected);
    closeButton_->setAccessibilityLabel("关闭");
    closeButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { dismiss(); });
    contentView_->addSubview(closeButton_);

    auto& config = ZRRunConfigService::sharedService();
    // The right column is measured from the card's right edge: with w = 285 on a larger screen,
    // 285 - 55 - 52 = 178.
    const double left = small_ ? 35 : 45, right = w - 55 - (small_ ? 42 : 52);
    voiceButton_ = makeToggle({left, 35, 55, 55}, config.voice(), "run_config_voice_select", "run_config_voice", "语音播报");
    voiceLabel_ = makeCaption(*voiceButton_, "语音播报");
    suspendButton_ = makeToggle({right, 35, 55, 55}, config.suspend(), "run_config_clock_select", "run_config_clock", "自动暂停");
    suspendLabel_ = makeCaption(*suspendButton_, "自动暂停");
    // The second pair starts 13 below the caption of the first, so its position depends on the
    // measured text height.
    const double second = suspendLabel_->frame().maxY() + 13;
    lockButton_ = makeToggle({left, second, 55, 55}, config.lock(), "run_config_lock_select", "run_config_lock", "自动锁屏");
    lockLabel_ = makeCaption(*lockButton_, "自动锁屏");
    screenButton_ = makeToggle({right, second, 55, 55}, config.screen(), "run_config_ligth_select", "run_config_light", "屏幕常亮");
    screenLabel_ = makeCaption(*screenButton_, "屏幕常亮");
    voiceButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { changeVoice(*voiceButton_); });
    suspendButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { changeSuspend(*suspendButton_); });
    lockButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { changeLock(*lockButton_); });
    screenButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { changeScreen(*screenButton_); });

    double y = screenLabel_->frame().maxY() + 26;
    // For other types mapSetView_ stays null and the following rows move up, as y is advanced just
    // inside this branch.
    if (runningType_ == 0) {
        mapSetView_ = makeRow(y, "setting_icon_map", "地图显示", mapSetIcon_, mapSetLabel_, mapSetImage_, mapLineView_);
        y = mapSetView_->frame().maxY() + 1;
    }
    voiceSetView_ = makeRow(y, "setting_icon_voice", "语音播报频率", voiceSetIcon_, voiceSetLabel_, voiceSetImage_, voiceLineView_);
    voiceTypeView_ = makeRow(voiceSetView_->frame().maxY() + 1, "setting_icon_sound", "声音来源", voiceTypeIcon_,
                             voiceTypeLabel_, voiceTypeImage_, voiceTypeLineView_);
    voiceTypeDesLabel_ = std::make_shared<phone::Label>();
    voiceTypeDesLabel_->setFont(phone::Font::systemFont(small_ ? 14 : 16));
    voiceTypeDesLabel_->setTextColor(ColorHelper::rgbColorWithRed(153, 153, 153));
    voiceTypeDesLabel_->setUserInteractionEnabled(false);
    voiceTypeView_->addSubview(voiceTypeDesLabel_);
    // Has to follow makeRow, because the name is placed relative to the arrow that makeRow
    // created.
    refreshVoiceTypeName();

    // Stores the settings as they are and turns each button to the convention (selected = off);
    // the blocks are not set yet, so the host hears nothing.
    changeVoice(*voiceButton_);
    changeSuspend(*suspendButton_);
    changeLock(*lockButton_);
    // This call also sets the idle timer, so building the sheet already applies the stored screen
    // setting.
    changeScreen(*screenButton_);
}

// The name ends 10 to the left of the arrow, so a longer name grows leftwards and the frame is
// computed again after each text change. With no pack the label is empty.
void ZRRunConfigView::refreshVoiceTypeName() {
    const auto pack = ZRRunConfigService::sharedService().voiceConfig();
    voiceTypeDesLabel_->setText(pack ? pack->name : std::string());
    const phone::Size s = countLabelSize(*voiceTypeDesLabel_);
    voiceTypeDesLabel_->setFrame({voiceTypeImage_->frame().x() - 10 - s.width, 0, s.width, kRowHeight});
}

// Uses the label's current text and font, so both must be set before measuring.
phone::Size ZRRunConfigView::countLabelSize(const phone::Label& label) {
    return StringHelper::textSizeWithFont(label.text(), label.font());
}

// The selected state before the flip equals the new setting. If voice is on, the button is
// unselected: a tap reads false, selects the button and stores false. A second tap reads true,
// unselects it and stores true.
void ZRRunConfigView::changeVoice(phone::Button& sender) {
    const bool on = sender.isSelected();
    sender.setSelected(!on);
    ZRRunConfigService::sharedService().setVoice(on);
}

void ZRRunConfigView::changeSuspend(phone::Button& sender) {
    const bool on = sender.isSelected();
    sender.setSelected(!on);
    // The host is told before the value is stored. The check for an empty block matters because
    // setUpSubviews calls this method during construction.
    if (autoPauseSwitchBlock) autoPauseSwitchBlock(on);
    ZRRunConfigService::sharedService().setSuspend(on);
}

void ZRRunConfigView::changeLock(phone::Button& sender) {
    const bool on = sender.isSelected();
    sender.setSelected(!on);
    ZRRunConfigService::sharedService().setLock(on);
}

void ZRRunConfigView::changeScreen(phone::Button& sender) {
    const bool on = sender.isSelected();
    sender.setSelected(!on);
    ZRRunConfigService::sharedService().setScreen(on);
    // The setting takes effect at once: with the screen kept on, the system's idle timer is
    // disabled.
    phone::Application::shared().setIdleTimerDisabled(on);
}

void ZRRunConfigView::pop() {
    phone::Window* window = phone::Window::keyWindow();
    // Without a key window the sheet is not shown and the card is left untouched.
    if (!window) return;
    window->addSubview(shared_from_this());
    // The small, transparent start state is set outside the animation, so that the block below has
    // something to animate from.
    contentView_->setTransform(phone::AffineTransform::scale(0.2, 0.2));
    contentView_->setAlpha(0);
    auto card = contentView_;
    phone::animateWithDuration(kAnimationSeconds, [card] {
        card->setTransform(phone::AffineTransform::identity());
        card->setAlpha(1);
    });
}

void ZRRunConfigView::dismiss() {
    // The strong reference keeps the sheet alive until the animation has ended and it has been
    // removed, even if the host lets go of it earlier.
    auto self = shared_from_this();
    auto card = contentView_;
    phone::animateWithDuration(kAnimationSeconds, [card] {
        card->setTransform(phone::AffineTransform::scale(0.2, 0.2));
        card->setAlpha(0);
    }, [self](bool) { self->removeFromSuperview(); });
}

void ZRRunConfigView::openMapPicker() {
    auto picker = std::make_shared<ZRRunConfigSelectView>(phone::Screen::main().bounds(), "地图显示");
    // The picker reads which setting it offers from the block it is given.
    picker->changeMapTypeBlock = changeMapTypeBlock ? changeMapTypeBlock : [](int64_t) {};
    // The block is set first because filling the list reloads it, and the marked row depends on
    // which block the picker has.
    picker->setDataArray(ZRRunConfigService::sharedService().mapTypeArray());
    picker->pop();
}

void ZRRunConfigView::openVoiceFrequencyPicker() {
    auto picker = std::make_shared<ZRRunConfigSelectView>(phone::Screen::main().bounds(), "语音播报频率");
    // An empty function would leave the picker without a setting: chosenIndex would return -1 and
    // chooseRow would store nothing. The do-nothing lambda lets the choice be stored even when the
    // host gave no block.
    picker->changeVoiceBlock = changeVoiceBlock ? changeVoiceBlock : [](int64_t) {};
    picker->setDataArray(ZRRunConfigService::sharedService().voiceFrequencyArray());
    picker->pop();
}

void ZRRunConfigView::openVoiceTypeChooser() {
    auto chooser = std::make_shared<ZRRunAudioConfigView>();
    // The chooser holds the sheet weakly, so finishing after the sheet has gone does nothing. The
    // cast is valid because the pointer was taken from this very object.
    std::weak_ptr<phone::View> weak = shared_from_this();
    chooser->finishBlock = [weak] {
        if (auto self = weak.lock()) static_cast<ZRRunConfigView&>(*self).refreshVoiceTypeName();
    };
    chooser->show();
}

// The first touch that opens a picker or falls outside the card ends the loop, so one event leads
// to one action at most.
void ZRRunConfigView::touchesEnded(const phone::TouchSet& touches, const phone::Event*) {
    for (const auto& t : touches) {
        auto v = t->view.lock();
        if (!v) continue;
        if (mapSetView_ && v == mapSetView_) return openMapPicker();
        if (v == voiceSetView_) return openVoiceFrequencyPicker();
        if (v == voiceTypeView_) return openVoiceTypeChooser();
        // Climbs the superviews to learn where the touch landed. From the yellow band it reaches
        // the card and nothing happens; from the backdrop it reaches the sheet itself, which
        // closes it.
        phone::View* in = v.get();
        while (in && in != contentView_.get() && in != this) in = in->superview();
        if (in != contentView_.get()) return dismiss();
    }
}
