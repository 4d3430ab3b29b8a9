/*
 * Turns a day's records into tiles and runs their edit mode, deletion and check-in panel, leaving
 * positions and button rules to subclass hooks. Callers set the date and data source, then reload;
 * tiles report back through routerEventWithName, which handles edit events here and passes clicks
 * up the responder chain. Editing is a repeating scale animation whose completion decides whether
 * to go on, stop or start a pending delete, based on editing_, wiggling_ and deleteItem_. Delayed
 * work that uses this view checks a guard_ token first, because the view may have gone by then.
 */
#include "app/calendar/ZRCalendarRecordBaseView.h"

#include <algorithm>

#include "app/Category/ColorHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Foundation/ZRPopupQueue.h"
#include "app/Foundation/ZRUploadStatus.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Services/ZRAnalysisService.h"
#include "app/cards/ZRPunchCardView.h"
#include "app/Records/ZRCardResult.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Screen.h"
#include "phone/ui/Window.h"

ZRCalendarRecordBaseView::ZRCalendarRecordBaseView(const phone::Rect& frame) : phone::View(frame) { commonInit(); }

// The empty view is added before the scroll view and so lies behind the tiles. The edit mask is
// only prepared here; setIsEditing inserts it where the subclass wants it.
void ZRCalendarRecordBaseView::commonInit() {
    emptyView_ = std::make_shared<phone::ImageView>();
    emptyView_->setAlpha(0.95);
    emptyView_->setHidden(true);
    addSubview(emptyView_);
    scrollView_ = std::make_shared<phone::ScrollView>(bounds());
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setDelegate(this);
    scrollView_->setBackgroundColor(phone::Color::clear());
    addSubview(scrollView_);
    editMask_ = std::make_shared<phone::Control>();
    editMask_->setBackgroundColor(phone::Color::black().withAlpha(0.6));
    editMask_->setHidden(true);
    editMask_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { finishEditing(); });
    setBackgroundColor(ColorHelper::colorWithHexString("f1f1f1", 0.95f));
    setUserInteractionEnabled(true);
}

// Ending the guard first makes pending completions return early. editControl_ sits in the
// superview, not in this view, so it has to be taken out by hand.
ZRCalendarRecordBaseView::~ZRCalendarRecordBaseView() {
    guard_.end();
    scrollView_->setDelegate(nullptr);
    if (editControl_) editControl_->removeFromSuperview();
}

void ZRCalendarRecordBaseView::setDate(phone::Date date) {
    // The comparison must come before date_ is overwritten. The first call gives false, as there
    // is no earlier day to match.
    reloadSameDate_ = hasDate_ && ZRDateHelper::sharedHelper().dateIsTheSameDayThan(date_, date);
    date_ = date;
    hasDate_ = true;
}

bool ZRCalendarRecordBaseView::isToday() const {
    return ZRDateHelper::sharedHelper().dateIsTheSameDayThan(date_, phone::Date::now());
}
bool ZRCalendarRecordBaseView::isLaterDay() const {
    // A later hour of the current day does not count as a later day.
    return !isToday() && ZRDateHelper::sharedHelper().dateAfter(date_, phone::Date::now());
}

// Starts at the next responder, because this view's own routerEventWithName would send a click
// straight back here and never end.
void ZRCalendarRecordBaseView::raise(const std::string& name, const phone::UserInfo& info) {
    if (phone::Responder* next = nextResponder()) next->routerEventWithName(name, info);
}

void ZRCalendarRecordBaseView::layoutSubviews() {
    scrollView_->setFrame(bounds());
}

std::vector<std::shared_ptr<ZRCalendarRecordItemView>> ZRCalendarRecordBaseView::buildItemViews(double startAlpha,
                                                                                              bool allKinds) {
    std::vector<std::shared_ptr<ZRCalendarRecordItemView>> views;
    // Tile index, tag and data source index stay equal, since each item up to the limit makes one
    // tile: 15 items give tiles 0 to 11. The tiles are already in the scroll view on return, but
    // the caller must store them in itemViews_.
    for (size_t i = 0; i < dataSource_.size() && views.size() < kMaxItemViews; ++i) {
        const auto& item = dataSource_[i];
        auto v = ZRCalendarRecordItemView::create(item);
        v->setFrame(cardFrameAtIndex(i));
        v->setTag(int(i));
        v->setRecordItem(item);
        v->setIsEditing(editing_, false);
        v->setAlpha(startAlpha);
        scrollView_->addSubview(v);
        views.push_back(v);
        const auto& card = item ? item->card : nullptr;
        if (!card) continue;
        const bool cardFailed = allKinds && (card->isNormalCard() || card->isCustomCard()) && card->cardResult &&
                                card->cardResult->uploadStatus == ZRUploadStatus::kFailed;
        const bool runFailed =
            card->isRunCard() && card->runResult && card->runResult->uploadStatus == ZRUploadStatus::kFailed;
        if (cardFailed || runFailed) showRetryTipsViewWithItemView(v.get());
    }
    return views;
}

