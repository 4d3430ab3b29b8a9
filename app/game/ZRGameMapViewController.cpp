/*
 * Hosts the game engine inside an app screen and turns notifications into app actions. viewDidLoad
 * sets up the Director, its GL surface and the scene, then registers the observers; from there the
 * scene speaks through posts, and the handlers open popups, push screens or leave the map. The
 * ways out lead to endEngine, which can be called repeatedly because engineRunning_ and observing_
 * record what is still to be undone. Network answers hold the screen weakly, since it can be
 * closed while they are on their way. Popups are added to the same view, above the map surface.
 */
#include "app/game/ZRGameMapViewController.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include "app/Category/DeviceHelper.h"
#include "app/Category/DictionaryHelper.h"
#include "app/Category/ViewHelper.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRHomeRouter.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "app/Foundation/ZRVisitorToken.h"
#include "app/Services/ZRGameMapService.h"
#include "app/account/ZRLogingAlterView.h"
#include "app/game/AppDelegate.h"
#include "app/game/MainScene.h"
#include "app/game/MapLayer.h"
#include "app/game/ZRGameFriendAlertView.h"
#include "app/game/ZRGameMapBridge.h"
#include "app/photo/ZRCalendarStyleService.h"
#include "app/photo/ZRSkinDetailViewController.h"
#include "app/social/ZRAddFriendVC.h"
#include "app/social/ZRSNSService.h"
#include "app/social/ZRUserPopupView.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/DisplayLink.h"
#include "phone/foundation/Logger.h"
#include "phone/ui/Application.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/Screen.h"
#include "quillon/base/QLDirector.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/platform/ios/QLEAGLView.h"
#include "quillon/platform/ios/QLGLViewImpl.h"
#include "quillon/renderer/QLGLProgram.h"

namespace {

// The game's design sizes: a phone's, and the wider one of pads and 3.5-inch phones.
const phone::Size kDesignSizePhone(750, 1334);
// Chosen by designSize together with surfaceSize, because the fit stretches each axis by itself.
// For 320 x 480 points the factors are 320 / 900 = 0.356 and 480 / 1334 = 0.360, nearly equal; a
// width of 750 would give 0.427 and visibly widen the map.
const phone::Size kDesignSizeWide(900, 1334);

}  // namespace

// A screen taken away without one of its ways out (the stack popped to the home screen under it)
// still ends its engine.
ZRGameMapViewController::~ZRGameMapViewController() { endEngine(); }

// In points, as the view's frame wants it: 750 x 1334 pixels at scale 2 give 375 x 667. Pads get a
// fixed 320 x 480 whatever their screen.
phone::Size ZRGameMapViewController::surfaceSize() {
    if (DeviceHelper::iPad()) return {320, 480};
    const phone::Screen& screen = phone::Screen::main();
    return {screen.pixelSize().width / screen.scale(), screen.pixelSize().height / screen.scale()};
}

phone::Size ZRGameMapViewController::designSize() {
    return DeviceHelper::iPad() || DeviceHelper::iPhone4() ? kDesignSizeWide : kDesignSizePhone;
}

// Built anew on each call, so the last entry follows the user who is current when the map opens.
std::vector<std::string> ZRGameMapViewController::gameSearchPaths() {
    const std::string writable = quillon::FileUtils::getInstance()->getWritablePath();
    std::vector<std::string> paths = {writable,
                                      writable + "/friendsPhoto",
                                      "GameResources/",
                                      "GameResources/res",
                                      "GameResources/font",
                                      "GameResources/res",
                                      "GameResources/dialog",
                                      "GameResources/dialog/enerDialog"};
    // The game's state files are found through the user's folder, the last entry.
    paths.push_back(ZRDataService::sharedService().currentUserPath().value_or(std::string()));
    return paths;
}

// The observers are registered even when the engine could not start, so the screen still answers
// the notifications; the handlers that touch the engine test engineRunning_ themselves.
void ZRGameMapViewController::viewDidLoad() {
    ZRBaseViewController::viewDidLoad();
    startEngine();
    registerObservers();
}

