/*
 * Runs the result screen: three pages side by side in a paging scroll view, with back and delete
 * buttons above and a camera and share bar below. Scrolling feeds page_, which decides what the
 * share button renders; the camera button collects the run's texts and route for the photo flow.
 * An energy achievement that arrives while the screen is up is kept and passed on by back() after
 * the dismissal. Delayed and asynchronous callbacks that use the controller go through guard_,
 * which the destructor ends first.
 */
#include "app/Running/ZRRunningResultViewController2.h"

#include <cmath>

#include "app/Category/ColorHelper.h"
#include "app/Category/ImageHelper.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRExpandButton.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRIndicatorView.h"
#include "app/Services/ZRRunService.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Running/ZRRunningResultInDoorView.h"
#include "app/Running/ZRRunningResultMaMapView.h"
#include "app/Running/ZRRunningResultShareView.h"
#include "app/Running/ZRRunningResultWithHeadView.h"
#include "app/Running/ZRRunningResultWithMapView.h"
#include "app/Running/ZRRunningResultWithMonkeyView.h"
#include "app/Services/ZRAnalysisService.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZREnergyService.h"
#include "app/Foundation/ZRHomeRouter.h"
#include "app/Services/ZREnergyAchievement.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/media/ImagePickerController.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Application.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Screen.h"

// The guard ends first, so that no wrapped callback or notification reaches a half-destroyed
// controller. The scroll view holds a plain pointer to its delegate and may outlive this object,
// so the pointer is cleared.
ZRRunningResultViewController2::~ZRRunningResultViewController2() {
    guard_.end();
    if (scrollView_) scrollView_->setDelegate(nullptr);
}

// Setting a card, even a null one, counts as the lookup: the getter then returns it without asking
// the card service.
void ZRRunningResultViewController2::setCalendarCard(std::shared_ptr<ZRCalendarCard> card) {
    calendarCard_ = std::move(card);
    calendarCardLooked_ = true;
}

// Looks the card up on first use and remembers the attempt, so that a run without a card is not
// searched for again. As long as there is no result the attempt is not marked, and a later call
// can still look.
const std::shared_ptr<ZRCalendarCard>& ZRRunningResultViewController2::calendarCard() const {
    if (!calendarCard_ && !calendarCardLooked_ && result_) {
        calendarCardLooked_ = true;
        calendarCard_ = ZRCardService::sharedService().getCardWithResultId(result_->resultId);
    }
    return calendarCard_;
}

void ZRRunningResultViewController2::viewDidLoad() {
    phone::ViewController::viewDidLoad();
    guard_.observe(ZREnergyService::kAchievementNotification,
                   [this](const std::shared_ptr<ZREnergyAchievement>& a) { runningResultAchievementNotification(a); });
    setUpSubviews();
    firstShowThisPage();
}

// Only keeps the latest achievement; back() hands it on.
void ZRRunningResultViewController2::runningResultAchievementNotification(
    const std::shared_ptr<ZREnergyAchievement>& achievement) {
    runningAchievement_ = achievement;
}

// The indicator comes last so that it draws over the pages. The scroll view can follow the buttons
// because it is inserted at the bottom.
void ZRRunningResultViewController2::setUpSubviews() {
    view()->setBackgroundColor(phone::Color::white());
    setUpBackAndDeleteBtns();
    setUpScrollView();
    setUpOperationView();
    setUpindicatorView();
}

void ZRRunningResultViewController2::setUpBackAndDeleteBtns() {
    const double W = phone::Screen::main().bounds().width();
    auto backButton = std::make_shared<ZRExpandButton>(phone::Rect(15, 22, 17, 17));
    backButton->setImage(phone::imageNamed("run_result_back"));
    backButton->setExpandMargin(20);
    backButton->setAccessibilityLabel("返回");
    backButton->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { backBtnClick(); });
    view()->addSubview(backButton);

    dateLabel_ = std::make_shared<phone::Label>(phone::Rect(0, 22, W, 17));
    dateLabel_->setFont(phone::Font::systemFont(17));
    dateLabel_->setTextAlignment(phone::TextAlignment::Center);
    if (result_) dateLabel_->setText(ZRRunningResultRunPage::dateText(*result_));
    // Hidden on the first page; scrollViewDidScroll() shows it once the second page is mostly in
    // view.
    dateLabel_->setHidden(true);
    view()->addSubview(dateLabel_);

    auto remove = std::make_shared<ZRExpandButton>(phone::Rect(W - 15 - 19, 0, 19, 21));
    // Lines up the centres, as the icons differ in height: the back button's centre is at y =
    // 30.5, which puts the 21-point delete icon's top at 20.
    remove->setCenter(phone::Point(remove->center().x, backButton->center().y));
    remove->setImage(phone::imageNamed("run_result_delete"));
    remove->setExpandMargin(20);
    remove->setAccessibilityLabel("删除");
    remove->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { deleteBtnClick(); });
    view()->addSubview(remove);
}

