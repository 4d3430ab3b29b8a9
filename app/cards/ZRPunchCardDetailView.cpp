/*
 * Lets the user type a value for one card on a built-in number pad and then sends the check-in.
 * Each accepted key changes a digit string, from which the labels, the description and the state
 * of the punch button are refreshed. The panel opens by one of two animations, and the first also
 * enlarges the card from its place in the grid. Punching writes the result into the card, slides
 * the pad away and posts the card, after flying it to a free slot if one was given. Once punched,
 * keys and the back button have no effect.
 */
#include "app/cards/ZRPunchCardDetailView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/ZRTextFormat.h"
#include "app/Foundation/ZRExpandButton.h"
#include "app/Services/ZRValueMatchDescriptionService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Foundation/ZRCardNotifications.h"
#include "app/Records/ZRCardResult.h"
#include "app/cards/ZRPunchCardItemView.h"
#include "app/cards/ZRPunchCardKeyboardView.h"
#include "app/cards/ZRPunchCardView.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/RunLoop.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/VisualEffectView.h"

namespace {

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
void punchDetailReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

}  // namespace

ZRPunchCardDetailView::ZRPunchCardDetailView(const phone::Rect& frame) : phone::View(frame) {
    setBackgroundColor(phone::Color::clear());
    const double s = DeviceHelper::adaptScale();
    const double W = frame.size.width, H = frame.size.height;
    // The scaled height is the 80 of the value area plus four key rows of 63.
    keyboardHeight_ = 332 * s;
    const double K = keyboardHeight_;

    backButton_ = std::make_shared<ZRExpandButton>(phone::Rect(20 * s, 30 * s, 22, 18));
    backButton_->setExpandMargin(20);
    backButton_->setImage(phone::imageNamed("punch_card_back"));
    backButton_->setAlpha(0);
    backButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { back(); });
    addSubview(backButton_);

    // Starts just below the bottom edge; the opening animations raise it by its own height.
    keyboard_ = std::make_shared<ZRPunchCardKeyboardView>(phone::Rect(0, H, W, K));
    keyboard_->setBackgroundColor(phone::Color::white());
    addSubview(keyboard_);

    auto line = std::make_shared<phone::View>(phone::Rect(0, 80 * s, W, 1));
    line->setBackgroundColor(ColorHelper::colorWithHexString("dee0e2"));
    keyboard_->addSubview(line);

    // One pressed look for every key: the mascot centred on a key-sized view.
    const double keyW = W / 3, keyH = 63 * s;
    auto pressedView = std::make_shared<phone::View>(phone::Rect(0, 0, keyW, keyH));
    pressedView->setBackgroundColor(phone::Color::white());
    auto monkey = std::make_shared<phone::ImageView>(phone::imageNamed("punch_card_monkey"));
    monkey->setCenter(phone::Point(keyW / 2, keyH / 2));
    pressedView->addSubview(monkey);
    // Rendered once to an image, so all keys share it instead of each holding its own views.
    const phone::ImagePtr pressed = pressedView->snapshotImage(2.0);

    const char* titles[12] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", nullptr, "0", "del"};
    for (int i = 0; i < 12; ++i) {
        // The empty entry leaves the bottom left cell free, and the index still counts it: "0" has
        // index 10 and lands in column 1 of the last row.
        if (!titles[i]) continue;
        auto key = std::make_shared<phone::Button>(phone::Rect(keyW * (i % 3), 80 * s + keyH * (i / 3), keyW, keyH));
        const std::string title = titles[i];
        if (title == "del") {
            key->setImage(phone::imageNamed("punch_card_delete"));
            // The delete key shows an image and has no title, so the tag is what identifies it
            // later.
            key->setTag(kDeleteTag);
            key->setAccessibilityLabel("del");
        } else {
            key->setTitle(title);
            key->titleLabel()->setFont(phone::Font::systemFont(24));
            key->setTitleColor(ColorHelper::colorWithHexString("b2b2b2"));
            key->setTitleColor(ColorHelper::colorWithHexString("606060"), phone::ControlStateHighlighted);
        }
        key->setBackgroundImage(pressed, phone::ControlStateHighlighted);
        key->setAdjustsImageWhenHighlighted(false);
        key->addAction(phone::ControlEventTouchUpInside, [this](phone::Control& c) { buttonClick(static_cast<phone::Button&>(c)); });
        keyboard_->addSubview(key);
        keys_.push_back(key);
    }

    countLabel_ = std::make_shared<phone::Label>();
    countLabel_->setFont(phone::Font::systemFont(34));
    countLabel_->setTextAlignment(phone::TextAlignment::Center);
    countLabel_->setTextColor(ColorHelper::colorWithHexString("ffde00"));
    countLabel_->setText("0");
    keyboard_->addSubview(countLabel_);
    unitLabel_ = std::make_shared<phone::Label>();
    unitLabel_->setFont(phone::Font::systemFont(17));
    unitLabel_->setTextAlignment(phone::TextAlignment::Center);
    unitLabel_->setTextColor(ColorHelper::colorWithHexString("b2b2b2"));
    keyboard_->addSubview(unitLabel_);
    descriptionLabel_ = std::make_shared<phone::Label>(phone::Rect(0, 54 * s, W, 12));
    descriptionLabel_->setFont(phone::Font::systemFont(12));
    descriptionLabel_->setTextAlignment(phone::TextAlignment::Center);
    descriptionLabel_->setTextColor(ColorHelper::colorWithHexString("b2b2b2"));
    keyboard_->addSubview(descriptionLabel_);

    // Added last so that it lies over the keys; half of it stands above the keyboard.
    punchButton_ = std::make_shared<phone::Button>(phone::Rect(W - 84 * s, -32 * s, 64 * s, 64 * s));
    punchButton_->setImage(phone::imageNamed("punch_card_enable"));
    punchButton_->setImage(phone::imageNamed("punch_card_disable"), phone::ControlStateDisabled);
    punchButton_->setEnabled(false);
    punchButton_->setAccessibilityLabel("打卡");
    punchButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { punch(); });
    keyboard_->addSubview(punchButton_);
    keyboard_->punchButton = punchButton_.get();
}

