/*
 * Declares a table screen that serves as its own table's data source and delegate: the table asks
 * it for counts, cells and heights, and reports taps back to it. All rows come from `albumGroups`,
 * in one section, and a choice leaves through the delegate interface declared first.
 */
#pragma once
// The album list: each album's cover, name and photo count; a tap hands the album back to the
// delegate and returns. It shows the list it was given and fetches none itself.
#include <memory>
#include <string>
#include <vector>

#include "app/Foundation/ZRNavigationView.h"
#include "app/photo/TZAlbumModel.h"
#include "phone/ui/Button.h"
#include "phone/ui/TableView.h"
#include "phone/ui/ViewController.h"

class ZRAlbumsViewControllerDelegate {
public:
    virtual ~ZRAlbumsViewControllerDelegate() = default;
    virtual void selectedAlbumGroup(const TZAlbumModelPtr& album, const std::string& albumName) = 0;
};

class ZRAlbumsViewController : public phone::ViewController,
                               public phone::TableViewDataSource,
                               public phone::TableViewDelegate {
public:
    static constexpr double kRowHeight = 90;

    // Must outlive this screen or be set back to nullptr first: a raw pointer does not notice that
    // its target is gone.
    ZRAlbumsViewControllerDelegate* delegate = nullptr;  // not retained
    std::string albumName;
    std::vector<TZAlbumModelPtr> albumGroups;

    bool prefersStatusBarHidden() const override { return true; }
    void backBtnClick(phone::Button& sender);
    // This and the two accessors below lend pointers the screen still owns; they give nullptr
    // until the view behind them has been made.
    phone::TableView* albumTableView() const { return albumTableView_.get(); }
    phone::Button* titleButton() const { return titleButton_.get(); }
    phone::View* arrowView() const { return arrow_.get(); }

    int numberOfSectionsInTableView(phone::TableView&) override { return 1; }
    int numberOfRowsInSection(phone::TableView&, int) override { return int(albumGroups.size()); }
    phone::TableViewCellPtr cellForRowAtIndexPath(phone::TableView& tv, const phone::IndexPath& p) override;
    // Every row has the same height, so ten albums make 900 points of rows.
    std::optional<double> heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(phone::TableView& tv, const phone::IndexPath& p) override;

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<ZRNavigationView> navView_;
    std::shared_ptr<phone::Button> titleButton_;
    std::shared_ptr<phone::View> arrow_;
    std::shared_ptr<phone::TableView> albumTableView_;
};