void ZRRunningResultViewController2::setUpScrollView() {
    const phone::Size s = phone::Screen::main().bounds().size;
    const double W = s.width, ph = s.height - kBottomBarHeight;
    scrollView_ = std::make_shared<phone::ScrollView>(phone::Rect(0, 0, W, ph));
    scrollView_->setContentSize(phone::Size(3 * W, ph));
    scrollView_->setPagingEnabled(true);
    scrollView_->setBounces(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setBackgroundColor(phone::Color(0, 0, 0, 0));
    scrollView_->setDelegate(this);
    const phone::Rect page0(0, 0, W, ph);
    // Only one of the two run pages is created, and the other pointer stays null.
    // shareRunningData(), currentPageView() and shareBtnClick() rely on this to tell the kinds
    // apart.
    if (result_ && result_->type == ZRRunningResult::kIndoor) {
        inDoorView_ = std::make_shared<ZRRunningResultInDoorView>(page0, result_);
        scrollView_->addSubview(inDoorView_);
    } else {
        withMapView_ = std::make_shared<ZRRunningResultWithMapView>(page0, result_);
        scrollView_->addSubview(withMapView_);
    }
    monkeyView_ = std::make_shared<ZRRunningResultWithMonkeyView>(phone::Rect(W, 0, W, ph), result_);
    scrollView_->addSubview(monkeyView_);
    headView_ = std::make_shared<ZRRunningResultWithHeadView>(phone::Rect(2 * W, 0, W, ph), result_);
    scrollView_->addSubview(headView_);
    // Index 0 puts the pages beneath the back button, the date and the delete button, which were
    // added earlier and would otherwise be covered.
    view()->insertSubviewAtIndex(scrollView_, 0);
}

void ZRRunningResultViewController2::setUpOperationView() {
    const phone::Size s = phone::Screen::main().bounds().size;
    const double W = s.width;
    auto bar = std::make_shared<phone::View>(phone::Rect(0, s.height - kBottomBarHeight, W, kBottomBarHeight));
    bar->setBackgroundColor(phone::Color::white());
    // 165 is three slots of 55, of which the middle one stays empty. On a screen 375 wide the
    // camera button starts at 105 and the share button at 215.
    const double left = (W - 165) / 2, top = (kBottomBarHeight - 55) / 2;
    phoneBtn_ = std::make_shared<phone::Button>(phone::Rect(left, top, 55, 55));
    phoneBtn_->setImage(phone::imageNamed("card_ic_camera"));
    phoneBtn_->setAccessibilityLabel("拍照");
    phoneBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { phoneBtnClick(); });
    bar->addSubview(phoneBtn_);
    auto share = std::make_shared<phone::Button>(phone::Rect(W - left - 55, top, 55, 55));
    share->setImage(phone::imageNamed("run_btn_share"));
    share->setImage(phone::imageNamed("run_result_share2_select"), phone::ControlStateHighlighted);
    share->setAccessibilityLabel("分享");
    share->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { shareBtnClick(); });
    bar->addSubview(share);
    view()->addSubview(bar);
}

void ZRRunningResultViewController2::setUpindicatorView() {
    const phone::Size s = phone::Screen::main().bounds().size;
    indicatorView_ = std::make_shared<ZRIndicatorView>(phone::Rect(0, s.height - kBottomBarHeight - 10, s.width, 6));
    indicatorView_->setTotalPage(3);
    indicatorView_->setSelectedColor(ColorHelper::colorWithHexString("ffffff"));
    indicatorView_->setNormalColor(ColorHelper::colorWithHexString("ffffff", 0.5f));
    indicatorView_->setCurrentPage(0, 1);
    view()->addSubview(indicatorView_);
}

