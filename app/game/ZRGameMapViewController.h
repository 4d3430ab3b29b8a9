#pragma once
// The game map: the screen that hosts the engine. Opening it builds a new engine around the
// game's application object (the GL surface view at the bottom of the screen's view, the engine's
// GL view, the Director, the design size, the search paths ending with the user's folder) and runs
// the game's main scene; the game reports back only by the bridge's notifications (leave, go to
// a run, a city's skin, add companions, show companions), which the screen turns into app
// screens. Every way out ends the engine before the screen goes; the next opening builds it
// afresh. The navigation controller refuses the swipe back while this screen is on top.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "app/Foundation/ZRBaseViewController.h"
#include "app/Records/ZRSNSUser.h"
#include "app/game/ZRPopupView.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/graphics/Geometry.h"

class MainScene;

namespace quillon {
class QLEAGLView;
}

class ZRGameMapViewController : public ZRBaseViewController, public ZRPopupViewDelegate {
public:
    ~ZRGameMapViewController() override;

    bool prefersStatusBarHidden() const override { return true; }
    bool isGameMapScreen() const override { return true; }

    // Ends the engine and leaves: observers removed, animation stopped, the Director ended (it
    // tears itself down at its next pass), then the pop.
    void back();
    // The game's back button: the last frame stays on screen as a picture, then back().
    void exitGameMap(const phone::Notification& note);
    // Ends the engine and asks the home screen for a run (it pops this screen itself).
    void goToRun(const phone::Notification& note);
    // The skin screen of a reached city ({"cityId": number}), the route fetched first when the
    // cache does not list the city.
    void unlockNewSkin(const phone::Notification& note);
    // The login prompt for a visitor, else the companion picker (not while one is open).
    void addFriends(const phone::Notification& note);
    void logingAlertView();
    void addGoingMyWay();
    // A tapped companion marker ({"friends": [account ids]}): the friend alert when several
    // companions stand there, else the user card of the first.
    void showFriendInfo(const phone::Notification& note);
    void setUserPopViewforAccountID(const std::string& accountId);
    void setChangeFollowUserList(const std::vector<std::shared_ptr<ZRSNSUser>>& users);
    void followChange(const phone::Notification& note);
    // The companions' markers rebuilt, on the map layer of the scene that runs now (the one this
    // screen started may have gone with the world map).
    void togetherChange(const phone::Notification& note);
    void calendarChangeStyle(const phone::Notification& note);
    void applicationWillEnterForeground(const phone::Notification& note);
    void applicationDidEnterBackground(const phone::Notification& note);

    // The picker's delegate.
    void showToAddFriendViewController() override;
    void selectedItemForUserList(const std::vector<std::shared_ptr<ZRSNSUser>>& users) override;

    // The engine's surface: its size in points, and the design size it is stretched from.
    static phone::Size surfaceSize();
    static phone::Size designSize();
    // The search paths the engine gets, in order (the writable path and the user's folder
    // resolved).
    static std::vector<std::string> gameSearchPaths();

    // The scene this screen started (not owned; the engine may have replaced it since).
    MainScene* mainScene = nullptr;
    const std::shared_ptr<ZRPopupView>& popupView() const { return popupView_; }
    quillon::QLEAGLView* surfaceView() const { return surfaceView_.get(); }
    // True from the start of the engine until this screen ended it.
    bool engineRunning() const { return engineRunning_; }

protected:
    void viewDidLoad() override;
    // Taken off the navigation stack by another screen (the "Run" shortcut pops to the home):
    // the engine ends as the screen starts to go, its last frame left as a picture, so that the
    // game's notices during the slide open nothing on a stack the map has left.
    void willMoveToParentViewController(phone::ViewController* parent) override;

private:
    void startEngine();
    void endEngine();
    void coverWithLastFrame();
    void registerObservers();
    void removeObservers();
    void openSkinDetail(const std::string& cityId, const phone::Json& entry);

    std::shared_ptr<quillon::QLEAGLView> surfaceView_;
    std::shared_ptr<ZRPopupView> popupView_;
    bool engineRunning_ = false;
    bool observing_ = false;
};
