#pragma once
// The run settings screen "跑步设置": on a phone that counts steps the run type (outdoor or
// indoor, which decides what the home screen's run button starts), then the run options: four
// switches (voice, auto-pause, auto-lock, screen on) and the value rows (announcement frequency,
// voice source and, unless the run is indoor, the map display) that open the option screen.
// Every change is stored at once. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "app/Foundation/ZRMerSwitch.h"
#include "app/Foundation/ZRNavigationViewController.h"
#include "app/Running/ZRRunSettingCell.h"
#include "phone/ui/TableView.h"

class ZRRunSettingViewController : public ZRNavigationViewController,
                                   public phone::TableViewDataSource,
                                   public phone::TableViewDelegate,
                                   public ZRMerSwitchDelegate {
public:
    static constexpr int64_t kOutdoor = 1, kIndoor = 2;
    static constexpr double kRowHeight = 60;

    ZRRunSettingViewController() = default;
    ~ZRRunSettingViewController() override;

    void viewDidLoad() override;
    void showLeftButtonAction(phone::Button& sender) override;

    int64_t row_num() const { return rowNum_; }
    int64_t select_row() const { return selectRow_; }
    phone::TableView* runSetTableView() const { return table_.get(); }
    // The section of the run options (1 below the run type, else 0).
    int optionsSection() const;
    static std::vector<std::string> titleList(bool runTypeSection);
    static std::vector<std::string> iconList();

    void setRunSettingCell(ZRRunSettingCell& cell, const phone::IndexPath& indexPath);
    void clickZRRunSettingCell(const phone::IndexPath& indexPath);
    void clickChangeSwitchType(ZRMerSwitch& sender, bool selectedType) override;

    int numberOfSectionsInTableView(phone::TableView&) override;
    int numberOfRowsInSection(phone::TableView&, int section) override;
    phone::TableViewCellPtr cellForRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath&) override { return kRowHeight; }
    std::optional<double> heightForHeaderInSection(phone::TableView&, int) override { return 34; }
    std::optional<double> heightForFooterInSection(phone::TableView&, int section) override {
        return section == 1 ? 34 : 0.01;
    }
    phone::ViewPtr viewForHeaderInSection(phone::TableView&, int section) override;
    void didSelectRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;

private:
    void setRunSetTableView();
    bool hasRunTypeSection() const;

    std::shared_ptr<phone::TableView> table_;
    int64_t rowNum_ = 7;
    int64_t selectRow_ = kOutdoor;
};
