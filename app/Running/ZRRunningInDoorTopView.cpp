/*
 * Shows that the indoor run is recording by cycling the dots behind a fixed text, and passes taps
 * on the settings button to settingClickBlock. start() creates a display link whose callback
 * advances count_, and count_ alone picks the dots. A non-null displayLink_ is what marks the bar
 * as running.
 */
#include "app/Running/ZRRunningInDoorTopView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Running/ZRRunScreenParts.h"

ZRRunningInDoorTopView::ZRRunningInDoorTopView(const phone::Rect& frame) : phone::View(frame) { setUpSubviews(); }

ZRRunningInDoorTopView::~ZRRunningInDoorTopView() {
    // The link's callback uses a raw this, so it must end before the view does.
    if (displayLink_) displayLink_->invalidate();
}

void ZRRunningInDoorTopView::setUpSubviews() {
    setBackgroundColor(phone::Color::clear());
    settingBtn_ = ZRRunScreenParts::addSettingButton(*this, [this](phone::Button& b) { settingBtnClick(b); });

    const phone::Font font = phone::Font::systemFont(13);
    // Measured with all three dots, so the capsule keeps its size while they step. A text height
    // of 16 gives ch = 28 and a radius of 14.
    const phone::Size longest = StringHelper::textSizeWithFont(std::string(kText) + "...", font);
    const double ch = longest.height + 12;
    capsule_ = std::make_shared<phone::View>(
        phone::Rect{15, settingBtn_->frame().midY() - ch / 2, longest.width + 30, ch});
    capsule_->layer()->setCornerRadius(ch / 2);
    capsule_->setBackgroundColor(ColorHelper::colorWithHexString("ffffff", 0.4f));
    addSubview(capsule_);
    desLabel_ = std::make_shared<phone::Label>(phone::Rect{15, 6, longest.width, longest.height});
    desLabel_->setFont(font);
    desLabel_->setTextColor(ColorHelper::colorWithHexString("222222", 0.8f));
    desLabel_->setText(kText);
    capsule_->addSubview(desLabel_);
}

void ZRRunningInDoorTopView::start() {
    if (displayLink_) return;
    displayLink_ = phone::DisplayLink::create([this](phone::DisplayLink&) { changeStateDes(); });
    displayLink_->setFrameInterval(kFramesPerStep);
    capsule_->setHidden(false);
}

void ZRRunningInDoorTopView::stop() {
    count_ = 0;
    if (displayLink_) displayLink_->invalidate();
    displayLink_.reset();
    capsule_->setHidden(true);
}

void ZRRunningInDoorTopView::changeStateDes() {
    ++count_;
    static const char* const dots[] = {"", ".", "..", "..."};
    // After a start the counts 1, 2, 3, 4 give one, two, three and no dots.
    desLabel_->setText(std::string(kText) + dots[count_ % 4]);
}

void ZRRunningInDoorTopView::settingBtnClick(phone::Button& sender) {
    if (settingClickBlock) settingClickBlock(sender);
}
