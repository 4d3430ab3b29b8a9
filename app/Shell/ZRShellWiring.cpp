#include "app/Shell/ZRShellWiring.h"

#include <memory>

#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRPopupQueue.h"
#include "app/Foundation/ZRServiceAlert.h"
#include "app/Services/ZRHealthDataService.h"
#include "app/Services/ZRRunningLocationManager.h"
#include "app/Services/ZRUserService.h"
#include "app/Shell/ZRHomeRoutes.h"
#include "app/account/ZRFeedbackTipsView.h"
#include "app/account/ZRNewVersionTipsView.h"

namespace {
void showServiceAlert(const ZRServiceAlert& alert) {
    if (!alert.cancelTitle && !alert.confirmBlock) {
        ZRAlertView::showWithMessage(alert.message, alert.confirmTitle);
        return;
    }
    std::make_shared<ZRAlertView>(alert.message, alert.confirmTitle, alert.cancelTitle, alert.confirmBlock)->present();
}
}  // namespace

void ZRShellWiring::install() {
    ZRHomeRoutes::install();
    ZRHealthDataService::sharedService().setAlertHook(showServiceAlert);
    ZRRunningLocationManager::setAlertHook(showServiceAlert);
    auto& users = ZRUserService::sharedService();
    users.setNewVersionHook([](const phone::Json& version) {
        if (ZRNewVersionTipsView::needToShow())
            ZRPopupQueue::sharedQueue().addView(std::make_shared<ZRNewVersionTipsView>(version));
    });
    users.setFeedbackHook([] { ZRPopupQueue::sharedQueue().addView(std::make_shared<ZRFeedbackTipsView>()); });
}
