/*
 * Teaches the scenario runner about the app's services by registering pending-work checks, a text
 * provider and named steps. A step checks its word count, converts its words and then acts on a
 * shared service or on the key window. Bad input and expired waits end in a ScenarioFailure with a
 * message for the script's author. Steps that wait keep the main run loop turning, so that the
 * work they wait for can finish.
 */
#include "phone/services/ScenarioSteps.h"


#include "phone/foundation/Json.h"
#include <cmath>
#include <filesystem>

#include "phone/foundation/RunLoop.h"
#include "phone/media/CaptureSession.h"
#include "phone/media/ImagePickerController.h"
#include "phone/media/PhotoImageManager.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/net/HttpClient.h"
#include "phone/ui/ImageNamedAtScale.h"
#include "phone/ui/AnimationDriver.h"
#include "phone/ui/Window.h"
#include "phone/services/PushClient.h"
#include "phone/services/ShareKit.h"
#include "phone/services/WebView.h"
#include "phone/ui/Application.h"
#include "phone/ui/ScenarioRunner.h"

namespace phone {

namespace {

using Args = std::vector<std::string>;

// Both bounds are inclusive. It must come first in a step, since the steps read a[0] and the words
// after it without checking the size again.
void arity(const Args& a, size_t least, size_t most, const char* usage) {
    if (a.size() < least || a.size() > most) throw ScenarioFailure(std::string("usage: ") + usage);
}

// Refuses valid JSON that is not an object too, such as a list or a number, because payloads and
// extras are looked up by key.
Json jsonArgument(const std::string& word) {
    Json j = parseJsonText(ScenarioRunner::textArgument(word));
    if (j.is_discarded() || !j.is_object()) throw ScenarioFailure("not a JSON object: " + word);
    return j;
}

// The match is exact, so "Success" with a capital is refused.
ShareState outcome(const std::string& word) {
    if (word == "success") return ShareState::Success;
    if (word == "fail") return ShareState::Fail;
    if (word == "cancel") return ShareState::Cancel;
    throw ScenarioFailure("expected success, fail or cancel, not " + word);
}

}  // namespace

// The registered functions capture nothing from here and look up the shared services when they
// run, so they stay valid after this returns.
void installScenarioSteps() {
    // Replies on their way: a wait lets them arrive before the virtual clock moves on.
    ScenarioRunner::addPendingWork([] { return HttpClient::openRequestsInProcess() > 0; });
    // Pictures decoded off the main thread (a list's skylines): a wait lets them come in.
    ScenarioRunner::addPendingWork([] { return imageDecodesInFlight() > 0; });
    // A web page's text is what the runner finds on it.
    ScenarioRunner::addTextProvider([](const View& v) -> std::vector<std::string> {
        // The cast gives null for other kinds of view, which then add no text.
        if (auto* web = dynamic_cast<const WebView*>(&v)) return {web->pageText()};
        return {};
    });
    // Replies of a real server come on other threads, in real time: wait for what they bring to
    // show, running the main queue (the virtual clock stays where it is).
    ScenarioRunner::addStep("await", [](ScenarioRunner& runner, const Args& a) {
        arity(a, 1, 2, "await \"text\" [seconds]");
        const std::string text = ScenarioRunner::textArgument(a[0]);
        // Ten seconds unless the script names another limit.
        const double seconds = a.size() > 1 ? ScenarioRunner::numberArgument(a[1]) : 10;
        if (!RunLoop::main().runUntil([&] { return runner.isTextOnScreen(text); }, seconds))
            throw ScenarioFailure("\"" + text + "\" did not show within " + std::to_string(int(seconds)) + " s");
    });
    ScenarioRunner::addStep("push", [](ScenarioRunner&, const Args& a) {
        arity(a, 1, 1, "push \"alert text\"");
        // Builds {"aps": {"alert": text}}. PushClient drops it without an error if the app has not
        // registered for remote notifications, so the script must let that happen first.
        PushClient::shared().deliverRemoteNotification({{"aps", {{"alert", ScenarioRunner::textArgument(a[0])}}}});
    });
    ScenarioRunner::addStep("push-json", [](ScenarioRunner&, const Args& a) {
        arity(a, 1, 1, "push-json \"{payload}\"");
        // Passes the payload on whole, for scripts that need a badge, a sound or keys of their
        // own.
        PushClient::shared().deliverRemoteNotification(jsonArgument(a[0]));
    });
    ScenarioRunner::addStep("push-message", [](ScenarioRunner&, const Args& a) {
        arity(a, 1, 2, "push-message \"content\" [\"{extras}\"]");
        // Before the login the message is kept by the client and shows up only once it has logged
        // in.
        PushClient::shared().deliverCustomMessage(ScenarioRunner::textArgument(a[0]),
                                                  a.size() > 1 ? jsonArgument(a[1]) : Json::object());
    });
    ScenarioRunner::addStep("share-result", [](ScenarioRunner&, const Args& a) {
        arity(a, 1, 1, "share-result success|fail|cancel");
        ShareKit::shared().queueShareOutcome(outcome(a[0]));
    });
    ScenarioRunner::addStep("login-result", [](ScenarioRunner&, const Args& a) {
        arity(a, 1, 1, "login-result success|fail|cancel");
        ShareKit::shared().queueLoginOutcome(outcome(a[0]));
    });
    ScenarioRunner::addStep("photo-access", [](ScenarioRunner&, const Args& a) {
        arity(a, 1, 1, "photo-access granted|denied");
        // Checked first because the line below takes everything but "granted" as a refusal; a
        // misspelt word would otherwise deny access.
        if (a[0] != "granted" && a[0] != "denied") throw ScenarioFailure("expected granted or denied");
        auto choice = a[0] == "granted" ? PhotoAuthorizationStatus::Authorized : PhotoAuthorizationStatus::Denied;
        PhotoLibrary& library = PhotoLibrary::shared();
        // While the app has not asked yet, only the prepared answer changes and the status stays
        // undetermined. After that the status itself is changed as well.
        library.setUserAnswer(choice);
        // Asked before: the user changes it in the system settings instead.
        if (library.authorizationStatus() != PhotoAuthorizationStatus::NotDetermined)
            library.setAuthorizationStatus(choice);
    });
    ScenarioRunner::addStep("camera-access", [](ScenarioRunner&, const Args& a) {
        arity(a, 1, 1, "camera-access granted|denied");
        if (a[0] != "granted" && a[0] != "denied") throw ScenarioFailure("expected granted or denied");
        auto choice = a[0] == "granted" ? CameraAuthorizationStatus::Authorized : CameraAuthorizationStatus::Denied;
        ImagePickerController::setCameraUserAnswer(choice);
        // The same two cases as for photo access: the status is overwritten only once it has been
        // decided.
        if (ImagePickerController::cameraAuthorizationStatus() != CameraAuthorizationStatus::NotDetermined)
            ImagePickerController::setCameraAuthorizationStatus(choice);
    });
    ScenarioRunner::addStep("photos", [](ScenarioRunner&, const Args& a) {
        arity(a, 1, 1, "photos \"DIR\"");
        std::string dir = ScenarioRunner::textArgument(a[0]);
        std::error_code ec;
        // With the error code, a path that cannot be examined counts as not a folder instead of
        // throwing a filesystem error.
        if (!std::filesystem::is_directory(dir, ec)) throw ScenarioFailure("not a folder: " + dir);
        PhotoLibrary::shared().setLibraryRoot(dir);
    });
    ScenarioRunner::addStep("camera", [](ScenarioRunner&, const Args& a) {
        arity(a, 1, 1, "camera \"FILE\"|\"DIR\"|pattern");
        // Compared with the bare word before it is converted as a text argument. The return ends
        // the step here, so no path is looked up.
        if (a[0] == "pattern") return CaptureDevice::setFrameSource(CaptureFrameSource::testPattern());
        std::string path = ScenarioRunner::textArgument(a[0]);
        std::error_code ec;
        // A path that does not exist is not a directory either, so it is tried as a still picture
        // and caught by the check below.
        auto source = std::filesystem::is_directory(path, ec) ? CaptureFrameSource::folder(path)
                                                              : CaptureFrameSource::stillFile(path);
        // Tested before the source is set, so a bad path leaves the previous source in place.
        if (!source) throw ScenarioFailure("no picture in " + path);
        CaptureDevice::setFrameSource(*source);
    });
    ScenarioRunner::addStep("wait-photos", [](ScenarioRunner& runner, const Args& a) {
        arity(a, 0, 1, "wait-photos [SECONDS]");
        double seconds = a.empty() ? 0.5 : ScenarioRunner::numberArgument(a[0]);
        // Idle means that neither picture requests nor still captures are outstanding.
        auto idle = [] {
            return PhotoImageManager::defaultManager().pendingRequests() == 0 &&
                   CaptureStillImageOutput::pendingCaptures() == 0;
        };
        // A delivery may ask for more (a thumbnail after a list): wait until a pass stays idle.
        for (int i = 0; i < 4; ++i) {
            // Each of the four passes waits for idle and then runs what is queued, which may start
            // new requests for the next pass to wait on. The limit of 30 s applies to each pass,
            // so the step can take up to 120 s before its final wait.
            if (!RunLoop::main().runUntil(idle, 30)) throw ScenarioFailure("pictures still loading after 30 s");
            RunLoop::main().runPending();
        }
        runner.wait(seconds);
    });
    ScenarioRunner::addStep("rotate", [](ScenarioRunner& runner, const Args& a) {
        arity(a, 6, 6, "rotate X Y RADIUS FROM_DEGREES TO_DEGREES SECONDS");
        double x = ScenarioRunner::numberArgument(a[0]), y = ScenarioRunner::numberArgument(a[1]);
        double r = ScenarioRunner::numberArgument(a[2]);
        // Degrees become radians for cos and sin: 90 turns into pi / 2.
        double from = ScenarioRunner::numberArgument(a[3]) * M_PI / 180, to = ScenarioRunner::numberArgument(a[4]) * M_PI / 180;
        double seconds = ScenarioRunner::numberArgument(a[5]);
        Window* w = Window::keyWindow();
        if (!w) throw ScenarioFailure("no window to turn on");
        // With a radius of zero both fingers would lie on the centre and no angle could be seen.
        if (r <= 0) throw ScenarioFailure("the fingers must stay apart");
        // Two fingers on opposite ends of a diameter turning about (x, y).
        runner.wait(0);
        runner.moveFingers(*w, [&](double t) {
            // Runs evenly from one angle to the other: from 0 to 90 degrees, t = 0.5 gives 45.
            const double angle = from + (to - from) * t;
            const Point d(std::cos(angle) * r, std::sin(angle) * r);
            // The points mirror each other, so their midpoint stays at (x, y). With centre (100,
            // 200), radius 50 and angle 0 they are (50, 200) and (150, 200).
            return std::vector<Point>{Point(x - d.x, y - d.y), Point(x + d.x, y + d.y)};
        }, seconds);
        runner.wait(0);
    });
    ScenarioRunner::addStep("wait-share", [](ScenarioRunner& runner, const Args& a) {
        arity(a, 1, 1, "wait-share COUNT");
        // Until the kit has been asked for COUNT shares in all: a share may hop through other
        // threads before it reaches the kit.
        const size_t count = static_cast<size_t>(ScenarioRunner::numberArgument(a[0]));
        // Compares with "at least", so the step passes at once if that many shares were already
        // made.
        if (!RunLoop::main().runUntil([&] { return ShareKit::shared().shares().size() >= count; }, 30))
            throw ScenarioFailure("the kit was not asked for " + a[0] + " shares within 30 s");
        runner.wait(0.5);
    });
    ScenarioRunner::addStep("pinch", [](ScenarioRunner& runner, const Args& a) {
        arity(a, 5, 5, "pinch X Y FROM TO SECONDS");
        double x = ScenarioRunner::numberArgument(a[0]), y = ScenarioRunner::numberArgument(a[1]);
        double from = ScenarioRunner::numberArgument(a[2]), to = ScenarioRunner::numberArgument(a[3]);
        double seconds = ScenarioRunner::numberArgument(a[4]);
        Window* w = Window::keyWindow();
        if (!w) throw ScenarioFailure("no window to pinch");
        // With both ends above zero, the gaps between them are above zero too, and the fingers do
        // not meet on the way.
        if (from <= 0 || to <= 0) throw ScenarioFailure("the fingers must stay apart");
        runner.wait(0);
        runner.moveFingers(*w, [&](double t) {
            // The gap is the full distance between the fingers, half on each side of x at the same
            // height. From 100 to 200 around x = 160, t = 0.5 gives a gap of 150 and fingers at 85
            // and 235. FROM smaller than TO spreads them, the reverse closes them.
            const double gap = from + (to - from) * t;
            return std::vector<Point>{Point(x - gap / 2, y), Point(x + gap / 2, y)};
        }, seconds);
        runner.wait(0);
    });
}

}  // namespace phone