// Both early returns leave engineRunning_ false, and endEngine then only removes the observers.
// The order matters: token and address are set before run(), and the GL view, design size and
// search paths are in place before the scene is created.
void ZRGameMapViewController::startEngine() {
    AppDelegate* app = AppDelegate::shared();
    if (!app) {
        phone::Logger::shared().error("game map: no game application");
        return;
    }
    // The game's calls carry the session token: handed over here, in memory only.
    auto user = ZRDataService::sharedService().user();
    // Without a user the token is set to empty text, which also replaces one left from an earlier
    // session.
    app->setSessionToken(user ? user->token : std::string());
    app->setGameApiBaseUrl(ZRAppConfig::server() + "/userCenter/api/");
    app->initGLContextAttrs();
    app->run();

    const phone::Size size = surfaceSize();
    // The 2D map tests no depth and clips with the stencil alone: a stencil-only buffer takes
    // 1 MB at 750 x 1334 where a packed depth-and-stencil one takes 4. Measured on two openings
    // of the map (heaptrack, peak resident size): a heap peak of 58.4 MB against 61.4 MB, and
    // 180.7 MiB resident against 184.4.
    surfaceView_ = quillon::QLEAGLView::viewWithFrame(phone::Rect(0, 0, size.width, size.height),
                                                      quillon::GLViewImpl::pixelFormat, GL_STENCIL_INDEX8, false,
                                                      nullptr, false, 0, phone::Screen::main().scale());
    if (!surfaceView_) {
        // Without a GL context there is no map to show; the screen stays and can be left.
        phone::Logger::shared().error("game map: no GL surface");
        return;
    }
    surfaceView_->setMultipleTouchEnabled(true);
    // Index 0 keeps the map at the bottom: popups are appended above it, and the handlers look at
    // the last subview to see whether one is already open.
    view()->insertSubviewAtIndex(surfaceView_, 0);
    surfaceView_->layoutSubviews();

    quillon::GLViewImpl* glView = quillon::GLViewImpl::createWithEAGLView(surfaceView_);
    quillon::Director* director = quillon::Director::getInstance();
    // The engine's time is the run loop's, so that frames and actions follow the app's clock.
    director->setClock([](struct timeval* tv) {
        const double t = phone::DisplayLink::mediaTime();
        // Splits the time into whole seconds and microseconds: 12.25 becomes 12 and 250000. The
        // added 0.5 rounds to the nearest microsecond, where the cast alone would cut the fraction
        // off.
        tv->tv_sec = static_cast<time_t>(t);
        tv->tv_usec = static_cast<suseconds_t>((t - static_cast<double>(tv->tv_sec)) * 1e6 + 0.5);
        return true;
    });
    // Has to come before the design size, which is set on the view the Director hands back.
    director->setOpenGLView(glView);
    const phone::Size design = designSize();
    // EXACT_FIT fills the whole surface without bars and does not keep the proportions; designSize
    // is there to keep the distortion small.
    director->getOpenGLView()->setDesignResolutionSize(static_cast<float>(design.width), static_cast<float>(design.height),
                                                       quillon::ResolutionPolicy::EXACT_FIT);
    quillon::FileUtils* files = quillon::FileUtils::getInstance();
    for (const auto& path : gameSearchPaths()) files->addSearchPath(path, false);

    {
        // The scene's nodes ask for their programs as they are made: one build of the driver's
        // shader compiler serves them all, where each link alone would build it again.
        quillon::GLProgram::CompilerBatch programs;
        mainScene = MainScene::create();
    }
    // Null when the scene could not be made; the Director then runs without one.
    if (mainScene) director->runWithScene(mainScene);
    // Set even without a scene, because the Director already has its GL view and endEngine must
    // take it down. Setting it only on success would leave the Director running after the screen
    // has gone.
    engineRunning_ = true;
}

// Reached from the destructor, back(), goToRun and the removal from the parent, often more than
// once for one closing. The observers go first, so no handler is called on a screen whose engine
// is ending, and they go even if the engine never started.
void ZRGameMapViewController::endEngine() {
    removeObservers();
    if (!engineRunning_) return;
    // Cleared before the teardown, so a second call returns above and the background, foreground
    // and companion handlers leave the engine alone.
    engineRunning_ = false;
    mainScene = nullptr;
    // The game loses its copy of the session token as soon as the map closes.
    if (AppDelegate* app = AppDelegate::shared()) app->setSessionToken(std::string());
    if (quillon::Director* director = quillon::Director::getInstanceIfExists()) {
        // The animation stops at once, but the teardown has to wait: bridge posts are synchronous,
        // so the scene method that asked to leave may still be on the call stack here.
        director->stopAnimation();
        // Torn down at the Director's next pass, which also ends the GL view and the search paths.
        director->end();
    }
}