// Finds the delete key by its tag and the others by title; an unknown title gives null.
phone::Button* ZRPunchCardDetailView::key(const std::string& title) const {
    for (const auto& k : keys_)
        if ((title == "del" && k->tag() == kDeleteTag) || k->titleForState(phone::ControlStateNormal) == title) return k.get();
    return nullptr;
}

// Keeps the value a digit string without leading zeros and never empty. "0" is replaced by the
// first digit, "12" with "5" becomes "125", and deleting from "7" gives "0". Deletion is handled
// before the length limits, so it still works on a full value.
std::string ZRPunchCardDetailView::valueAfterKey(const std::string& value, const std::string& unit, const std::string& key) {
    if (key == "del") {
        if (value == "0") return value;
        return value.size() == 1 ? "0" : value.substr(0, value.size() - 1);
    }
    // Minutes stop at four digits and other units at five; a further digit returns the value
    // unchanged.
    if (unit == "分钟" && value.size() > 3) return value;
    if (value.size() > 4) return value;
    return value == "0" ? key : value + key;
}

std::string ZRPunchCardDetailView::descriptionFor(const ZRCalendarCard& card, const std::string& value) {
    if (value == "0") return kPrompt;
    if (card.isCustomCard()) {
        // Single precision, as the value is read for the conversion.
        const float v = std::stof(value);
        // Two decimals, dropped when they are zero: 90 minutes read as 1.50 hours, 120 as 2.
        if (card.unit == "分钟") {
            std::string text = zrTextFormat("相当于%.2f小时", double(v / 60.0f));
            if (text.find(".00") != std::string::npos) text = zrTextFormat("相当于%.0f小时", double(v / 60.0f));
            return text;
        }
        // Metres follow the same pattern with three decimals: 1500 gives 1.500 kilometres, 2000
        // gives 2.
        if (card.unit == "米") {
            std::string text = zrTextFormat("相当于%.3f公里", double(v / 1000.0f));
            if (text.find(".000") != std::string::npos) text = zrTextFormat("相当于%.0f公里", double(v / 1000.0f));
            return text;
        }
        // "个", and the units no conversion fits ("次"): the plain encouragement.
        return "好好运动, 诚实记录";
    }
    auto& values = ZRValueMatchDescriptionService::sharedService();
    const int64_t k = values.calorieWithCardId(card.cardId, std::stoll(value));
    const std::string food = values.calorieMatchDescriptionWithCalorie(k);
    // An empty food text is replaced by the peanut phrase. The replacement below then shortens the
    // wording in either case, so the fallback ends as "≈1颗花生".
    std::string text = "消耗了" + std::to_string(k) + "大卡" + (food.empty() ? std::string("约等于1颗花生") : food);
    punchDetailReplaceAll(text, "约等于", "≈");
    return text;
}