void ZRCalendarRecordBaseView::reloadData() {
    for (auto& v : itemViews_) v->removeFromSuperview();
    itemViews_.clear();
    updateEmptyViewStatus();
    itemViews_ = buildItemViews(1, true);
    updateContentSize();
    applyButtons(Moment::RebuildInPlace);
}

void ZRCalendarRecordBaseView::reloadDataWithAnimate() {
    if (reloadSameDate_) {
        reloadData();
        return;
    }
    updateEmptyViewStatus();
    // The old tiles stay on screen during the fade although itemViews_ already holds the new ones.
    // Only this copy still reaches them, so the completion uses it to remove them.
    auto old = itemViews_;
    itemViews_ = buildItemViews(0, false);
    scrollView_->setContentOffset(phone::Point(0, 0));
    updateContentSize();
    auto fresh = itemViews_;
    const auto alive = guard_.watch();
    phone::animateWithDuration(
        0.2, [fresh] { for (auto& v : fresh) v->setAlpha(1); },
        [this, alive, old](bool) {
            if (!alive) return;
            updateEmptyViewStatus();
            for (auto& v : old) v->removeFromSuperview();
        });
    if (!editing_) applyButtons(Moment::NewDay);
}

// The buttons belong to the calendar view: a move that ends after it has gone (the home screen
// replaced while a button grows or shrinks) touches nothing.
namespace {
// A null button gives an empty weak pointer, so the callers' lock fails just as it does for a
// button that has gone.
std::weak_ptr<phone::View> recordButtonWhileAlive(phone::View* button) {
    return button ? button->weak_from_this() : std::weak_ptr<phone::View>();
}
}  // namespace

void ZRCalendarRecordBaseView::popIn(phone::View* button) {
    if (!button) return;
    // The button is shown and shrunk before the animation starts, so that it grows from 1 % and
    // does not jump from full size.
    button->setHidden(false);
    button->setTransform(phone::AffineTransform::scale(0.01, 0.01));
    phone::animateWithDuration(0.2, [button] { button->setTransform(phone::AffineTransform::identity()); });
}

void ZRCalendarRecordBaseView::popOut(phone::View* button) {
    if (!button) return;
    phone::animateWithDuration(
        0.2, [button] { button->setTransform(phone::AffineTransform::scale(0.01, 0.01)); },
        [weak = recordButtonWhileAlive(button)](bool) {
            auto b = weak.lock();
            if (!b) return;
            // Full size comes back only once the button is hidden, so the reset is not seen and a
            // later plain unhide shows it at its normal size.
            b->setHidden(true);
            b->setTransform(phone::AffineTransform::identity());
        });
}

// The rest button grows only after the punch button has shrunk, 0.4 s in all. Without a punch
// button it grows at once.
void ZRCalendarRecordBaseView::swapOut() {
    phone::Button* punch = punchButton_;
    phone::Button* rest = restButton_;
    if (!punch) {
        popIn(rest);
        return;
    }
    phone::animateWithDuration(
        0.2, [punch] { punch->setTransform(phone::AffineTransform::scale(0.01, 0.01)); },
        [weakPunch = recordButtonWhileAlive(punch), weakRest = recordButtonWhileAlive(rest)](bool) {
            auto p = weakPunch.lock();
            if (!p) return;
            p->setHidden(true);
            p->setTransform(phone::AffineTransform::identity());
            if (auto r = weakRest.lock()) popIn(r.get());
        });
}

// The reverse of swapOut. The punch button is unhidden at 1 % right away and grows when the rest
// button has finished shrinking, or at once if there is no rest button.
void ZRCalendarRecordBaseView::swapIn() {
    phone::Button* punch = punchButton_;
    phone::Button* rest = restButton_;
    if (punch) {
        punch->setHidden(false);
        punch->setTransform(phone::AffineTransform::scale(0.01, 0.01));
    }
    auto grow = [weakPunch = recordButtonWhileAlive(punch)] {
        if (auto p = weakPunch.lock()) {
            phone::View* view = p.get();
            phone::animateWithDuration(0.2, [view] { view->setTransform(phone::AffineTransform::identity()); });
        }
    };
    if (!rest) {
        grow();
        return;
    }
    phone::animateWithDuration(
        0.2, [rest] { rest->setTransform(phone::AffineTransform::scale(0.01, 0.01)); },
        [weakRest = recordButtonWhileAlive(rest), grow](bool) {
            auto r = weakRest.lock();
            if (!r) return;
            r->setHidden(true);
            r->setTransform(phone::AffineTransform::identity());
            grow();
        });
}

