#pragma once
// Friend search by nickname: the search bar at the top, the first page of matches after the
// search key, further pages at the bottom, a follow button on each row and the user card for a
// tapped row. The poster gives the hint, the no-result text or the no-network text.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Foundation/ZRPosterView.h"
#include "app/Foundation/ZRSearchView.h"
#include "app/Foundation/ZRZestrelLoadingView.h"
#include "app/social/ZRSNSSearchResult.h"
#include "app/Records/ZRSNSUser.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/ui/TableView.h"
#include "phone/ui/TextField.h"
#include "phone/ui/ViewController.h"

class ZRFansViewCell;

class ZRSearchFriendVC : public phone::ViewController,
                         public phone::TextFieldDelegate,
                         public phone::TableViewDataSource,
                         public phone::TableViewDelegate {
public:
    static constexpr const char* kEmptySearchText = "请输入您要搜索的内容!";
    static constexpr const char* kSearchingText = "正在搜索中...";

    ~ZRSearchFriendVC() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    // Chooses how the screen closes: dismissed when unset, popped when set.
    void setInvitationNickName(std::optional<std::string> name) { invitationNickName_ = std::move(name); }

    void textFieldDidChange(phone::TextField& field);
    bool textFieldShouldReturn(phone::TextField& field) override;
    void loadNewData();
    void loadMoreData();
    // A first page as the server sent it, and a failed one.
    void applyFirstPage(const ZRSNSSearchResult& r);
    void applyFirstPageFailure();
    void cancelAction();
    void deleteAction();
    void showAddButtonAction(phone::Button& button);
    void reloadDataWithUI(const std::shared_ptr<ZRSNSUser>& user);

    int numberOfRowsInSection(phone::TableView&, int) override { return int(userList_.size()); }
    phone::TableViewCellPtr cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath&) override { return 70.0; }
    void didSelectRowAtIndexPath(phone::TableView& table, const phone::IndexPath& ip) override;

    ZRSearchView* searchView() const { return searchView_.get(); }
    phone::TableView* searchTableView() const { return searchTableView_.get(); }
    ZRPosterView* posterView() const { return posterView_.get(); }
    ZRZestrelLoadingView* loadingView() const { return loadingView_.get(); }
    const std::vector<std::shared_ptr<ZRSNSUser>>& userList() const { return userList_; }
    int64_t page_num() const { return page_num_; }

private:
    void upLoadUI();
    void addNotifications();
    void keyboardWasShown();
    void keyboardWillBeHidden();
    void hideLoadingViewSoon();
    void showPoster(unsigned long type);

    std::shared_ptr<ZRSearchView> searchView_;
    std::shared_ptr<phone::TableView> searchTableView_;
    std::shared_ptr<ZRPosterView> posterView_;
    std::shared_ptr<ZRZestrelLoadingView> loadingView_;
    std::vector<std::shared_ptr<ZRSNSUser>> userList_;
    int64_t page_num_ = 1;
    int64_t selectecIndex_ = 0;
    std::optional<std::string> invitationNickName_;
    std::vector<phone::ObserverToken> observers_;
};
