/*
 * Moves the application between Inactive, Active and Background, calling the delegate first and
 * posting the matching notification after it. Background tasks are kept by id, and timers set
 * while in the background share one deadline, backgroundSince_ + timeAllowed_. Incoming URLs are
 * split by AppURL and must match a declared scheme before the delegate sees them, while outgoing
 * ones are only recorded. The status bar answers are worked out anew at each call from the
 * application's own settings and the key window's controllers.
 */
#include "phone/ui/Application.h"

#include <algorithm>
#include <cctype>

#include "phone/foundation/Logger.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/RunLoop.h"
#include "phone/ui/UiError.h"
#include "phone/ui/UiState.h"
#include "phone/ui/Screen.h"
#include "phone/ui/ViewController.h"
#include "phone/ui/Window.h"

namespace phone {

AppURL::AppURL(std::string text) : text_(std::move(text)) {
    std::string rest = text_;
    auto colon = rest.find(':');
    auto firstSpecial = rest.find_first_of("/?#");
    // A colon ends a scheme only when it comes before any '/', '?' or '#', so "/a:b" has none. A
    // leading colon gives no scheme either.
    if (colon != std::string::npos && (firstSpecial == std::string::npos || colon < firstSpecial) && colon > 0) {
        scheme_ = rest.substr(0, colon);
        rest = rest.substr(colon + 1);
    }
    // The fragment goes before the query is looked for, so a '?' behind the '#' is never taken as
    // the start of a query.
    auto hash = rest.find('#');
    if (hash != std::string::npos) rest = rest.substr(0, hash);
    auto q = rest.find('?');
    if (q != std::string::npos) {
        query_ = rest.substr(q + 1);
        rest = rest.substr(0, q);
    }
    if (rest.rfind("//", 0) == 0) {
        rest = rest.substr(2);
        auto slash = rest.find('/');
        // With no slash the count is npos, and substr then takes all that is left as the host.
        host_ = rest.substr(0, slash);
        path_ = slash == std::string::npos ? std::string() : rest.substr(slash);
    } else {
        path_ = rest;
    }
}

Application& Application::shared() { return UiState::shared().application(); }

void Application::post(const char* name) {
    NotificationCenter::defaultCenter().post(name, this);
}

// A second launch throws before anything changes. The flag is set ahead of the delegate call, so
// launching again from inside that hook throws too. A delegate that answers false skips openURL,
// yet the application still becomes active and the caller gets the false.
bool Application::launch(std::shared_ptr<ApplicationDelegate> delegate, const LaunchOptions& options) {
    if (launched_) throwUiError(UiError::AlreadyLaunched, "the application is already launched");
    launched_ = true;
    delegate_ = std::move(delegate);
    state_ = ApplicationState::Inactive;
    bool ok = delegate_ ? delegate_->didFinishLaunchingWithOptions(*this, options) : true;
    // Launched to open a URL: the app is then asked to open it, unless launching said no.
    if (ok && delegate_ && options.url && declaresURLScheme(options.url->scheme()))
        delegate_->openURL(*this, *options.url, nullptr);
    post(kDidFinishLaunchingNotification);
    becomeActive();
    return ok;
}

// The hook and the notification run while the state still reads Active; becomeActive() does the
// reverse and changes the state first.
void Application::resignActive() {
    if (state_ != ApplicationState::Active) return;
    if (delegate_) delegate_->willResignActive(*this);
    post(kWillResignActiveNotification);
    state_ = ApplicationState::Inactive;
}

void Application::becomeActive() {
    if (state_ == ApplicationState::Active) return;
    state_ = ApplicationState::Active;
    if (delegate_) delegate_->didBecomeActive(*this);
    post(kDidBecomeActiveNotification);
}

void Application::enterBackground() {
    if (state_ == ApplicationState::Background) return;
    // Does nothing when already Inactive, so from there only the background hook and notification
    // follow.
    resignActive();
    state_ = ApplicationState::Background;
    // Set before the delegate is called, because a task begun inside didEnterBackground takes its
    // deadline from this value.
    backgroundSince_ = RunLoop::main().now();
    if (delegate_) delegate_->didEnterBackground(*this);
    post(kDidEnterBackgroundNotification);
    startExpiryTimers();
}

void Application::enterForeground() {
    if (state_ != ApplicationState::Background) return;
    // Timers go first, so no task expires on the way back. The tasks themselves stay and are timed
    // again at the next enterBackground().
    stopExpiryTimers();
    state_ = ApplicationState::Inactive;
    if (delegate_) delegate_->willEnterForeground(*this);
    post(kWillEnterForegroundNotification);
    becomeActive();
}

bool Application::declaresURLScheme(const std::string& scheme) const {
    auto lower = [](std::string s) {
        // tolower takes an unsigned char value here, since a negative char would be undefined
        // behaviour.
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    if (scheme.empty()) return false;
    return std::any_of(urlSchemes_.begin(), urlSchemes_.end(),
                       [&](const std::string& declared) { return lower(declared) == lower(scheme); });
}

bool Application::handleOpenURL(const std::string& url, const Json& options) {
    AppURL parsed(url);
    // The system hands an app only the URLs of the schemes it declares.
    if (!delegate_ || !declaresURLScheme(parsed.scheme())) return false;
    return delegate_->openURL(*this, parsed, options);
}

void Application::performShortcutItem(const ShortcutItem& item, std::function<void(bool)> completion) {
    // An empty completion is replaced, so the delegate can call it without a check.
    if (!completion) completion = [](bool) {};
    if (!delegate_) return completion(false);
    delegate_->performActionForShortcutItem(*this, item, std::move(completion));
}

void Application::performBackgroundFetch(std::function<void(int)> completion) {
    if (!completion) completion = [](int) {};
    if (!delegate_) return completion(1);
    delegate_->performFetchWithCompletionHandler(*this, std::move(completion));
}

void Application::reset() {
    // Must come before the map is cleared, which would lose the timer ids. As ids restart at 1, a
    // leftover timer could otherwise expire a new task with the same id.
    stopExpiryTimers();
    tasks_.clear();
    delegate_.reset();
    state_ = ApplicationState::Inactive;
    launched_ = false;
    nextTask_ = 1;
    timeAllowed_ = kDefaultBackgroundTimeAllowed;
    remoteControl_ = false;
    fetchInterval_ = kBackgroundFetchIntervalNever;
    badge_ = 0;
    idleTimerDisabled_ = false;
    statusBarHidden_ = false;
    statusBarStyle_ = StatusBarStyle::Default;
    openedURLs_.clear();
    urlSchemes_.clear();
}

BackgroundTaskIdentifier Application::beginBackgroundTask(std::function<void()> expiration) {
    BackgroundTaskIdentifier id = nextTask_++;
    Task& t = tasks_[id];
    t.expiration = std::move(expiration);
    if (state_ == ApplicationState::Background) {
        // The deadline counts from entering the background, not from the start of the task:
        // entered at 100 with 180 allowed, a task begun at 150 expires at 280.
        double at = backgroundSince_ + timeAllowed_;
        t.timer = RunLoop::main().postAt(at, [this, id] { expire(id); });
    }
    return id;
}

void Application::endBackgroundTask(BackgroundTaskIdentifier id) {
    auto it = tasks_.find(id);
    if (it == tasks_.end()) return;
    if (it->second.timer) RunLoop::main().cancel(it->second.timer);
    tasks_.erase(it);
}

bool Application::isBackgroundTaskRunning(BackgroundTaskIdentifier id) const { return tasks_.count(id) != 0; }

void Application::setBackgroundTimeAllowed(double seconds) {
    // Negative times become 0. In the background every task is timed again from the original
    // entry: entered at 100, a change to 60 made at 130 moves the deadline to 160.
    timeAllowed_ = std::max(0.0, seconds);
    if (state_ == ApplicationState::Background) {
        stopExpiryTimers();
        startExpiryTimers();
    }
}

double Application::backgroundTimeRemaining() const {
    if (state_ != ApplicationState::Background) return timeAllowed_;
    return std::max(0.0, backgroundSince_ + timeAllowed_ - RunLoop::main().now());
}

void Application::startExpiryTimers() {
    double at = backgroundSince_ + timeAllowed_;
    for (auto& [id, task] : tasks_) {
        if (task.timer) continue;  // begun in the background: already timed
        // A plain copy for the lambda, as capturing a structured binding directly is not allowed
        // before C++20.
        BackgroundTaskIdentifier tid = id;
        task.timer = RunLoop::main().postAt(at, [this, tid] { expire(tid); });
    }
}

void Application::stopExpiryTimers() {
    for (auto& entry : tasks_) {
        if (entry.second.timer) RunLoop::main().cancel(entry.second.timer);
        entry.second.timer = 0;
    }
}

void Application::expire(BackgroundTaskIdentifier id) {
    auto it = tasks_.find(id);
    if (it == tasks_.end()) return;
    // This timer has fired, so clearing its id keeps endBackgroundTask() from cancelling it when
    // the handler ends the task.
    it->second.timer = 0;
    // Copied because the handler may end its own task, which erases the entry and would destroy
    // the function while it runs. For the same reason the task is looked up again by id
    // afterwards, not through the iterator.
    auto handler = it->second.expiration;
    if (handler) handler();
    // A task its handler did not end would get the app killed; here it just ends.
    if (tasks_.count(id)) {
        Logger::shared().warn("background task " + std::to_string(id) + " expired without being ended");
        tasks_.erase(id);
    }
}

// Any non-empty scheme will do; the app's declared schemes play no part here.
bool Application::canOpenURL(const std::string& url) const { return !AppURL(url).scheme().empty(); }

bool Application::openURL(const std::string& url, std::function<void(bool)> completion) {
    bool ok = canOpenURL(url);
    if (ok) openedURLs_.push_back(url);
    // The answer is captured by value and delivered through the run loop, so the completion does
    // not depend on the caller's variables.
    if (completion) RunLoop::main().post([completion, ok] { completion(ok); });
    return ok;
}

void Application::setStatusBarHidden(bool h, StatusBarAnimation animation) {
    (void)animation;  // the strip is drawn per frame: it simply is or is not there
    statusBarHidden_ = h;
}

void Application::setStatusBarStyle(StatusBarStyle s, bool animated) {
    (void)animated;
    statusBarStyle_ = s;
}

// The application's flag wins over everything. Without a key window, a root controller or a
// deciding controller, the bar counts as visible.
bool Application::isStatusBarVisible() const {
    if (statusBarHidden_) return false;
    Window* key = keyWindow();
    if (!key || !key->rootViewController()) return true;
    ViewController* decider = statusBarDecidingController(key->rootViewController().get());
    return !(decider && decider->prefersStatusBarHidden());
}

StatusBarStyle Application::visibleStatusBarStyle() const {
    Window* key = keyWindow();
    if (!key || !key->rootViewController()) return statusBarStyle_;
    ViewController* decider = statusBarDecidingController(key->rootViewController().get(), true);
    return decider ? decider->preferredStatusBarStyle() : statusBarStyle_;
}

Rect Application::statusBarFrame() const {
    if (!isStatusBarVisible()) return Rect::zero();
    return Rect(0, 0, Screen::main().bounds().width(), kStatusBarHeight);
}

std::vector<Window*> Application::windows() const { return Window::allWindows(); }

Window* Application::keyWindow() const { return Window::keyWindow(); }

std::vector<Window*> Application::visibleWindowsBackToFront() const {
    std::vector<Window*> out;
    for (Window* w : Window::allWindows())
        if (!w->isHidden() && w->alpha() > 0) out.push_back(w);
    // The stable sort keeps creation order within a level: windows A, B, C at levels 0, 1, 0 come
    // out as A, C, B.
    std::stable_sort(out.begin(), out.end(),
                     [](Window* a, Window* b) { return a->windowLevel() < b->windowLevel(); });
    return out;
}

}  // namespace phone