void ZRCalendarRecordBaseView::routerEventWithName(const std::string& name, const phone::UserInfo& info) {
    using namespace ZRCalendarRecordEvent;
    if (name == kItemClick) {
        raise(name, info);
    } else if (name == kItemLongPress) {
        if (!editing_) setIsEditing(true);
    } else if (name == kItemDelete) {
        // A delete counts only in edit mode and with an item attached.
        const auto* item = phone::userInfoValue<ZRCalendarRecordItemPtr>(info, "item");
        if (!item || !editing_) return;
        // Touches stay off for the whole window until the finish step of
        // performDeleteCardAnimation turns them on again, so each path from here has to reach that
        // step. This also keeps a second tap from replacing deleteItem_ midway.
        if (auto* w = phone::Window::keyWindow()) w->setUserInteractionEnabled(false);
        deleteItem_ = *item;
        // Without a running wiggle cycle there is none to wait for.
        if (!wiggling_) performDeleteCardAnimation();
    } else if (name == kItemRetryUploadFail) {
        if (const auto* v = phone::userInfoValue<ZRCalendarRecordItemView*>(info, "itemView"))
            showRetryTipsViewWithItemView(*v);
    }
}

// editing_ changes before any animation starts, because the completions of both branches and of
// the wiggle read it to see which state is wanted by then.
void ZRCalendarRecordBaseView::setIsEditing(bool editing) {
    editing_ = editing;
    const auto alive = guard_.watch();
    if (editing) {
        for (auto& v : itemViews_) v->setIsEditing(true, true);
        if (punchButton_ && !punchButton_->isHidden()) popOut(punchButton_);
        if (restButton_ && !restButton_->isHidden()) popOut(restButton_);
        if (!editControl_) {
            editControl_ = std::make_shared<phone::Control>();
            editControl_->setBackgroundColor(phone::Color::black().withAlpha(0.6));
            editControl_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { finishEditing(); });
        }
        // The dimming control reaches past the window by 100 points at each side and 300 above and
        // below: a 375 by 667 window gives 575 by 1267.
        if (auto* w = phone::Window::keyWindow())
            editControl_->setFrame(phone::Rect(-100, -300, w->bounds().width() + 200, w->bounds().height() + 600));
        if (superview()) superview()->insertSubviewBelowSubview(editControl_, this);
        // Inside this view the mask goes just under the scroll view, so the tiles stay bright and
        // touchable. In another parent it goes to the very back.
        if (editMaskParent() == this) insertSubviewBelowSubview(editMask_, scrollView_.get());
        else editMaskParent()->insertSubviewAtIndex(editMask_, 0);
        editMask_->setHidden(false);
        editMask_->setAlpha(0);
        editControl_->setAlpha(0);
        auto mask = editMask_, control = editControl_;
        phone::animateWithDuration(0.2, [mask, control] {
            mask->setAlpha(1);
            control->setAlpha(1);
        });
        // After a quick stop and restart the old cycle may still be running. It sees editing_ true
        // again and carries on, so a second one must not start beside it.
        if (!wiggling_) performEditScaleAnimation();
    } else {
        for (auto& v : itemViews_) v->setIsEditing(false, true);
        auto mask = editMask_, control = editControl_;
        phone::animateWithDuration(
            0.2,
            [mask, control] {
                mask->setAlpha(0);
                if (control) control->setAlpha(0);
            },
            [this, alive, mask, control](bool) {
                // Editing may have begun again during the 0.2 s fade; the mask and control are
                // then in use and must stay.
                if (!alive || editing_) return;
                mask->setHidden(true);
                if (control) control->removeFromSuperview();
                applyButtons(Moment::EditEnds);
                raise(ZRCalendarRecordEvent::kFinishEditing);
            });
    }
}

void ZRCalendarRecordBaseView::finishEditing() {
    if (!editing_) return;
    // The fade-out goes on after this call returns, so the buttons and the finish event follow
    // about 0.2 s later, while the empty view and content size are updated at once for the tiles
    // that are left.
    setIsEditing(false);
    if (punchButton_) punchButton_->setHighlighted(false);
    if (restButton_) restButton_->setHighlighted(false);
    updateEmptyViewStatus();
    updateContentSize();
}

