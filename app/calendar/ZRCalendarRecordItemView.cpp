/*
 * Builds the shared body of a record tile, fills it from a record item and turns touches into
 * router events. create picks the subclass, setRecordItem chooses picture, title, bar and labels
 * from the card's type, and layoutSubviews places them. The gestures are attached later, once the
 * tile has a superview. Edit mode is one flag that fades the delete button against the retry
 * button and blocks taps. The retry button exists only after a subclass asks for it, so code here
 * tests it for null.
 */
#include "app/calendar/ZRCalendarRecordItemView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRUploadStatus.h"
#include "app/Records/ZRRunningResult.h"
#include "app/calendar/ZRCalendarRecordCustomItemView.h"
#include "app/calendar/ZRCalendarRecordNormalItemView.h"
#include "app/calendar/ZRCalendarRecordRunItemView.h"
#include "app/calendar/ZRCalendarRecordScheduleItemView.h"
#include "app/calendar/ZRCalendarRecordWalkItemView.h"
#include "app/calendar/ZRCalendarRecordWeightItemView.h"
#include "app/Records/ZRCardSchedule.h"
#include "app/Records/ZRCardTarget.h"
#include "app/Records/ZRWalkResult.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/Animation.h"
#include "phone/ui/BasicAnimation.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/LongPressGestureRecognizer.h"
#include "phone/ui/TapGestureRecognizer.h"

namespace {
constexpr double kItemViewPi = 3.14159265358979323846;
}

std::shared_ptr<ZRCalendarRecordItemView> ZRCalendarRecordItemView::create(const ZRCalendarRecordItemPtr& item) {
    // A null item counts as style 0 and, like any style without a case of its own, gets the normal
    // tile.
    switch (item ? item->style : 0) {
    case ZRCalendarRecordItem::kWalk: return std::make_shared<ZRCalendarRecordWalkItemView>();
    case ZRCalendarRecordItem::kRun: return std::make_shared<ZRCalendarRecordRunItemView>();
    case ZRCalendarRecordItem::kWeight: return std::make_shared<ZRCalendarRecordWeightItemView>();
    case ZRCalendarRecordItem::kCustom: return std::make_shared<ZRCalendarRecordCustomItemView>();
    case ZRCalendarRecordItem::kSchedule: return std::make_shared<ZRCalendarRecordScheduleItemView>();
    default: return std::make_shared<ZRCalendarRecordNormalItemView>();
    }
}

ZRCalendarRecordItemView::ZRCalendarRecordItemView(const phone::Rect& frame) : phone::View(frame) {
    const float s = float(DeviceHelper::adaptScale());
    setBackgroundColor(phone::Color::white());
    cardView_ = std::make_shared<phone::ImageView>();
    cardView_->setUserInteractionEnabled(true);
    addSubview(cardView_);
    progressView_ = std::make_shared<ZRProgressView>();
    addSubview(progressView_);
    titleLabel_ = std::make_shared<phone::Label>();
    titleLabel_->setBackgroundColor(phone::Color::clear());
    titleLabel_->setTextAlignment(phone::TextAlignment::Center);
    titleLabel_->setTextColor(phone::Color::white());
    titleLabel_->setFont(phone::Font::systemFont(s > 1 ? 12 : 11));
    addSubview(titleLabel_);
    resultLabel_ = std::make_shared<phone::Label>();
    resultLabel_->setFont(phone::Font::systemFont(10));
    addSubview(resultLabel_);
    todoLabel_ = std::make_shared<phone::Label>();
    todoLabel_->setFont(phone::Font::systemFont(s > 1 ? 12 : 11));
    todoLabel_->setText("待打");
    todoLabel_->setHidden(true);
    addSubview(todoLabel_);
    deleteButton_ = std::make_shared<ZRExpandButton>(phone::Rect(0, 0, 17, 17));
    deleteButton_->setImage(phone::imageNamed("ic_card_delete"));
    deleteButton_->setExpandMargin(30);
    deleteButton_->setAlpha(0);
    // The tile owns this button, so the action holds a plain this: shared_from_this is not usable
    // during construction, and a stored shared_ptr would make the tile keep itself alive.
    deleteButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { deleteButtonClick(); });
    addSubview(deleteButton_);
}