void ZRRunningResultViewController2::scrollViewDidScroll(phone::ScrollView& scrollView) {
    const double x = float(scrollView.contentOffset().x);
    const double w = scrollView.bounds().width();
    // Without a width the divisions below would have no meaning.
    if (w <= 0) return;
    page_ = int64_t(x / w);
    if (indicatorView_) indicatorView_->setCurrentPage(long(page_), 1 - (x - w * double(page_)) / w);
    if (dateLabel_) dateLabel_->setHidden(x < w * 2 / 3);
    // A scroll view's bounds start at its content offset, so this is the visible part in the
    // pages' own coordinates. At offset 100 it spans 100 to 475 and meets the second page (375 to
    // 750) but not the third.
    const phone::Rect seen = scrollView.bounds();
    if (monkeyView_) monkeyView_->setPicturesShown(monkeyView_->frame().intersects(seen));
    if (headView_) headView_->setPicturesShown(headView_->frame().intersects(seen));
}

// Plays a short sideways nudge that hints at more pages. The flag is stored before the nudge runs,
// so it is scheduled once per installation even if the screen is closed early.
void ZRRunningResultViewController2::firstShowThisPage() {
    auto& defaults = phone::UserDefaults::standard();
    if (defaults.boolForKey(kPointTipsKey)) return;
    defaults.setBool(kPointTipsKey, true);
    defaults.synchronize();
    phone::DispatchQueue::main().after(kBannerDelay, guard_.wrap([this] { scrollViewBanner(); }));
    phone::DispatchQueue::main().after(kBannerBackDelay, guard_.wrap([this] { scrollViewBannerBack(); }));
}

// Skipped when the user has already scrolled. isNotNeedScroll_ records that the nudge took place.
void ZRRunningResultViewController2::scrollViewBanner() {
    if (!scrollView_ || scrollView_->contentOffset().x != 0) return;
    scrollView_->setContentOffset(phone::Point(100, 0), true);
    isNotNeedScroll_ = true;
}

// Without the flag, someone who had swiped on before the nudge was due would be thrown back to the
// first page.
void ZRRunningResultViewController2::scrollViewBannerBack() {
    if (!scrollView_ || !isNotNeedScroll_) return;
    scrollView_->setContentOffset(phone::Point(0, 0), true);
}

void ZRRunningResultViewController2::backBtnClick() { back(); }

// Observing stops first, so the achievement passed on is the one known at this moment. The
// completion works on copies and not on members, because the controller may be gone once the
// dismissal ends. The notification is posted only for a screen opened from a run, and its
// achievement may be null.
void ZRRunningResultViewController2::back() {
    guard_.stopObserving();
    const bool fromRunning = fromRunning_;
    auto achievement = std::make_shared<std::shared_ptr<ZREnergyAchievement>>(runningAchievement_);
    dismissViewControllerAnimated(true, [fromRunning, achievement] {
        if (fromRunning) kDidDismissNotification.post(*achievement);
    });
}

// Nothing is deleted until the alert is confirmed. The screen then closes, even when there was no
// result to delete.
void ZRRunningResultViewController2::deleteBtnClick() {
    auto alert = std::make_shared<ZRAlertView>(kDeleteMessage, "删除", std::string("点错了"), guard_.wrap([this] {
        if (result_) ZRRunService::sharedService().deleteRunningResult(result_);
        back();
    }));
    alert->present();
}

// Both permissions are required, the camera and the photo album; one alone does not open the photo
// flow.
bool ZRRunningResultViewController2::judgeCameraAndAlbumsAuthorizationStates() {
    return phone::ImagePickerController::cameraAuthorizationStatus() == phone::CameraAuthorizationStatus::Authorized &&
           phone::PhotoLibrary::shared().authorizationStatus() == phone::PhotoAuthorizationStatus::Authorized;
}

