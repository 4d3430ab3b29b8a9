/*
 * Lays the user's common cards out in a horizontally paged grid and starts the screens reached
 * from it. A reload rebuilds every item from the card service, and the three notifications
 * observed here trigger the same reload. The scroll position drives the page indicator. Tapping a
 * card or the search field puts a new view into the parent panel, beside this one rather than
 * inside it, while a tap on empty space hides the panel. The first reload also installs that tap
 * recognizer, which can't be done during construction.
 */
#include "app/cards/ZRPunchCardCollectionView.h"

#include <cmath>

#include "app/Category/DeviceHelper.h"
#include "app/Foundation/ZRExpandButton.h"
#include "app/Foundation/ZRIndicatorView.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "app/Services/ZRCardService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Foundation/ZRCardNotifications.h"
#include "app/cards/ZRPunchCardDetailView.h"
#include "app/cards/ZRPunchCardView.h"
#include "app/cards/ZRSearchCardView.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Label.h"
#include "phone/ui/TapGestureRecognizer.h"
#include "phone/ui/Touch.h"

ZRPunchCardCollectionView::ZRPunchCardCollectionView(const phone::Rect& frame) : phone::View(frame) {
    setBackgroundColor(phone::Color::clear());
    const double s = DeviceHelper::adaptScale();
    const double W = frame.size.width, H = frame.size.height;
    const bool small = DeviceHelper::iPhone4() || DeviceHelper::iPad();

    searchControl_ = std::make_shared<phone::Button>(phone::Rect(30, 64 * s - (s < 1 ? 10 : 0), W - 60, 32));
    searchControl_->setBackgroundImage(phone::imageNamed("go_search"));
    searchControl_->setImage(phone::imageNamed("go_search_ic"));
    searchControl_->setTitle(std::string("查找更多卡片"));
    searchControl_->setTitleColor(phone::Color::white());
    searchControl_->titleLabel()->setFont(phone::Font::systemFont(14));
    searchControl_->setTitleEdgeInsets(phone::EdgeInsets(0, 6, 0, 0));
    searchControl_->setAdjustsImageWhenHighlighted(false);
    searchControl_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { openSearch(); });
    addSubview(searchControl_);

    titleLabel_ = std::make_shared<phone::Label>();
    titleLabel_->setText("常用卡片");
    titleLabel_->setFont(phone::Font::systemFont(15));
    titleLabel_->setTextColor(phone::Color::white(1, 0.8));
    titleLabel_->sizeToFit();
    titleLabel_->setFrame(phone::Rect(30, searchControl_->frame().maxY() + 47 - (s < 1 ? 20 : 0),
                                      titleLabel_->frame().width(), titleLabel_->frame().height()));
    addSubview(titleLabel_);

    // The area is exactly three rows and two gaps high, with the gap between columns used between
    // rows as well. It is as wide as the view, so one paging step equals one page of nine.
    const phone::Size item = itemSize(s);
    const double g = gap(W, s);
    scrollView_ = std::make_shared<phone::ScrollView>(
        phone::Rect(0, titleLabel_->frame().maxY() + 15 * s, W, 3 * item.height + 2 * g));
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setBackgroundColor(phone::Color::clear());
    scrollView_->setDelegate(this);
    addSubview(scrollView_);

    indicator_ = std::make_shared<ZRIndicatorView>(phone::Rect(0, H - 80 * s + 10 + (small ? 20 : 0), W, 6));
    addSubview(indicator_);

    settingButton_ = std::make_shared<ZRExpandButton>(phone::Rect(W - 60, H - 56, 30, 30));
    settingButton_->setImage(phone::imageNamed("card_setting_ic"));
    settingButton_->setBackgroundColor(phone::Color::white(0, 0.2));
    settingButton_->layer()->setCornerRadius(15);
    settingButton_->setExpandMargin(20);
    settingButton_->addAction(phone::ControlEventTouchUpInside, [](phone::Control&) {
        phone::NotificationCenter::defaultCenter().post(kZRGoToNormalCardListViewController);
    });
    addSubview(settingButton_);

    // These observers capture this object directly, so their tokens are kept and must be removed
    // in the destructor.
    auto& nc = phone::NotificationCenter::defaultCenter();
    for (const char* name : {ZRCardService::kCommonCardDidChangeNotification, ZRCardService::kAddCustomCardNotification,
                             kZRDatabaseRebuiltNotification})
        observers_.push_back(nc.addObserver(name, [this](const phone::Notification&) { reloadData(); }));
}

