#pragma once
// The list of logged API calls, newest first: all of them, or with failRequest only the failed
// ones (every call whose status was not 1, transport failures included). Built once when the
// view loads; a row opens the call's details.
#include <memory>
#include <string>
#include <vector>

#include "app/Shell/APIDebug/ZRAPIDebugListCell.h"
#include "phone/ui/TableView.h"
#include "phone/ui/ViewController.h"

class ZRDebugListViewController : public phone::ViewController,
                                  public phone::TableViewDataSource,
                                  public phone::TableViewDelegate {
public:
    ~ZRDebugListViewController() override;

    std::string titleText;
    bool failRequest = false;

    void viewDidLoad() override;
    phone::TableView* tableView() const { return table_.get(); }
    const std::vector<ZRAPIDebugListItem>& items() const { return items_; }

    int numberOfRowsInSection(phone::TableView&, int) override { return static_cast<int>(items_.size()); }
    phone::TableViewCellPtr cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath&) override {
        return ZRAPIDebugListCell::kHeight;
    }
    void didSelectRowAtIndexPath(phone::TableView& table, const phone::IndexPath& indexPath) override;

private:
    std::shared_ptr<phone::TableView> table_;
    std::vector<ZRAPIDebugListItem> items_;
};