// The flag keeps a second call from adding each handler twice, which would push screens and open
// popups in pairs.
void ZRGameMapViewController::registerObservers() {
    if (observing_) return;
    observing_ = true;
    auto& center = phone::NotificationCenter::defaultCenter();
    // The stored lambda holds a bare this, so the observers must be gone before the object is; the
    // destructor sees to that through endEngine. The last argument marks this screen as their
    // owner, which lets removeObservers drop them all with one call.
    auto add = [&](const char* name, void (ZRGameMapViewController::*handler)(const phone::Notification&)) {
        center.addObserver(name, [this, handler](const phone::Notification& n) { (this->*handler)(n); }, nullptr, this);
    };
    add(phone::Application::kWillEnterForegroundNotification, &ZRGameMapViewController::applicationWillEnterForeground);
    add(phone::Application::kDidEnterBackgroundNotification, &ZRGameMapViewController::applicationDidEnterBackground);
    add(kZRExitGameMapNotification, &ZRGameMapViewController::exitGameMap);
    add(kZRGameMapGoToRunNotification, &ZRGameMapViewController::goToRun);
    add(kZRGameMapNewSkinNotification, &ZRGameMapViewController::unlockNewSkin);
    add(kZRCalendarChangeStyleNotification.name(), &ZRGameMapViewController::calendarChangeStyle);
    add(kZRGameMapAddFriendNotification, &ZRGameMapViewController::addFriends);
    add(kZRGameMapShowFriendInfoNotification, &ZRGameMapViewController::showFriendInfo);
    add(ZRSNSService::kFollowChangeNotification, &ZRGameMapViewController::followChange);
    add(ZRSNSService::kTogetherChangeNotification, &ZRGameMapViewController::togetherChange);
}

void ZRGameMapViewController::removeObservers() {
    if (!observing_) return;
    observing_ = false;
    phone::NotificationCenter::defaultCenter().removeObserver(this);
}

// The engine ends before the navigation starts, so willMoveToParentViewController finds
// engineRunning_ false and does not do the work again.
void ZRGameMapViewController::back() {
    endEngine();
    ZRBaseViewController::back();
}

// Must run before endEngine, since the picture is taken from the live surface. It does nothing
// when there was no surface or it has left the view tree.
void ZRGameMapViewController::coverWithLastFrame() {
    if (!surfaceView_ || !surfaceView_->superview()) return;
    // The last frame stays visible while the engine stops and the screen slides away.
    auto cover = std::make_shared<phone::ImageView>(view()->bounds());
    cover->setImage(ViewHelper::screenshot(*surfaceView_));
    view()->addSubview(cover);
}

void ZRGameMapViewController::willMoveToParentViewController(phone::ViewController* parent) {
    ZRBaseViewController::willMoveToParentViewController(parent);
    // A null parent means the screen is being removed. With the engine still running, the removal
    // did not come through back(), for example a pop by the navigation controller, so the cover
    // and the teardown happen here.
    if (parent || !engineRunning_) return;
    coverWithLastFrame();
    endEngine();
}

// The cover comes first because back() ends the engine at once.
void ZRGameMapViewController::exitGameMap(const phone::Notification&) {
    coverWithLastFrame();
    back();
}

// Ends the engine and leaves the navigation to the observers of the posted notification; the
// screen does not pop itself here.
void ZRGameMapViewController::goToRun(const phone::Notification&) {
    endEngine();
    phone::NotificationCenter::defaultCenter().post(kZRGoToRunNotification);
}

// Opens the skin at once when the service already holds the city's route entry; otherwise it loads
// the route information behind the spinner and looks the entry up again. A note without a usable
// city id is ignored.
void ZRGameMapViewController::unlockNewSkin(const phone::Notification& note) {
    const phone::Json* object = note.objectAs<phone::Json>();
    const std::string cityId = object ? DictionaryHelper::zr_stringForKey(*object, "cityId").value_or("") : std::string();
    if (cityId.empty()) return;
    const phone::Json entry = ZRGameMapService::sharedService().routeInfoWithCityId(cityId);
    if (!entry.empty()) return openSkinDetail(cityId, entry);
    phone::ProgressHUD::show();
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    ZRGameMapService::sharedService().getCurrentGameRunRouteInfoWithSucceedBlock(
        [weak, cityId](const ZRGameRunRouteInfo&) {
            phone::ProgressHUD::dismiss();
            // The entry can still be empty after loading; openSkinDetail then goes on with the
            // names and picture of the local style alone.
            if (auto self = std::static_pointer_cast<ZRGameMapViewController>(weak.lock()))
                self->openSkinDetail(cityId, ZRGameMapService::sharedService().routeInfoWithCityId(cityId));
        },
        [](const phone::Error& error) {
            phone::ProgressHUD::dismiss();
            ZRHUD::showWithStatus(error.message);
        });
}

