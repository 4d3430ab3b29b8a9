#pragma once
// "卡片管理": the weight card's target, the walking card's daily target (while the walking card
// is on) and the weekly targets of the other cards, each row opening the screen that edits it.
#include <memory>
#include <string>
#include <vector>

#include "app/Foundation/ZRNavigationViewController.h"
#include "phone/ui/TableView.h"

class ZRCardManageViewController : public ZRNavigationViewController,
                                   public phone::TableViewDataSource,
                                   public phone::TableViewDelegate {
public:
    // Where the list starts and how high its rows are.
    static constexpr double kTableTop = 75;
    static constexpr double kRowHeight = 60;

    struct Row {
        std::string title, subtitle;
        bool subtitleHidden, lineHidden;
    };

    ~ZRCardManageViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void showLeftButtonAction(phone::Button& sender) override;
    // The rows as they stand now (the targets are read anew).
    static std::vector<Row> currentRows();
    const std::vector<Row>& rows() const { return rows_; }

    int numberOfRowsInSection(phone::TableView&, int) override { return int(rows_.size()); }
    phone::TableViewCellPtr cellForRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;

    phone::TableView* manageCardTableView() const { return table_.get(); }

private:
    std::vector<Row> rows_;
    std::shared_ptr<phone::TableView> table_;
};