// Everything that was given a plain pointer to this view is cut loose here, since the recognizer,
// scroll view and items are shared objects that may live longer. tap_ is null if no reload ever
// happened.
ZRPunchCardCollectionView::~ZRPunchCardCollectionView() {
    for (auto& t : observers_) phone::NotificationCenter::defaultCenter().removeObserver(t);
    scrollView_->setDelegate(nullptr);
    if (tap_) tap_->setDelegate(nullptr);
    for (auto& v : cardViews_) v->delegate = nullptr;
}

// Runs from reloadData and not from the constructor, because shared_from_this works only once a
// shared pointer owns the object. The flag keeps later reloads from adding a second recognizer.
void ZRPunchCardCollectionView::build() {
    if (built_) return;
    built_ = true;
    std::weak_ptr<phone::View> weak = shared_from_this();
    tap_ = std::make_shared<phone::TapGestureRecognizer>([weak](phone::GestureRecognizer&) {
        if (auto self = std::static_pointer_cast<ZRPunchCardCollectionView>(weak.lock())) self->hide();
    });
    tap_->setDelegate(this);
    phone::addGestureRecognizer(*this, tap_);
}

// Rounded up to whole points: at scale 0.85 the size 75.65 by 102 becomes 76 by 102.
phone::Size ZRPunchCardCollectionView::itemSize(double s) { return {std::ceil(89 * s), std::ceil(120 * s)}; }

// What three items and the side margins (58 in all, scaled) leave over, split into two gaps. For
// width 375 at scale 1 this is (375 - 58 - 267) / 2 = 25.
double ZRPunchCardCollectionView::gap(double W, double s) { return (W - 58 * s - 3 * itemSize(s).width) / 2; }

// Fills a page row by row, then goes on to the next page. Index 13 at width 375 and scale 1 is
// page 1, column 1, row 1, so x = 30 + 375 + 114 = 519 and y = 145.
phone::Rect ZRPunchCardCollectionView::itemFrame(size_t i, double W, double s) {
    const phone::Size size = itemSize(s);
    const double g = gap(W, s);
    const size_t p = i / kCardsPerPage, c = i % 3, r = (i / 3) % 3;
    return {30 * s + double(p) * W + double(c) * (size.width + g), double(r) * (size.height + g), size.width,
            size.height};
}

void ZRPunchCardCollectionView::reloadData() {
    build();
    // Old items lose their delegate before they are dropped, as an animation may still hold one of
    // them.
    for (auto& v : cardViews_) {
        v->delegate = nullptr;
        v->removeFromSuperview();
    }
    cardViews_.clear();
    dataSource_.clear();
    // Null entries are skipped along with the run and weight cards, so an index here can differ
    // from the one in the service's list.
    for (auto& card : ZRCardService::sharedService().commondCardsDataSource())
        if (card && !card->isRunCard() && !card->isWeightCard()) dataSource_.push_back(card);

    const double s = DeviceHelper::adaptScale();
    const double W = bounds().size.width;
    for (size_t i = 0; i < dataSource_.size(); ++i) {
        auto item = std::make_shared<ZRPunchCardItemView>(itemFrame(i, W, s));
        item->setCard(dataSource_[i]);
        item->setTag(int(i));
        item->delegate = this;
        item->setStatus(ZRPunchCardItemView::kNormal);
        scrollView_->addSubview(item);
        cardViews_.push_back(item);
    }
    // Rounds up: 9 cards make one page, 10 make two, and an empty list makes none.
    const long pages = long((dataSource_.size() + kCardsPerPage - 1) / kCardsPerPage);
    scrollView_->setContentSize(phone::Size(double(pages) * W, scrollView_->bounds().size.height));
    indicator_->setTotalPage(pages);
    indicator_->setCurrentPage(0, 1);
    indicator_->setHidden(pages == 1);
}