void ZRCalendarRecordItemView::didMoveToSuperview() {
    // Recognisers need the view's shared_ptr, which exists only after construction.
    if (gesturesAttached_ || !superview()) return;
    gesturesAttached_ = true;
    phone::addGestureRecognizer(*this, std::make_shared<phone::TapGestureRecognizer>(
                                           [this](phone::GestureRecognizer&) { itemClick(); }));
    auto press = std::make_shared<phone::LongPressGestureRecognizer>([this](phone::GestureRecognizer& g) {
        // A long press reports several states as it goes on; reacting to Began alone gives one
        // event for each press.
        if (g.state() == phone::GestureRecognizerState::Began) longPress();
    });
    press->setMinimumPressDuration(0.5);
    phone::addGestureRecognizer(*this, press);
}

ZRCalendarRecordItemView::~ZRCalendarRecordItemView() { phone::NotificationCenter::defaultCenter().removeObserver(this); }

double ZRCalendarRecordItemView::stripHeight() const { return float(DeviceHelper::adaptScale()) <= 1 ? 13 : 16; }

// The picture sits directly on top of the strip. With scale 1, a width of 80 and a height of 100,
// the strip is 13 high and starts at 87, and the 74 by 87 picture lands at x 3, y 0.
void ZRCalendarRecordItemView::layoutSubviews() {
    const float s = float(DeviceHelper::adaptScale());
    const double w = bounds().width(), h = bounds().height(), t = stripHeight();
    cardView_->setFrame(phone::Rect((w - 74 * s) / 2, h - 87 * s - t, 74 * s, 87 * s));
    titleLabel_->setFrame(phone::Rect(0, h - t, w, t));
    // The bar shares the title's frame. It was added before the title, whose background is clear,
    // so it shows behind the text.
    progressView_->setFrame(titleLabel_->frame());
    resultLabel_->setFrame(phone::Rect(5, 6, w - 10, 12));
    todoLabel_->setFrame(phone::Rect(5, 6, w - 10, 12));
    deleteButton_->setFrame(phone::Rect(w - 20, 3, 17, 17));
    // This is nearly the same corner as the delete button's, which is why setIsEditing fades one
    // out while the other fades in.
    if (retryButton_) retryButton_->setFrame(phone::Rect(w - 23, 3, 20, 20));
}

void ZRCalendarRecordItemView::setPicture(const std::string& imageName) {
    const float s = float(DeviceHelper::adaptScale());
    auto image = phone::imageNamed(imageName);
    // The target is twice the 74 by 87 frame used in layoutSubviews, in both directions. An
    // unknown name clears the previous picture instead of leaving it on the tile.
    cardView_->setImage(image ? image->scaledTo(phone::Size(148 * s, 174 * s), image->scale()) : nullptr);
}

