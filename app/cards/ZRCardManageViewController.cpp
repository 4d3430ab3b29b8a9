/*
 * Lists the card targets and opens the matching editor for the row tapped. currentRows() turns the
 * present state of the weight and walk services into rows, viewWillAppear() stores them in rows_
 * and reloads the table, and the table's callbacks answer from that stored copy. For the weight
 * and walking rows a tap asks the services again before a screen is pushed. Nothing is edited
 * here, so a changed target reaches the list at the next appearance.
 */
#include "app/cards/ZRCardManageViewController.h"

#include <cstdio>

#include "app/Foundation/ZRHUD.h"
#include "app/Services/ZRHealthDataService.h"
#include "app/Services/ZRWalkService.h"
#include "app/Services/ZRWeightService.h"
#include "app/cards/ZRCardManageCell.h"
#include "app/cards/ZRStepCountSettingViewController.h"
#include "app/cards/ZRTargetManageViewController.h"
#include "app/stats/ZRTargetWeightViewController1.h"
#include "app/stats/ZRTargetWeightViewController2.h"
#include "app/Records/ZRWeightTarget.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Label.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/TableViewCell.h"

// The view hierarchy shares ownership of the table, which can therefore outlive this object;
// clearing both links keeps it from calling back here. The table is null if the view never loaded.
ZRCardManageViewController::~ZRCardManageViewController() {
    if (table_) {
        table_->setDataSource(nullptr);
        table_->setDelegate(nullptr);
    }
}

// Gives two or three rows. The walking row is there only while its card is enabled, so the last
// row sits at index 1 or 2. The weight row always comes first, hence its hidden line.
std::vector<ZRCardManageViewController::Row> ZRCardManageViewController::currentRows() {
    std::vector<Row> rows;
    char buf[64];
    if (auto target = ZRWeightService::sharedService().currentTarget()) {
        // One decimal is always written: a target of 52.5 gives "目标52.5kg", a target of 50 gives
        // "目标50.0kg".
        std::snprintf(buf, sizeof buf, "目标%0.1fkg", target->targetValue);
        rows.push_back({"体重卡", buf, false, true});
    } else {
        rows.push_back({"体重卡", "未设置目标", false, true});
    }
    auto& walk = ZRWalkService::sharedService();
    if (walk.walkDailCardEnable()) {
        std::snprintf(buf, sizeof buf, "每日%lld步", (long long)walk.currentTargetValue());
        rows.push_back({"计步卡", buf, false, false});
    }
    rows.push_back({"其他卡片的目标", "", true, false});
    return rows;
}

void ZRCardManageViewController::viewDidLoad() {
    ZRNavigationViewController::viewDidLoad();
    setTitleString("卡片管理");
    setLeftButtonImage(phone::imageNamed("fans_return"));
    setTextColor(phone::Color::fromRGB255(34, 34, 34, 0.8));
    setNavigationBackgroundColor(phone::Color::white());
    view()->setBackgroundColor(phone::Color::fromRGB255(246, 246, 246));
    const phone::Rect b = view()->bounds();
    table_ = std::make_shared<phone::TableView>(phone::Rect(0, kTableTop, b.width(), b.height() - kTableTop));
    table_->setBackgroundColor(phone::Color::fromRGB255(246, 246, 246));
    // The rows draw their own lines.
    table_->setSeparatorStyle(phone::TableViewCellSeparatorStyle::None);
    table_->registerCellFactory(ZRCardManageCell::kReuseIdentifier,
                                [](const std::string& id) { return std::make_shared<ZRCardManageCell>(id); });
    table_->setDataSource(this);
    table_->setDelegate(this);
    view()->addSubview(table_);
}

void ZRCardManageViewController::viewWillAppear(bool animated) {
    ZRNavigationViewController::viewWillAppear(animated);
    // A target changed on a pushed screen shows on return.
    rows_ = currentRows();
    // Must follow the assignment above, because the row count and the cells are both read from
    // rows_.
    if (table_) table_->reloadData();
}

phone::TableViewCellPtr ZRCardManageViewController::cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& p) {
    // The cast relies on the factory registered under this identifier in viewDidLoad(). Cells are
    // reused, so both texts and both flags are set each time; otherwise a row could keep the
    // former row's state.
    auto cell = std::static_pointer_cast<ZRCardManageCell>(table.dequeueReusableCellWithIdentifier(ZRCardManageCell::kReuseIdentifier));
    const Row& row = rows_.at(size_t(p.row));
    cell->cardNameLab()->setText(row.title);
    cell->cardIdentifierLab()->setText(row.subtitle);
    cell->cardIdentifierLab()->setHidden(row.subtitleHidden);
    cell->cell_line()->setHidden(row.lineHidden);
    return cell;
}

void ZRCardManageViewController::didSelectRowAtIndexPath(phone::TableView& table, const phone::IndexPath& p) {
    table.deselectRowAtIndexPath(p, true);
    if (size_t(p.row) >= rows_.size()) return;
    auto* nav = navigationController();
    if (!nav) return;
    // Rows are told apart by title because their indexes shift with the walking card. The literals
    // below must match those in currentRows(): a title that matches neither opens the screen for
    // the other cards' targets.
    const std::string& title = rows_[size_t(p.row)].title;
    if (title == "体重卡") {
        if (ZRWeightService::sharedService().currentTarget()) {
            auto vc = std::make_shared<ZRTargetWeightViewController2>();
            vc->isSettingVC = true;
            nav->pushViewController(vc, true);
        } else {
            auto vc = std::make_shared<ZRTargetWeightViewController1>();
            vc->fromPage = 0;
            vc->isNeedBackToCalendar = true;
            vc->isSettingVC = true;
            nav->pushViewController(vc, true);
        }
    } else if (title == "计步卡") {
        // The stored rows can be older than the services' state, so the walking card is checked
        // again here.
        if (ZRHealthDataService::sharedService().isAuthorizeM7() && ZRWalkService::sharedService().walkDailCardEnable())
            nav->pushViewController(std::make_shared<ZRStepCountSettingViewController>(), true);
        else
            ZRHUD::showWithStatus("去日历上添加一张计步卡吧~");
    } else {
        nav->pushViewController(std::make_shared<ZRTargetManageViewController>(), true);
    }
}

void ZRCardManageViewController::showLeftButtonAction(phone::Button&) {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