void ZRPunchCardDetailView::buttonClick(phone::Button& key) {
    if (punched_) return;
    const std::string k = key.tag() == kDeleteTag ? "del" : key.titleForState(phone::ControlStateNormal).value_or("");
    if (k.empty()) return;
    // The unit comes from the label, which updateLabel fills from the card, so an opening
    // animation has to run before the minute limit can apply.
    const std::string next = valueAfterKey(value_, unitLabel_->text(), k);
    // A rejected digit, or deleting from "0", leaves the value as it was and needs no new layout.
    if (next == value_) return;
    value_ = next;
    countLabel_->setText(value_);
    updateLabel();
}

// Must follow every change of the value, because the number and unit are centred as one group from
// their measured widths. With 60 and 17 and the gap of 3 on a pad 375 wide, the group starts at
// 147.5 and the unit at 210.5.
void ZRPunchCardDetailView::updateLabel() {
    if (!card) return;
    unitLabel_->setText(card->unit);
    const double s = DeviceHelper::adaptScale();
    const double W = bounds().size.width;
    const phone::Size count = countLabel_->sizeThatFits(phone::Size(W, 50));
    const phone::Size unit = unitLabel_->sizeThatFits(phone::Size(W, 40));
    const double left = (keyboard_->bounds().size.width - (count.width + 3 + unit.width)) / 2;
    countLabel_->setFrame(phone::Rect(left, 8 * s, count.width, count.height));
    unitLabel_->setFrame(phone::Rect(left + count.width + 3, 23 * s, unit.width, unit.height));
    punchButton_->setEnabled(value_ != "0");
    descriptionLabel_->setText(descriptionFor(*card, value_));
}

// Measured from the item's current frame, so it has to be called before the item is enlarged. An
// item of 89 by 120 at scale 1 becomes 178 by 240, centred across the view.
phone::Rect ZRPunchCardDetailView::enlargedFrame() const {
    const double s = DeviceHelper::adaptScale();
    const phone::Rect f = itemView->frame();
    const double w = 2 * s * f.size.width, h = 2 * s * f.size.height;
    const double top = DeviceHelper::iPhone4() || DeviceHelper::iPad() ? 10 : 65;
    return {(bounds().size.width - w) / 2, top, w, h};
}

void ZRPunchCardDetailView::startFadeAnimation() {
    updateLabel();
    if (!itemView) return;
    // Remembered before the item moves, as back() flies the card home to this frame.
    originFrame_ = itemView->frame();
    addSubview(itemView);
    itemView->setAnimatedFrame(enlargedFrame(), kAnimationSeconds);
    // The shared pointer held by the animation keeps the panel alive until it ends.
    auto self = std::static_pointer_cast<ZRPunchCardDetailView>(shared_from_this());
    auto parent = parentView();
    phone::animateWithDuration(kAnimationSeconds, [self, parent] {
        if (parent) parent->setAlpha(0);
        self->backButton_->setAlpha(1);
        phone::Rect f = self->keyboard_->frame();
        f.origin.y = self->bounds().size.height - self->keyboardHeight_;
        self->keyboard_->setFrame(f);
    });
}

