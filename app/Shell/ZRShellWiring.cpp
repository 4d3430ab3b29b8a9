/*
 * Connects the app's services to its screens. install() fills the services' hooks with functions
 * that show an alert, a toast or a queued popup, and it gives ViewHelper a factory for each cell,
 * header and footer that is looked up by name. When a service has something to say, it calls its
 * hook and the function set here chooses the view. An event raised before install() has run does
 * not reach these functions, so it belongs early in the launch.
 */
#include "app/Shell/ZRShellWiring.h"

#include <memory>

#include "app/Category/ViewHelper.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRPopupQueue.h"
#include "app/Foundation/ZRServiceAlert.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRHealthDataService.h"
#include "app/Services/ZRRunningLocationManager.h"
#include "app/Services/ZRUserService.h"
#include "app/Services/ZRWalkService.h"
#include "app/Services/ZRWeightService.h"
#include "app/Shell/ZRHomeRoutes.h"
#include "app/account/ZRFeedbackTipsView.h"
#include "app/Running/ZRRunRecordCell.h"
#include "app/Running/ZRRunRecordFooterView.h"
#include "app/Running/ZRRunRecordHeaderView.h"
#include "app/account/ZRNewVersionTipsView.h"
#include "app/cards/ZRCardManageCell.h"
#include "app/cards/ZRCardTableViewCell.h"
#include "app/cards/ZRNormalCardTableViewCell.h"
#include "app/photo/ZRSkinListCell.h"

namespace {
// Chooses between two forms of alert. With neither a cancel title nor a confirm block, the short
// one-button form is enough. If either is there, the full alert is built, so a confirm block
// without a cancel title still gets called.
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
    // The interface files the app ships, by name.
    ViewHelper::registerNib("ZRCardTableViewCell", [] { return std::make_shared<ZRCardTableViewCell>(); });
    // The factories make a new view on each call. This cell's constructor takes its reuse
    // identifier, so the factory passes it along.
    ViewHelper::registerNib("ZRCardManageCell",
                            [] { return std::make_shared<ZRCardManageCell>(ZRCardManageCell::kReuseIdentifier); });
    ViewHelper::registerNib("ZRNormalCardTableViewCell", [] { return std::make_shared<ZRNormalCardTableViewCell>(); });
    ViewHelper::registerNib("ZRRunRecordCell", [] { return std::make_shared<ZRRunRecordCell>(); });
    ViewHelper::registerNib("ZRRunRecordHeaderView", [] { return std::make_shared<ZRRunRecordHeaderView>(); });
    ViewHelper::registerNib("ZRRunRecordFooterView", [] { return std::make_shared<ZRRunRecordFooterView>(); });
    ViewHelper::registerNib("ZRSkinListCell", [] { return std::make_shared<ZRSkinListCell>(); });
    ZRHealthDataService::sharedService().setAlertHook(showServiceAlert);
    ZRRunningLocationManager::setAlertHook(showServiceAlert);
    // The lambda captures nothing, so the services can keep it after install() returns.
    auto toast = [](const std::string& text) { ZRHUD::showWithStatus(text); };
    ZRCardService::sharedService().setStatusHook(toast);
    ZRWalkService::setStatusHook(toast);
    ZRWeightService::sharedService().setStatusHook(toast);
    ZRDataService::sharedService().setAlertHook(showServiceAlert);
    auto& users = ZRUserService::sharedService();
    users.setNewVersionHook([](const phone::Json& version) {
        // Asked when the version arrives and not at installation, so the answer is current. Popups
        // go through the shared queue instead of being shown directly.
        if (ZRNewVersionTipsView::needToShow())
            ZRPopupQueue::sharedQueue().addView(std::make_shared<ZRNewVersionTipsView>(version));
    });
    users.setFeedbackHook([] { ZRPopupQueue::sharedQueue().addView(std::make_shared<ZRFeedbackTipsView>()); });
}
