#pragma once
// The ways to reach the makers: their WeChat official account, QQ group, Weibo account,
// e-mail address and web site. A tap copies the value (with a top tip), joins the QQ group
// through the QQ app or opens the web site.
#include <memory>
#include <string>
#include <vector>

#include "app/Foundation/ZRExpandButton.h"
#include "phone/ui/TableView.h"
#include "phone/ui/ViewController.h"

class ZRContactViewController : public phone::ViewController,
                                public phone::TableViewDataSource,
                                public phone::TableViewDelegate {
public:
    static constexpr const char* kQQGroupURLTemplate =
        "mqqapi://card/show_pslcard?src_type=internal&version=1&uin=%@&key=%@&card_type=group&source=external";

    ~ZRContactViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    int numberOfRowsInSection(phone::TableView&, int) override { return static_cast<int>(titleArr().size()); }
    phone::TableViewCellPtr cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(phone::TableView&, int) override { return 10; }
    std::optional<double> heightForFooterInSection(phone::TableView&, int) override { return 0.1; }
    void didSelectRowAtIndexPath(phone::TableView& table, const phone::IndexPath& indexPath) override;

    const std::vector<std::string>& titleArr();
    const std::vector<std::string>& desArr();
    void copyWordsToPasteBoard(int row);
    void addQQ();
    // Opens the QQ app on the group card when the system can; answers whether it could.
    static bool joinGroup(const std::string& group, const std::string& key);
    void aboutUs();
    void backBtnClick();

    phone::TableView* tableview() const { return tableview_.get(); }
    ZRExpandButton* backBtn() const { return backBtn_.get(); }

private:
    // The table: this screen its delegate and data source, no separators, the contact cell.
    void setUpTableview();
    std::shared_ptr<phone::TableView> tableview_;
    std::shared_ptr<ZRExpandButton> backBtn_;
    std::vector<std::string> titleArr_, desArr_;
};
