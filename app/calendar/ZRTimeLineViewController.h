#pragma once
// The user's timeline: a profile header (picture, avatar, nickname and sex, the skins and
// running counters) over a list of every check-in, newest day first, with an empty state for a
// user without any. The top bar with the back and settings buttons fades in as the list
// scrolls. The list is built once, when the screen loads.
#include <memory>
#include <vector>

#include "app/Foundation/ZRBaseViewController.h"
#include "app/Foundation/ZRExpandButton.h"
#include "app/calendar/ZRTimeLineSerivce.h"
#include "phone/net/ImageLoader.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/TableView.h"

class ZRTimeLineViewController : public ZRBaseViewController,
                                 public phone::TableViewDataSource,
                                 public phone::TableViewDelegate {
public:
    ZRTimeLineViewController();
    ~ZRTimeLineViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int numberOfRowsInSection(phone::TableView&, int section) override;
    phone::TableViewCellPtr cellForRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;
    void scrollViewDidScroll(phone::ScrollView& scrollView) override;

    // The avatar address is taken only as an http(s) URL; anything else keeps the placeholder.
    static bool isLoadableAvatarURL(const std::string& url);

    phone::TableView& tableView() { return *tableView_; }
    phone::View& topView() { return *topView_; }
    ZRExpandButton& backButton() { return *backButton_; }
    ZRExpandButton& settingButton() { return *settingButton_; }
    phone::View& headerView() { return *headerView_; }
    phone::ImageView& faceView() { return *faceView_; }
    phone::Label& nameLabel() { return *nameLabel_; }
    phone::ImageView& sexView() { return *sexView_; }
    phone::Label& skinLabel() { return *skinLabel_; }
    phone::Label& runLabel() { return *runLabel_; }
    phone::View* emptyView() const { return emptyView_.get(); }
    const std::vector<ZRTimeLineRow>& dataSource() const { return dataSource_; }

private:
    void buildHeader();
    void refreshUser();
    void setting();
    void skinButtonClick();
    void runRecordButtonClick();

    std::shared_ptr<phone::TableView> tableView_;
    std::shared_ptr<phone::View> topView_;
    std::shared_ptr<ZRExpandButton> backButton_, settingButton_;
    std::shared_ptr<phone::View> headerView_;
    std::shared_ptr<phone::ImageView> imageView_, faceView_, sexView_;
    std::shared_ptr<phone::Label> nameLabel_, skinLabel_, runLabel_;
    std::shared_ptr<phone::View> emptyView_;
    std::vector<ZRTimeLineRow> dataSource_;
    std::unique_ptr<phone::ImageLoader> images_;
    std::shared_ptr<phone::ImageLoader::Load> faceLoad_;
};
