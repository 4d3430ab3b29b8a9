/*
 * Reads the logged calls from the signed-in user's database once, in viewDidLoad, into items_, and
 * serves the table from that vector alone. Row numbers index items_ directly, both when a cell is
 * filled and when a tap opens the details, so its order and size must not change behind the
 * table's back.
 */
#include "app/Shell/APIDebug/ZRDebugListViewController.h"

#include "app/DataCenter/ZRDataService.h"
#include "app/Shell/APIDebug/ZRAPIDebugDetailViewController.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/NavigationItem.h"

ZRDebugListViewController::~ZRDebugListViewController() {
    // table_ is null if the view never loaded. The view shares ownership of the table, so its raw
    // pointers to this object are cleared before the object goes.
    if (table_) {
        table_->setDataSource(nullptr);
        table_->setDelegate(nullptr);
    }
}

void ZRDebugListViewController::viewDidLoad() {
    navigationItem()->setTitle(titleText);
    auto& data = ZRDataService::sharedService();
    // With nobody signed in the database is not asked for: items_ stays empty and the table is
    // built with no rows.
    if (auto db = data.user() ? data.database() : nullptr) {
        auto records = db->objects<ZRAPIDebugInfo>();
        if (failRequest) records = records.where("succeed == %@", false);
        for (auto& info : records.sorted("date", false).toVector()) items_.push_back({info});
    }
    table_ = std::make_shared<phone::TableView>(view()->bounds(), phone::TableViewStyle::Grouped);
    table_->setAutoresizingMask(phone::AutoresizingFlexibleWidth | phone::AutoresizingFlexibleHeight);
    table_->registerCellFactory(ZRAPIDebugListCell::kReuseIdentifier,
                                [](const std::string& id) { return std::make_shared<ZRAPIDebugListCell>(id); });
    table_->setDataSource(this);
    table_->setDelegate(this);
    view()->addSubview(table_);
}

phone::TableViewCellPtr ZRDebugListViewController::cellForRowAtIndexPath(phone::TableView& table,
                                                                         const phone::IndexPath& indexPath) {
    auto cell = std::static_pointer_cast<ZRAPIDebugListCell>(
        table.dequeueReusableCellWithIdentifier(ZRAPIDebugListCell::kReuseIdentifier, indexPath));
    cell->setItem(items_.at(static_cast<size_t>(indexPath.row)));
    return cell;
}

void ZRDebugListViewController::didSelectRowAtIndexPath(phone::TableView& table, const phone::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    auto detail = std::make_shared<ZRAPIDebugDetailViewController>();
    detail->debugInfo = items_.at(static_cast<size_t>(indexPath.row)).debugInfo;
    if (auto* nav = navigationController()) nav->pushViewController(detail, true);
}