// Stores the item first, so taps and deletion use it even when it has no card; in that case the
// views stay as they were. Subclasses call this before adding their own text and colours, which
// therefore win over what is set here.
void ZRCalendarRecordItemView::setRecordItem(const ZRCalendarRecordItemPtr& item) {
    item_ = item;
    const auto& card = item ? item->card : nullptr;
    if (!card) return;
    // A finished run is judged by its own result, which overrides the card's icon and name.
    const bool indoorRun = card->runResult && card->runResult->type == ZRRunningResult::kIndoor;
    setPicture(indoorRun ? "card_detail_indoor_run" : card->icon);
    titleLabel_->setText(indoorRun ? "室内跑步" : card->name == "跑步" ? "户外跑步" : card->name);
    auto& defaults = phone::UserDefaults::standard();
    // Target and schedule cards take indoor or outdoor from this stored setting, where 2 selects
    // the indoor picture and title.
    const bool indoorSetting = defaults.integerForKey("ZR_Runing_Type_key") == 2;
    auto& dates = ZRDateHelper::sharedHelper();
    switch (card->type) {
    case ZRCalendarCard::ZRCalendarCardTypePunch:
        // A check-in counts as complete, so the bar is full. The result and to-do labels occupy
        // the same frame, and each case shows one and hides the other.
        progressView_->setProgress(1);
        todoLabel_->setHidden(true);
        resultLabel_->setHidden(false);
        break;
    case ZRCalendarCard::ZRCalendarCardTypeTarget: {
        todoLabel_->setHidden(false);
        resultLabel_->setHidden(true);
        float progress = 0;
        // The week's count applies only to a card dated today; on other days the bar stays at 0.
        // Three check-ins against a target of five days give 3 / 5 = 0.6, and the casts prevent
        // integer division from cutting that to 0.
        if (card->target &&
            dates.dateIsTheSameDayThan(phone::Date(card->timeIntervalSince1970), phone::Date::now()))
            progress = float(card->punchTimeCurrentWeek) / float(card->target->numberOfWeekDays);
        progressView_->setProgress(progress);
        if (card->name == "跑步") {
            if (indoorSetting) {
                setPicture("card_detail_indoor_run");
                progressView_->setProgressColor(ColorHelper::colorWithHexString("bf5cdb"));
                titleLabel_->setText("室内跑步");
            } else {
                titleLabel_->setText("户外跑步");
            }
        }
        break;
    }
    case ZRCalendarCard::ZRCalendarCardTypeSchedule: {
        if (card->style == 2) {
            titleLabel_->setText(indoorSetting ? "室内跑步" : "户外跑步");
            if (indoorSetting) setPicture("card_detail_indoor_run");
        }
        // A schedule dated now or later, as the date helper compares them, reads "待打"; an earlier
        // one, or a card without a schedule, reads "过期".
        const bool due = card->schedule && dates.dateIsEqualOrAfter(card->schedule->date, phone::Date::now());
        todoLabel_->setText(due ? "待打" : "过期");
        todoLabel_->setHidden(false);
        resultLabel_->setHidden(true);
        progressView_->setProgress(0);
        break;
    }
    default: break;
    }
    setNeedsLayout();
}

// Each button's alpha goes to 1 or 0. When animated, it first jumps to the opposite end, so the
// fade covers the full range whatever the alpha was before. A hidden retry button is left alone,
// since it has nothing to fade.
void ZRCalendarRecordItemView::setIsEditing(bool editing, bool animated) {
    editing_ = editing;
    auto fade = [animated](phone::View& v, double to) {
        if (animated) {
            v.setAlpha(1 - to);
            phone::animateWithDuration(0.2, [&v, to] { v.setAlpha(to); });
        } else {
            v.setAlpha(to);
        }
    };
    fade(*deleteButton_, editing ? 1 : 0);
    if (retryButton_ && !retryButton_->isHidden()) fade(*retryButton_, editing ? 0 : 1);
}

void ZRCalendarRecordItemView::raise(const std::string& name, const phone::UserInfo& info) {
    // Starting at the next responder keeps the tile from receiving its own event. A tile with no
    // next responder drops the event silently.
    if (phone::Responder* next = nextResponder()) next->routerEventWithName(name, info);
}

void ZRCalendarRecordItemView::itemClick() {
    // In edit mode a tap on the tile must not open the card, so it is swallowed here.
    if (editing_) return;
    raise(ZRCalendarRecordEvent::kItemClick, {{"item", item_}});
}

void ZRCalendarRecordItemView::longPress() { raise(ZRCalendarRecordEvent::kItemLongPress); }