void ZRPunchCardCollectionView::startAnimation() {
    if (cardViews_.empty()) return;
    const double s = DeviceHelper::adaptScale();
    const double W = bounds().size.width;
    // The start frame is figured from the unrounded item size; it lies in the scroll view,
    // off the page's right edge and low.
    const double g = (W - 58 * s - 3 * 89 * s) / 2;
    const phone::Rect start(W + g, titleLabel_->frame().maxY() + 15 * s + 240 * s + 2 * g, 89 * s, 120 * s);
    for (size_t i = 0; i < cardViews_.size() && i < size_t(kCardsPerPage); ++i) {
        auto item = cardViews_[i];
        // The final place is read before the frame is overwritten, as nothing else here keeps it.
        const phone::Rect place = item->frame();
        item->setFrame(start);
        // The delay grows with column plus row, so items on one diagonal start together: 0.1 s for
        // the top left one, 0.3 s for the bottom right one.
        const double delay = 0.1 + 0.05 * double(i % 3 + (i / 3) % 3);
        phone::animateWithDuration(0.2, delay, phone::AnimationOptionNone, [item, place] { item->setFrame(place); });
    }
}

void ZRPunchCardCollectionView::hide() {
    if (auto parent = parentView()) parent->hide();
}

void ZRPunchCardCollectionView::scrollViewDidScroll(phone::ScrollView& scrollView) {
    const double W = bounds().size.width;
    if (W <= 0) return;
    const double offset = scrollView.contentOffset().x;
    const long page = long(std::floor(offset / W));
    indicator_->setCurrentPage(page, 1 - (offset - double(page) * W) / W);
}

// Refusing the touch keeps the closing tap from firing over the search field, the settings button
// or a card.
bool ZRPunchCardCollectionView::gestureRecognizerShouldReceiveTouch(phone::GestureRecognizer&, const phone::Touch& touch) {
    const phone::Point p = touch.locationInView(this);
    if (searchControl_->frame().contains(p) || settingButton_->frame().contains(p)) return false;
    // Taps on the cards belong to the cards.
    for (const auto& item : cardViews_)
        if (item->convertRectToView(item->bounds(), this).contains(p)) return false;
    return true;
}

// The entry screen gets its own copy of the tapped item, placed exactly over the original, so it
// can fly off while the grid keeps its item for the way back.
void ZRPunchCardCollectionView::punchCardDidSelect(ZRPunchCardItemView& item) {
    auto root = parentView();
    if (!root || !item.card()) return;
    auto detail = std::make_shared<ZRPunchCardDetailView>(bounds());
    detail->setParentView(std::static_pointer_cast<phone::View>(shared_from_this()));
    detail->setRootView(root);
    auto copy = std::make_shared<ZRPunchCardItemView>(item.convertRectToView(item.bounds(), this));
    copy->setStatus(ZRPunchCardItemView::kPlain);
    copy->setCard(item.card());
    detail->card = item.card();
    detail->itemView = copy;
    detail->emptyCardFrame = emptyCardFrame;
    // Added to the panel and not to this view, because the entry screen fades this view out and
    // would vanish with it as a subview. Card, item and frames have to be set before the animation
    // starts, which reads them.
    root->addSubview(detail);
    detail->startFadeAnimation();
}

// Does nothing without a parent panel, since that is where the search view is put.
void ZRPunchCardCollectionView::openSearch() {
    auto root = parentView();
    if (!root) return;
    auto search = std::make_shared<ZRSearchCardView>(bounds());
    search->setParentView(shared_from_this());
    search->setRootView(root);
    search->emptyCardFrame = emptyCardFrame;
    root->addSubview(search);
    search->startAnimation();
}
