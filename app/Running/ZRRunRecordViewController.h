#pragma once
// The run records list: every finished run, newest first, grouped by the day each ended. A tap
// opens the run's result screen (fetching its samples first when the list holds none); with no
// runs an empty state offers to start one. Follows the run service's change notification for as
// long as it exists. Main thread only.
#include <memory>
#include <vector>

#include "app/Category/ZRObserverGuard.h"
#include "app/Foundation/ZRExpandButton.h"
#include "phone/ui/TableView.h"
#include "phone/ui/ViewController.h"

class ZRRunningResult;

class ZRRunRecordViewController : public phone::ViewController,
                                  public phone::TableViewDataSource,
                                  public phone::TableViewDelegate {
public:
    using Group = std::vector<std::shared_ptr<ZRRunningResult>>;
    static constexpr const char* kNoDataText = "这里一片黄土啥都木有";
    static constexpr const char* kDetailFailedText = "获取跑步详情失败!";
    static constexpr double kTitleBarHeight = 60;
    static constexpr double kFlashSeconds = 0.05;

    ZRRunRecordViewController() = default;
    ~ZRRunRecordViewController() override;

    // Runs (oldest first, as the run service lists them) in day groups, newest first: a group is
    // a stretch of consecutive runs whose end falls on the same local day.
    static std::vector<Group> groupsOfRuns(const std::vector<std::shared_ptr<ZRRunningResult>>& runs);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    void initData();
    void refreshList();
    void confirm();
    void back();
    void openRun(const phone::IndexPath& indexPath);

    const std::vector<Group>& targetArr() const { return targetArr_; }
    phone::TableView* tableView() const { return tableView_.get(); }
    phone::View* tipsView() const { return tipsView_.get(); }
    ZRExpandButton* backBtn() const { return backBtn_.get(); }

    int numberOfSectionsInTableView(phone::TableView&) override;
    int numberOfRowsInSection(phone::TableView&, int section) override;
    phone::TableViewCellPtr cellForRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(phone::TableView&, int) override;
    std::optional<double> heightForFooterInSection(phone::TableView&, int) override;
    phone::ViewPtr viewForHeaderInSection(phone::TableView&, int section) override;
    phone::ViewPtr viewForFooterInSection(phone::TableView&, int section) override;
    void didSelectRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;

private:
    void setUpTableView();
    void setUpTipsView();
    void presentResult(const std::shared_ptr<ZRRunningResult>& run);

    std::vector<Group> targetArr_;
    std::shared_ptr<phone::TableView> tableView_;
    std::shared_ptr<phone::View> tipsView_;
    std::shared_ptr<ZRExpandButton> backBtn_;
    ZRObserverGuard guard_;
};