// Passes through three gates in order: a run still uploading is refused, a target card is sent to
// target management, and anything else asks for confirmation. Even then nothing is removed here;
// the tile only raises the delete event, and the handler up the chain does the work.
void ZRCalendarRecordItemView::deleteButtonClick() {
    const auto card = item_ ? item_->card : nullptr;
    if (card && card->isRunCard() && card->runResult && card->runResult->uploadStatus == ZRUploadStatus::kUploading) {
        ZRHUD::showWithStatus("跑步结果上传中, 请稍后再删除。");
        return;
    }
    if (card && card->type == ZRCalendarCard::ZRCalendarCardTypeTarget) {
        auto alert = std::make_shared<ZRAlertView>("想要删除卡片？去删掉这个目标吧！", "我知道了", std::string("去目标管理"),
                                                   nullptr, [] {
                                                       phone::NotificationCenter::defaultCenter().post(
                                                           kZRGotoTargetManageViewController);
                                                   });
        alert->present();
        return;
    }
    // This changes only the wording of the question; the delete path is the same for both texts.
    const bool walkToday = card && card->isWalkCard() && card->walkResult &&
                           ZRDateHelper::sharedHelper().dateIsTheSameDayThan(card->walkResult->beginDate, phone::Date::now());
    // The alert can outlive the tile, so it holds a weak reference and does nothing if the tile
    // has gone. The item sent is the one the tile holds at the moment of confirmation.
    std::weak_ptr<phone::View> weak = shared_from_this();
    auto alert = std::make_shared<ZRAlertView>(
        walkToday ? "删掉卡片今天以后都不能记步了哦~" : "表比,你真的要删除这张卡片么?", "删除", std::string("点错了"), [weak] {
            if (auto self = weak.lock()) {
                auto& tile = static_cast<ZRCalendarRecordItemView&>(*self);
                tile.raise(ZRCalendarRecordEvent::kItemDelete, {{"item", tile.item_}});
            }
        });
    alert->present();
}

void ZRCalendarRecordItemView::makeRetryButton() {
    if (retryButton_) return;
    retryButton_ = std::make_shared<ZRExpandButton>(phone::Rect(0, 0, 20, 20));
    retryButton_->setImage(phone::imageNamed("ic_card_refresh"));
    retryButton_->setExpandMargin(30);
    retryButton_->setHidden(true);
    retryButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { refreshButtonClick(); });
    addSubview(retryButton_);
    // layoutSubviews skips the button while it is null, so a new layout pass is needed to give it
    // its place.
    setNeedsLayout();
}

// Uploading and failed results show the button, other states hide it. Only uploading starts the
// spin, and nothing here stops one already running.
void ZRCalendarRecordItemView::showRetryForStatus(int64_t status) {
    makeRetryButton();
    const bool shown = status == ZRUploadStatus::kUploading || status == ZRUploadStatus::kFailed;
    retryButton_->setHidden(!shown);
    if (status == ZRUploadStatus::kUploading) performRefreshAnimation();
}

void ZRCalendarRecordItemView::performRefreshAnimation() {
    if (!retryButton_) return;
    auto rotate = phone::BasicAnimation::create("transform.rotation");
    rotate->fromValue = 0.0;
    // One full turn per second at constant speed ends at the angle where it began, so the endless
    // repeat has no visible jump. It runs until stopRefreshAnimation removes it.
    rotate->toValue = 2 * kItemViewPi;
    rotate->duration = 1;
    rotate->timingFunction = phone::TimingFunction::linear();
    rotate->repeatCount = phone::BasicAnimation::kRepeatForever;
    rotate->removedOnCompletion = false;
    rotate->fillMode = phone::FillMode::Forwards;
    retryButton_->layer()->addAnimation(rotate, "rotate");
}

void ZRCalendarRecordItemView::stopRefreshAnimation() {
    // Clears whatever animations the button's layer carries, not just the one added under
    // "rotate".
    if (retryButton_) retryButton_->layer()->removeAllAnimations();
}