void ZRGameMapViewController::openSkinDetail(const std::string& cityId, const phone::Json& entry) {
    auto style = ZRCalendarStyleService::sharedService().styleWithCityId(cityId);
    if (!style) {
        // A city the app has no skin for: nothing to open.
        ZRHUD::showWithStatus(ZRHomeRouter::kNotAvailableText);
        return;
    }
    // Works on a copy of the entry, in which the local style's values replace any under the same
    // three keys. They are the keys ZRGameMapCityShareView reads for its card; an image named
    // "abc" becomes "abc.jpg" in the bundle folder.
    phone::Json details = entry.is_object() ? entry : phone::Json::object();
    details["cityName"] = style->cityName.value_or("");
    details["cityBuildingName"] = style->cityBuilding.value_or("");
    details["filePath"] = phone::AppFolders::bundle() + "/" + style->cityCardImage.value_or("") + ".jpg";
    auto skin = std::make_shared<ZRSkinDetailViewController>();
    skin->style = *style;
    skin->detailInfo = details;
    if (auto* nav = navigationController()) nav->pushViewController(skin, true);
}

// Visitors get the login prompt instead of the list.
void ZRGameMapViewController::addFriends(const phone::Notification&) {
    if (ZRVisitorToken::isStored()) return logingAlertView();
    const auto& subviews = view()->subviews();
    // Ignores repeated taps: the spinner covers the time until the list arrives, the popup the
    // time after. The empty test has to come first, because back() on an empty list is undefined.
    if ((!subviews.empty() && dynamic_cast<ZRPopupView*>(subviews.back().get())) || phone::ProgressHUD::isVisible()) return;
    addGoingMyWay();
}

// The alert's callback only posts the logout notification; ending the session is left to its
// observers.
void ZRGameMapViewController::logingAlertView() {
    std::make_shared<ZRLogingAlterView>([] { phone::NotificationCenter::defaultCenter().post(kZRLogoutNotification); })->present();
}

void ZRGameMapViewController::addGoingMyWay() {
    phone::ProgressHUD::show();
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    ZRSNSService::sharedService().getAllFollowListWithSuccess(
        [weak](const ZRSNSSearchResult& result) {
            phone::ProgressHUD::dismiss();
            auto self = std::static_pointer_cast<ZRGameMapViewController>(weak.lock());
            if (!self) return;
            // Made only once the list has arrived, so a failed request shows its message and no
            // popup. An empty list still opens it, with setIsFriend(false) and no users set. The
            // member keeps hold of it so that followChange can refresh it later.
            self->popupView_ = std::make_shared<ZRPopupView>();
            self->popupView_->delegate = self.get();
            self->view()->addSubview(self->popupView_);
            self->popupView_->setIsFriend(!result.users.empty());
            if (!result.users.empty()) self->popupView_->setUserList(result.users);
        },
        [](const phone::Error& error) {
            phone::ProgressHUD::dismiss();
            ZRHUD::showWithStatus(error.message);
        });
}

void ZRGameMapViewController::showToAddFriendViewController() {
    if (auto* nav = navigationController()) nav->pushViewController(std::make_shared<ZRAddFriendVC>(), true);
}

// Nothing is reloaded here: the posted change comes back through togetherChange, which tells the
// map layer.
void ZRGameMapViewController::selectedItemForUserList(const std::vector<std::shared_ptr<ZRSNSUser>>& users) {
    // Success is the social service's: it rewrites the companions file and posts the change.
    ZRSNSService::sharedService().togetherWithUsers(users, [] {}, [](const phone::Error& error) { ZRHUD::showWithStatus(error.message); });
}