void ZRRunningResultViewController2::phoneBtnClick() {
    ZRAnalysisService::sharedService().recordEvent(ZRAnalysisEvent::RunningResultPhotoClick);
    // While the album permission is undecided, the system is asked first. The answer itself is
    // ignored here, because enterPhotoOrCamera() reads the current state again.
    if (phone::PhotoLibrary::shared().authorizationStatus() == phone::PhotoAuthorizationStatus::NotDetermined) {
        phone::PhotoLibrary::shared().requestAuthorization(
            guard_.wrap([this](phone::PhotoAuthorizationStatus) { enterPhotoOrCamera(); }));
        return;
    }
    enterPhotoOrCamera();
}

// Without a result the data stays at its defaults. The route image and the address exist only for
// a run with a map page, so an indoor run leaves those two untouched.
ZRShareRunningData ZRRunningResultViewController2::shareRunningData() const {
    ZRShareRunningData data;
    if (!result_) return data;
    data.distance = ZRRunningResultRunPage::distanceText(*result_);
    data.totalTimeCost = ZRRunningResultRunPage::durationText(*result_);
    data.calorie = ZRRunningResultRunPage::calorieText(*result_);
    data.speed = result_->runPace();
    if (withMapView_) {
        data.traceImage = withMapView_->mapView()->drawLine();
        data.mapAdressComponent = withMapView_->mapView()->addressText();
    }
    return data;
}

void ZRRunningResultViewController2::enterPhotoOrCamera() {
    if (!judgeCameraAndAlbumsAuthorizationStates()) {
        auto alert = std::make_shared<ZRAlertView>(kPermissionMessage, "前往设置", std::string("我知道了"), [] {
            phone::Application::shared().openURL(phone::Application::kOpenSettingsURLString);
        });
        alert->present();
        return;
    }
    ZRRoute::ObtainImage route;
    route.presenter = this;
    // The data is gathered at the moment of the tap and handed over in an object of its own,
    // independent of this screen.
    route.shareRunningData = std::make_shared<ZRShareRunningData>(shareRunningData());
    ZRHomeRouter::shared().open(route);
}

// page_ is cut down to a whole number, so halfway through a swipe the left page counts: an offset
// of 374 with pages 375 wide is still the first page.
phone::View* ZRRunningResultViewController2::currentPageView() const {
    if (page_ >= 2) return headView_.get();
    if (page_ == 1) return monkeyView_.get();
    if (inDoorView_) return inDoorView_.get();
    return withMapView_.get();
}

// Each kind of page is changed for the picture, rendered, and put back at once in the same call,
// so the user does not see the share layout.
void ZRRunningResultViewController2::shareBtnClick() {
    ZRAnalysisService::sharedService().recordEvent(ZRAnalysisEvent::RunningResultShareClick);
    phone::View* pageView = currentPageView();
    if (!pageView) return;
    phone::ImagePtr picture;
    if (pageView == withMapView_.get()) {
        auto& map = *withMapView_->mapView();
        // The map's own snapshot is laid at the bottom of the map view while the page is rendered,
        // so the picture has the map beneath the view's other subviews. It is removed right
        // afterwards.
        auto snapshot = std::make_shared<phone::ImageView>(map.bounds());
        snapshot->setImage(map.mapScreen());
        map.insertSubviewAtIndex(snapshot, 0);
        // Moves the distance block to its place for the share picture; setFrameA() below has to
        // follow, or the block would stay there on screen.
        withMapView_->setFrameB();
        picture = ImageHelper::imageFromView(*pageView, false);
        snapshot->removeFromSuperview();
        withMapView_->setFrameA();
    } else if (pageView == inDoorView_.get()) {
        inDoorView_->setFrameB();
        picture = ImageHelper::imageFromView(*pageView, false);
        inDoorView_->setFrameA();
    } else {
        // These two pages show their date only in the shared picture. On screen the controller's
        // own date label does that job, so theirs is hidden again after rendering.
        phone::Label* date = pageView == headView_.get() ? headView_->dateLabel() : monkeyView_->dateLabel();
        date->setHidden(false);
        picture = ImageHelper::imageFromView(*pageView, false);
        date->setHidden(true);
    }
    // The page's bounds serve as the picture's frame because they start at zero; the frame of the
    // second or third page would push the picture off to the right. What the sheet has left below
    // the page becomes its footer.
    shareView_ = std::make_shared<ZRRunningResultShareView>(view()->bounds(), picture, pageView->bounds());
    shareView_->show();
}
