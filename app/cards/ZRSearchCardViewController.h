#pragma once
// The card search of the target and to-do choosers: results as the user types, marked when
// already used; a chosen card opens the target editor (type 0) or the to-do editor (type 1);
// with no match the poster's button goes on to the custom card screen.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/Foundation/ZRPosterView.h"
#include "phone/foundation/Date.h"
#include "phone/store/Object.h"
#include "phone/ui/TableView.h"
#include "phone/ui/TextField.h"
#include "phone/ui/ViewController.h"

class ZRCalendarCard;
class ZRSearchView;

class ZRSearchCardViewController : public phone::ViewController,
                                   public phone::TableViewDataSource,
                                   public phone::TableViewDelegate,
                                   public phone::TextFieldDelegate,
                                   public ZRPosterViewDelegate {
public:
    ~ZRSearchCardViewController() override;

    uint64_t searchCardViewType = 0;  // 0 a weekly target card, 1 a to-do card
    phone::Date scheduleDate;

    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override { return true; }

    // The typed text: the results, or the poster.
    void textDidChange();
    bool textFieldShouldReturn(phone::TextField& field) override;
    void clickAddFriendsButtonShow() override;

    int numberOfRowsInSection(phone::TableView&, int) override { return int(results_.size()); }
    phone::TableViewCellPtr cellForRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath&) override { return 60; }
    std::optional<double> heightForHeaderInSection(phone::TableView&, int) override { return 50; }
    phone::ViewPtr viewForHeaderInSection(phone::TableView&, int) override;
    void didSelectRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;

    const std::vector<std::shared_ptr<ZRCalendarCard>>& results() const { return results_; }
    ZRSearchView* searchView() const { return searchView_.get(); }
    ZRPosterView* posterView() const { return poster_.get(); }
    phone::TableView* tableView() const { return tableView_.get(); }

private:
    void placePoster(unsigned long type);

    std::shared_ptr<ZRSearchView> searchView_;
    std::shared_ptr<ZRPosterView> poster_;
    std::shared_ptr<phone::TableView> tableView_;
    std::vector<std::shared_ptr<ZRCalendarCard>> results_;
};
