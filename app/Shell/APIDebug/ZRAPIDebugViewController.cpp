/*
 * Offers two rows that open the same list screen, once for all calls and once for the failed ones.
 * The menu is presented inside its own navigation controller, which both the close button and the
 * row taps go through: one dismisses it, the other pushes the list onto it.
 */
#include "app/Shell/APIDebug/ZRAPIDebugViewController.h"

#include "app/Shell/APIDebug/ZRDebugListViewController.h"
#include "phone/ui/BarButtonItem.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/NavigationItem.h"
#include "phone/ui/Window.h"

namespace zr_api_debug_menu {
constexpr const char* kCellId = "ZRAPIDebugMenuCell";
}

// Clears the table's raw pointers to this object, as the table is shared and may live longer.
ZRAPIDebugViewController::~ZRAPIDebugViewController() {
    if (table_) {
        table_->setDataSource(nullptr);
        table_->setDelegate(nullptr);
    }
}

void ZRAPIDebugViewController::present() {
    phone::Window* key = phone::Window::keyWindow();
    // Without a key window or a root controller there is nothing to present from, so the call does
    // nothing.
    if (!key || !key->rootViewController()) return;
    auto nav = std::make_shared<phone::NavigationController>(std::make_shared<ZRAPIDebugViewController>());
    key->rootViewController()->presentViewController(nav, true);
}

void ZRAPIDebugViewController::viewDidLoad() {
    navigationItem()->setTitle("API Debug");
    navigationItem()->setLeftBarButtonItem(std::make_shared<phone::BarButtonItem>(
        "关闭", phone::BarButtonItemStyle::Plain, [this](phone::BarButtonItem&) {
            if (auto* nav = navigationController()) nav->dismissViewControllerAnimated(true, nullptr);
        }));
    table_ = std::make_shared<phone::TableView>(view()->bounds(), phone::TableViewStyle::Grouped);
    table_->setAutoresizingMask(phone::AutoresizingFlexibleWidth | phone::AutoresizingFlexibleHeight);
    table_->registerCellFactory(zr_api_debug_menu::kCellId,
                                [](const std::string& id) { return std::make_shared<phone::TableViewCell>(id); });
    table_->setDataSource(this);
    table_->setDelegate(this);
    view()->addSubview(table_);
}

phone::TableViewCellPtr ZRAPIDebugViewController::cellForRowAtIndexPath(phone::TableView& table,
                                                                        const phone::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier(zr_api_debug_menu::kCellId, indexPath);
    cell->setAccessoryType(phone::TableViewCellAccessoryType::DisclosureIndicator);
    // Row 0 is all requests and row 1 the failed ones; didSelectRowAtIndexPath relies on the same
    // order.
    cell->textLabel()->setText(indexPath.row == 0 ? kAllRequestsTitle : kFailedRequestsTitle);
    return cell;
}

void ZRAPIDebugViewController::didSelectRowAtIndexPath(phone::TableView& table, const phone::IndexPath& indexPath) {
    // Removes the highlight at once, so the row is not still selected when the user comes back
    // from the list.
    table.deselectRowAtIndexPath(indexPath, true);
    auto list = std::make_shared<ZRDebugListViewController>();
    list->titleText = indexPath.row == 0 ? kAllRequestsTitle : kFailedRequestsTitle;
    // Row 1 sets the filter and row 0 leaves it false. Title and filter are set before the push,
    // so they are in place when the list's view loads.
    list->failRequest = indexPath.row == 1;
    if (auto* nav = navigationController()) nav->pushViewController(list, true);
}
