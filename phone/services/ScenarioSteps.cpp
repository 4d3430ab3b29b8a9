#include "phone/services/ScenarioSteps.h"


#include "phone/foundation/Json.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/services/PushClient.h"
#include "phone/services/ShareKit.h"
#include "phone/services/WebView.h"
#include "phone/ui/Application.h"
#include "phone/ui/ScenarioRunner.h"

namespace phone {

namespace {

using Args = std::vector<std::string>;

void arity(const Args& a, size_t least, size_t most, const char* usage) {
    if (a.size() < least || a.size() > most) throw ScenarioFailure(std::string("usage: ") + usage);
}

Json jsonArgument(const std::string& word) {
    Json j = Json::parse(ScenarioRunner::textArgument(word), nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw ScenarioFailure("not a JSON object: " + word);
    return j;
}

ShareState outcome(const std::string& word) {
    if (word == "success") return ShareState::Success;
    if (word == "fail") return ShareState::Fail;
    if (word == "cancel") return ShareState::Cancel;
    throw ScenarioFailure("expected success, fail or cancel, not " + word);
}

}  // namespace

void installScenarioSteps() {
    // A web page's text is what the runner finds on it.
    ScenarioRunner::addTextProvider([](const View& v) -> std::vector<std::string> {
        if (auto* web = dynamic_cast<const WebView*>(&v)) return {web->pageText()};
        return {};
    });
    ScenarioRunner::addStep("push", [](ScenarioRunner&, const Args& a) {
        arity(a, 1, 1, "push \"alert text\"");
        PushClient::shared().deliverRemoteNotification({{"aps", {{"alert", ScenarioRunner::textArgument(a[0])}}}});
    });
    ScenarioRunner::addStep("push-json", [](ScenarioRunner&, const Args& a) {
        arity(a, 1, 1, "push-json \"{payload}\"");
        PushClient::shared().deliverRemoteNotification(jsonArgument(a[0]));
    });
    ScenarioRunner::addStep("push-message", [](ScenarioRunner&, const Args& a) {
        arity(a, 1, 2, "push-message \"content\" [\"{extras}\"]");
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
        if (a[0] != "granted" && a[0] != "denied") throw ScenarioFailure("expected granted or denied");
        auto choice = a[0] == "granted" ? PhotoAuthorizationStatus::Authorized : PhotoAuthorizationStatus::Denied;
        PhotoLibrary& library = PhotoLibrary::shared();
        library.setUserAnswer(choice);
        // Asked before: the user changes it in the system settings instead.
        if (library.authorizationStatus() != PhotoAuthorizationStatus::NotDetermined)
            library.setAuthorizationStatus(choice);
    });
}

}  // namespace phone