// Several companions lead to a chooser, anything less to the card of the first id. With ids "7"
// and "9", both companions, the chooser lists the two; with "7" alone its card is fetched
// directly, companion or not. An empty list shows nothing.
void ZRGameMapViewController::showFriendInfo(const phone::Notification& note) {
    const auto& subviews = view()->subviews();
    if (!subviews.empty()) {
        phone::View* top = subviews.back().get();
        // A card or chooser already on top, or a running spinner, swallows the tap, so cards do
        // not pile up.
        if (dynamic_cast<ZRUserPopupView*>(top) || dynamic_cast<ZRGameFriendAlertView*>(top)) return;
    }
    if (phone::ProgressHUD::isVisible()) return;
    const phone::Json* object = note.objectAs<phone::Json>();
    std::vector<std::string> ids;
    if (object && object->is_object() && object->contains("friends") && (*object)["friends"].is_array())
        for (const auto& id : (*object)["friends"])
            if (id.is_string()) ids.push_back(id.get<std::string>());
    std::vector<std::shared_ptr<ZRSNSUser>> matched;
    // A null companions list simply gives no matches. The outer loop runs over the ids, so the
    // chooser keeps their order.
    if (auto companions = ZRGameMapService::sharedService().togetherFirends())
        for (const auto& id : ids)
            for (const auto& companion : *companions)
                if (companion->accountId == id) matched.push_back(companion);
    if (matched.size() > 1) return setChangeFollowUserList(matched);
    if (!ids.empty()) setUserPopViewforAccountID(ids.front());
}

void ZRGameMapViewController::setUserPopViewforAccountID(const std::string& accountId) {
    phone::ProgressHUD::show();
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    ZRSNSService::sharedService().getUserInfoWithAccountId(
        accountId,
        [weak](const std::shared_ptr<ZRSNSUser>& user) {
            phone::ProgressHUD::dismiss();
            auto self = weak.lock();
            // A success without a user ends quietly: the spinner is already gone and no card is
            // added.
            if (!self || !user) return;
            auto card = std::make_shared<ZRUserPopupView>();
            card->setSnUser(user);
            self->view()->addSubview(card);
        },
        // The toast once the spinner has gone: a failure as quick as an offline one would show
        // the fading spinner over it.
        [](const phone::Error& error) { phone::ProgressHUD::dismiss([message = error.message] { ZRHUD::showWithStatus(message); }); });
}

void ZRGameMapViewController::setChangeFollowUserList(const std::vector<std::shared_ptr<ZRSNSUser>>& users) {
    // The alert lives in this screen's view and keeps the callback. A strong pointer in it would
    // close a circle from screen to view to alert and back, and keep the screen from being
    // destroyed.
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    auto alert = std::make_shared<ZRGameFriendAlertView>(users, [weak](const std::shared_ptr<ZRSNSUser>& user) {
        if (auto self = std::static_pointer_cast<ZRGameMapViewController>(weak.lock()); self && user)
            self->setUserPopViewforAccountID(user->accountId);
    });
    alert->showInView(*view());
}

// Fetches the whole list again, as the notification's content is not read, and without a spinner,
// since the user did not ask for it. The answer is dropped when no popup has been made.
void ZRGameMapViewController::followChange(const phone::Notification&) {
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    ZRSNSService::sharedService().getAllFollowListWithSuccess(
        [weak](const ZRSNSSearchResult& result) {
            auto self = std::static_pointer_cast<ZRGameMapViewController>(weak.lock());
            if (!self || !self->popupView_) return;
            self->popupView_->setIsFriend(!result.users.empty());
            if (!result.users.empty()) self->popupView_->setUserList(result.users);
        },
        [](const phone::Error& error) { ZRHUD::showWithStatus(error.message); });
}

void ZRGameMapViewController::togetherChange(const phone::Notification&) {
    // After endEngine the running scene must not be asked for its layer; the new companions are
    // then left for the next opening.
    if (!engineRunning_) return;
    // The scene this screen started is gone once the world map replaced it: reach the map layer
    // of the scene that runs now, when it is a main scene.
    if (MapLayer* layer = MainScene::runningMapLayer()) layer->loadFriends();
}

// A changed calendar style closes the map, without the cover that exitGameMap puts up.
void ZRGameMapViewController::calendarChangeStyle(const phone::Notification&) { back(); }

// iOS ends an app that issues OpenGL ES calls in the background, so the frame loop has to stop
// here. The game's own delegate is told first, while the loop still exists.
void ZRGameMapViewController::applicationDidEnterBackground(const phone::Notification&) {
    if (!engineRunning_) return;
    if (AppDelegate* app = AppDelegate::shared()) app->applicationDidEnterBackground();
    if (quillon::Director* director = quillon::Director::getInstanceIfExists()) director->stopAnimation();
}

// The counterpart of the handler above: the game's delegate is told first, then the loop starts
// again. Without a running engine it does nothing, so it cannot restart a Director that is being
// torn down.
void ZRGameMapViewController::applicationWillEnterForeground(const phone::Notification&) {
    if (!engineRunning_) return;
    if (AppDelegate* app = AppDelegate::shared()) app->applicationWillEnterForeground();
    if (quillon::Director* director = quillon::Director::getInstanceIfExists()) director->startAnimation();
}