// Opens with the card left at the frame it already has. No origin is recorded here, so back() then
// fades the panel without flying the card.
void ZRPunchCardDetailView::startAnimation() {
    updateLabel();
    if (itemView) addSubview(itemView);
    backButton_->setAlpha(1);
    auto self = std::static_pointer_cast<ZRPunchCardDetailView>(shared_from_this());
    auto parent = parentView();
    phone::animateWithDuration(kAnimationSeconds, [self, parent] {
        if (parent) parent->setAlpha(0);
        phone::Rect f = self->keyboard_->frame();
        f.origin.y = self->bounds().size.height - self->keyboardHeight_;
        self->keyboard_->setFrame(f);
    });
}

// Ignored after a punch, so the check-in under way can't be cancelled halfway. The panel leaves
// its superview once the fade has ended.
void ZRPunchCardDetailView::back() {
    if (punched_) return;
    if (itemView && originFrame_ != phone::Rect::zero()) itemView->setAnimatedFrame(originFrame_, kAnimationSeconds);
    auto self = std::static_pointer_cast<ZRPunchCardDetailView>(shared_from_this());
    auto parent = parentView();
    phone::animateWithDuration(
        kAnimationSeconds,
        [self, parent] {
            phone::Rect f = self->keyboard_->frame();
            f.origin.y = self->bounds().size.height;
            self->keyboard_->setFrame(f);
            self->setAlpha(0);
            if (parent) parent->setAlpha(1);
        },
        [self](bool) { self->removeFromSuperview(); });
}

// Writes the typed value into the card and reports whether there was anything to record. A missing
// card or a value of "0" changes nothing, so the user can go on typing.
bool ZRPunchCardDetailView::recordPunch() {
    // One check-in per panel: a second tap while the card flies would post it twice.
    if (punched_ || !card || value_ == "0") return false;
    punched_ = true;
    punchButton_->setEnabled(false);
    auto result = std::make_shared<ZRCardResult>();
    result->resultId = card->resultId;
    result->value = double(std::stoll(value_));
    result->unit = card->unit;
    card->cardResult = result;
    // Custom cards skip the calorie conversion, which is looked up by catalogue card id.
    if (!card->isCustomCard())
        card->calories = ZRValueMatchDescriptionService::sharedService().calorieWithCardId(card->cardId, std::stoll(value_));
    return true;
}

// The first interval is a delay and the second the movement, so the pad rests for
// kAnimationSeconds before sliding away.
void ZRPunchCardDetailView::punch() {
    if (!recordPunch()) return;
    auto self = std::static_pointer_cast<ZRPunchCardDetailView>(shared_from_this());
    phone::animateWithDuration(
        kAnimationSeconds, kAnimationSeconds, phone::AnimationOptionNone,
        [self] {
            // A zero frame means there is no slot to fly to, so the card fades out together with
            // the blur.
            const bool noSlot = self->emptyCardFrame == phone::Rect::zero();
            if (noSlot && self->itemView) self->itemView->setAlpha(0);
            if (auto root = self->rootView()) root->blurView()->setAlpha(0);
            self->backButton_->setAlpha(0);
            phone::Rect f = self->keyboard_->frame();
            // The extra 32 points take along the half of the punch button that stands above the
            // pad.
            f.origin.y = self->bounds().size.height + 32;
            self->keyboard_->setFrame(f);
        },
        [self](bool) { self->finishPunch(); });
}

// Without a slot or an item the card is posted at once and the whole panel removed. Otherwise the
// post waits until the card has reached its slot, and the panel stays 0.2 s longer.
void ZRPunchCardDetailView::finishPunch() {
    auto self = std::static_pointer_cast<ZRPunchCardDetailView>(shared_from_this());
    auto post = [self] { kZRAddCanlendarCardNotification.post(self->card); };
    if (emptyCardFrame == phone::Rect::zero() || !itemView) {
        post();
        if (auto root = rootView()) root->removeFromSuperview();
        return;
    }
    itemView->setAnimatedFrame(emptyCardFrame, kAnimationSeconds);
    phone::RunLoop::main().postAfter(kAnimationSeconds, [self, post] {
        post();
        // Held weakly, as the panel may already be gone when the delay ends.
        std::weak_ptr<ZRPunchCardView> root = self->rootView();
        phone::RunLoop::main().postAfter(0.2, [root] {
            if (auto r = root.lock()) r->removeFromSuperview();
        });
    });
}
