#pragma once
// One logged API call in five sections (domain, URL, time, request and reply parameters), and
// a share button that copies the call as text or shares it to QQ or WeChat.
#include <memory>
#include <string>

#include "app/Foundation/ZRAPIDebugInfo.h"
#include "phone/ui/TableView.h"
#include "phone/ui/ViewController.h"

class ZRAPIDebugDetailViewController : public phone::ViewController,
                                       public phone::TableViewDataSource,
                                       public phone::TableViewDelegate {
public:
    static constexpr const char* kCopiedMessage = "复制到剪贴板";

    ~ZRAPIDebugDetailViewController() override;

    std::shared_ptr<ZRAPIDebugInfo> debugInfo;
    // "域名:…\nURL:…\n时间:…\n请求参数:…\n返回参数:…\n", made when the view loads.
    const std::string& shareText() const { return shareText_; }
    // The text of a section's one row.
    std::string rowText(int section) const;

    void viewDidLoad() override;
    // The share button: an action sheet of "复制", "分享到QQ" and "分享到微信".
    void shareAction();

    phone::TableView* tableView() const { return table_.get(); }
    int numberOfSectionsInTableView(phone::TableView&) override { return 5; }
    int numberOfRowsInSection(phone::TableView&, int) override { return 1; }
    std::optional<std::string> titleForHeaderInSection(phone::TableView&, int section) override;
    phone::TableViewCellPtr cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;

    // A JSON text in its readable, indented form; nullopt when it does not parse.
    static std::optional<std::string> readableJSON(const std::string& text);

private:
    void share(int platformType);

    std::shared_ptr<phone::TableView> table_;
    std::string rows_[5];
    std::string shareText_;
};