// Runs one half-second step of the wiggle and calls itself again from the completion. Each step
// copies itemViews_ afresh, so tiles rebuilt during editing join at the next step. When editing
// has ended, the tiles ease back to normal size.
void ZRCalendarRecordBaseView::performEditScaleAnimation() {
    const auto alive = guard_.watch();
    auto views = itemViews_;
    auto settle = [views](std::function<void()> then) {
        phone::animateWithDuration(
            0.2, [views] { for (auto& v : views) v->setTransform(phone::AffineTransform::identity()); },
            [then](bool) { if (then) then(); });
    };
    if (!editing_) {
        wiggling_ = false;
        settle(nullptr);
        return;
    }
    // With animations off a cycle would end at once and the next would start forever.
    if (!phone::areAnimationsEnabled()) {
        // With wiggling_ false, a delete event starts its animation directly and does not wait for
        // a cycle that never ends.
        wiggling_ = false;
        return;
    }
    wiggling_ = true;
    // The change is about 2 points on a quarter-width tile: at width 375, (375 - 25) / 4 is 87.5
    // and d is about 0.023, so tiles swing between 0.977 and 1.023.
    const float d = 2.0f / ((float(bounds().width()) - 25.0f) / 4.0f);
    const double grow = 1 + d, shrink = 1 - d;
    phone::animateWithDuration(
        0.5, 0, phone::AnimationOptionAllowUserInteraction,
        [views, grow, shrink] {
            for (size_t i = 0; i < views.size(); ++i) {
                auto& v = views[i];
                if (v->recordItem() && v->recordItem()->style == ZRCalendarRecordItem::kSchedule) continue;
                const double sx = v->transform().a;
                // At normal scale odd tiles shrink first and even tiles grow first; after that
                // each goes the other way on every step, so neighbours move in opposite phase. The
                // >= against > settles the start at exactly 1.
                const bool toShrink = (i % 2 == 1) ? sx >= 1 : sx > 1;
                const double k = toShrink ? shrink : grow;
                v->setTransform(phone::AffineTransform::scale(k, k));
            }
        },
        [this, alive, settle](bool) {
            if (!alive) return;
            if (!editing_) {
                wiggling_ = false;
                settle(nullptr);
            } else if (deleteItem_) {
                // The wiggle stops and the tiles return to scale 1 before the delete, which reads
                // and sets their frames.
                wiggling_ = false;
                settle([this, alive] {
                    if (alive) performDeleteCardAnimation();
                });
            } else {
                performEditScaleAnimation();
            }
        });
}

// Runs in three steps: the tile fades and shrinks for 0.3 s, the tiles after it close the gap for
// 0.3 s, then finish updates the data. The data source stays unchanged until that last step.
void ZRCalendarRecordBaseView::performDeleteCardAnimation() {
    if (!deleteItem_) return;
    const auto alive = guard_.watch();
    auto item = deleteItem_;
    // The captured item keeps the record alive after deleteItem_ and the data source let go of it.
    // The notification goes out while the record is still listed, whereas deletionDidFinish
    // already sees the shortened lists and a window that takes touches.
    auto finish = [this, alive, item](std::shared_ptr<ZRCalendarRecordItemView> deleted) {
        if (!alive) return;
        if (deleted) {
            deleted->removeFromSuperview();
            itemViews_.erase(std::remove(itemViews_.begin(), itemViews_.end(), deleted), itemViews_.end());
        }
        phone::NotificationCenter::defaultCenter().post(kZRDeleteCanlendarCardNotification, item->card);
        dataSource_.erase(std::remove(dataSource_.begin(), dataSource_.end(), item), dataSource_.end());
        deleteItem_.reset();
        if (auto* w = phone::Window::keyWindow()) w->setUserInteractionEnabled(true);
        deletionDidFinish();
        // Editing also ends when just a schedule tile remains, a kind the wiggle skips anyway.
        const bool onlyTile = dataSource_.size() == 1 && dataSource_[0]->style == ZRCalendarRecordItem::kSchedule;
        if (dataSource_.empty() || onlyTile) {
            finishEditing();
        } else {
            // The wiggle resumes on a later turn of the main queue, so the conditions are checked
            // again: editing may have ended or another cycle begun in between.
            phone::DispatchQueue::main().async([this, alive] {
                if (alive && editing_ && !wiggling_) performEditScaleAnimation();
            });
        }
    };
    size_t b = itemViews_.size();
    for (size_t i = 0; i < itemViews_.size(); ++i)
        if (itemViews_[i]->recordItem() == item) b = i;
    // The record may have no tile, for example when it lies beyond the first 12. It is still
    // removed from the data, and finish still has to run to give touches back to the window.
    if (b == itemViews_.size()) {
        finish(nullptr);
        return;
    }
    auto deleted = itemViews_[b];
    std::vector<std::pair<std::shared_ptr<ZRCalendarRecordItemView>, phone::Rect>> moves;
    // All targets are worked out before anything moves. With tiles 0 to 3 and tile 1 deleted, tile
    // 2 is paired with the frame of tile 1, and tile 3 with the frame tile 2 has now, not the one
    // it is heading for.
    for (size_t i = b + 1; i < itemViews_.size(); ++i)
        moves.emplace_back(itemViews_[i], followerFrame(itemViews_[i]->frame(), itemViews_[i - 1]->frame()));
    phone::animateWithDuration(
        0.3,
        [deleted] {
            deleted->setAlpha(0);
            deleted->setTransform(phone::AffineTransform::scale(0.01, 0.01));
        },
        [moves, deleted, finish](bool) {
            phone::animateWithDuration(
                0.3, [moves] { for (auto& [v, f] : moves) v->setFrame(f); },
                [deleted, finish](bool) { finish(deleted); });
        });
}

