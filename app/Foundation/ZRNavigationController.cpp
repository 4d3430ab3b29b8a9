#include "app/Foundation/ZRNavigationController.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

// Screens on which a swipe from the edge must not leave (the game map takes the swipe itself;
// the login and profile steps and the others have no way back).
const char* const kNoBackSwipe[] = {"ZRGameMapViewController", "ZRThirdLoginViewController",
                                    "ZRCompleteInfoViewController1", "ZRSkinDetailViewController",
                                    "ZRCardStatisticalViewController"};

}  // namespace

void ZRNavigationController::viewDidLoad() {
    phone::NavigationController::viewDidLoad();
    // The app's screens draw their own bars: the system's bar is never shown.
    setNavigationBarHidden(true);
    interactivePopGestureRecognizer()->setDelegate(this);
}

std::string ZRNavigationController::classNameOf(const phone::ViewController& vc) {
    const char* mangled = typeid(vc).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && name ? std::string(name.get()) : std::string(mangled);
    // Namespaces do not take part: the rule names classes.
    size_t colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

bool ZRNavigationController::gestureRecognizerShouldBegin(phone::GestureRecognizer&) {
    phone::ViewController* top = topViewController();
    if (!top || isTransitioning()) return false;
    const std::string name = classNameOf(*top);
    if (name == kNoBackSwipe[0]) return false;
    if (viewControllers().size() == 1) return false;
    for (const char* blocked : kNoBackSwipe) {
        if (name == blocked) return false;
    }
    return true;
}
