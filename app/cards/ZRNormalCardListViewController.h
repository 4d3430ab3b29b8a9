/*
 * The controller is its own table data source and delegate, so rows are answered straight from one
 * vector and the table's moves and deletions come back as calls that change it. A second vector
 * holds the cards that can still be added, and cards pass between the two as they are deleted or
 * chosen. Saving passes on the first vector alone.
 */
#pragma once
// "编辑常用卡片": the user's common cards, to reorder, remove and add to (at most 40, at least
// one); nothing reaches the card service before "保存".
#include <memory>
#include <vector>

#include "phone/ui/TableView.h"
#include "phone/ui/ViewController.h"

class ZRCommonCard;
class ZRNavigationView;
namespace phone {
class Button;
}

class ZRNormalCardListViewController : public phone::ViewController,
                                       public phone::TableViewDataSource,
                                       public phone::TableViewDelegate {
public:
    // addCards refuses to open the chooser at this count, and takeNewCards cuts a larger answer
    // down to it.
    static constexpr size_t kMaxCards = 40;

    ~ZRNormalCardListViewController() override;

    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override { return true; }
    void back();
    void addCards();
    void save();
    // The add screen's answer: the chosen cards go first, within the limit of 40.
    void takeNewCards(const std::vector<std::shared_ptr<ZRCommonCard>>& chosen);
    // A row past the end is ignored, and the last remaining card is kept with a message.
    void deleteRow(size_t row);

    int numberOfRowsInSection(phone::TableView&, int) override { return int(dataSource_.size()); }
    phone::TableViewCellPtr cellForRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath&) override { return 50; }
    bool supportsMovingRows() const override { return true; }
    void moveRowAtIndexPath(phone::TableView&, const phone::IndexPath& from, const phone::IndexPath& to) override;
    void commitEditingStyle(phone::TableView&, phone::TableViewCellEditingStyle style, const phone::IndexPath& p) override;

    const std::vector<std::shared_ptr<ZRCommonCard>>& dataSource() const { return dataSource_; }
    const std::vector<std::shared_ptr<ZRCommonCard>>& backUpCards() const { return backUpCards_; }
    // Null until viewDidLoad has run, as is the save button.
    phone::TableView* tableView() const { return tableView_.get(); }
    // The bottom button "保存".
    phone::Button* addCardBtn() const { return addCardBtn_.get(); }

private:
    // Vector order is row order, and it is the order handed over on saving.
    std::vector<std::shared_ptr<ZRCommonCard>> dataSource_;
    std::vector<std::shared_ptr<ZRCommonCard>> backUpCards_;
    std::shared_ptr<ZRNavigationView> navigationView_;
    std::shared_ptr<phone::TableView> tableView_;
    std::shared_ptr<phone::Button> addCardBtn_;
};