// The panel goes into the view that holds the calendar, two levels up. Without that view the click
// is recorded but no panel opens.
void ZRCalendarRecordBaseView::punchButtonClick(phone::Button& button) {
    ZRAnalysisService::sharedService().recordEvent(ZRAnalysisEvent::CalendarGoButtonClick);
    phone::View* calendar = superview();
    phone::View* host = calendar ? calendar->superview() : nullptr;
    if (!host) return;
    std::vector<std::shared_ptr<ZRCalendarCard>> cards;
    for (const auto& item : dataSource_)
        if (item && item->card) cards.push_back(item->card);
    // The x equals the host's width, so cards start just outside its right edge.
    const phone::Rect start(host->bounds().width(), frame().y() + 17, cardSize_.width, cardSize_.height);
    // No free slot (the week list) stays the empty rect: converted, it would become a point the
    // punched card flies into.
    const phone::Rect slot = punchEmptyCardFrame();
    auto panel = std::make_shared<ZRPunchCardView>(phone::Screen::main().bounds(), cards, start,
                                                   slot == phone::Rect::zero() ? slot : convertRectToView(slot, host));
    // Held weakly, so this view does not keep a closed panel alive, and reloadPunchCardUI does
    // nothing once it has gone.
    punchPanel_ = panel;
    panel->animateDirection = uint64_t(punchAnimateDirection());
    // The button's frame is in the calendar's coordinates, while the panel needs the centre in
    // those of the host.
    panel->punchButtonCenter = calendar->convertRectToView(button.frame(), host).center();
    panel->showInView(*host);
}

void ZRCalendarRecordBaseView::reloadPunchCardUI() {
    if (auto panel = punchPanel_.lock()) panel->reloadPunchCardViewUI();
}

void ZRCalendarRecordBaseView::showLongPressTipsIfNeed() {
    auto& defaults = phone::UserDefaults::standard();
    // With no tiles the method returns before the flag is stored, so the tip can still appear
    // later. Once shown, it is not shown again.
    if (defaults.boolForKey("ZRLongPressDeleteTipsKey") || itemViews_.empty()) return;
    const auto& last = dataSource_.empty() ? nullptr : dataSource_.back();
    const bool walk = last && last->card && last->card->isWalkCard();
    ZRPopupQueue::sharedQueue().addView(std::make_shared<ZRAlertView>(
        walk ? "不需要计步卡?长按可以删除卡片。" : "长按可以删除卡片。", "我知道了", std::nullopt));
    defaults.setBool("ZRLongPressDeleteTipsKey", true);
    defaults.synchronize();
}

void ZRCalendarRecordBaseView::showRetryTipsViewWithItemView(ZRCalendarRecordItemView*) {
    auto& defaults = phone::UserDefaults::standard();
    const bool reachable = ZRHTTPManager::sharedManager().networkReachable();
    // The stored flag silences the tip only while the network is reachable. Offline, the tip
    // asking to turn the network on comes up each time, and showing either text sets the flag.
    if (reachable && defaults.boolForKey("ZRShowRunResultRetryUploadTips")) return;
    ZRPopupQueue::sharedQueue().addView(std::make_shared<ZRAlertView>(
        reachable ? "网络不太给力。点击卡片右上角的刷新按钮,重新获取能量。"
                  : "打开网络后,点击卡片右上角的刷新按钮,重新获取能量。",
        "我知道了", std::nullopt));
    defaults.setBool("ZRShowRunResultRetryUploadTips", true);
    defaults.synchronize();
}
