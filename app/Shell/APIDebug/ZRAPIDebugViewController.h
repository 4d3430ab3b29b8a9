#pragma once
// The developer's API debug menu ("API Debug"): all calls or only the failed ones. Built only
// with ZESTREL_API_DEBUG_SCREENS (developer builds); the log holds the gateway's redacted
// records, at most ZRHTTPManager::kDebugLogLimit of them.
#include <memory>

#include "phone/ui/TableView.h"
#include "phone/ui/ViewController.h"

class ZRAPIDebugViewController : public phone::ViewController,
                                 public phone::TableViewDataSource,
                                 public phone::TableViewDelegate {
public:
    static constexpr const char* kAllRequestsTitle = "所有请求";
    static constexpr const char* kFailedRequestsTitle = "失败请求";

    ~ZRAPIDebugViewController() override;

    // Puts the menu into a new navigation controller, presented over the key window's root.
    static void present();

    void viewDidLoad() override;
    phone::TableView* tableView() const { return table_.get(); }

    int numberOfRowsInSection(phone::TableView&, int) override { return 2; }
    phone::TableViewCellPtr cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(phone::TableView& table, const phone::IndexPath& indexPath) override;

private:
    std::shared_ptr<phone::TableView> table_;
};
