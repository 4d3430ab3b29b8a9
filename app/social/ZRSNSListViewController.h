#pragma once
// What the paged user lists of the social screens share: the top bar, the empty-state poster
// under the table, rows of ZRFansViewCell, pull-to-refresh and load-more, the user card for a
// tapped row, and the observation of the card's notification. A further page that fails steps
// its page number back, so the next pull asks for it again. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Foundation/ZRNavigationViewController.h"
#include "app/Foundation/ZRPosterView.h"
#include "app/social/ZRSNSSearchResult.h"
#include "app/social/ZRSNSService.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/ui/TableView.h"

class ZRFansViewCell;

class ZRSNSListViewController : public ZRNavigationViewController,
                                public phone::TableViewDataSource,
                                public phone::TableViewDelegate {
public:
    using PageSuccess = ZRSNSService::ResultSuccess;
    using PageFailure = ZRSNSService::Failure;

    ~ZRSNSListViewController() override;

    void showLeftButtonAction(phone::Button& sender) override;

    // The first page from requestPage into applyFirstPage, or applyFirstPageFailure.
    virtual void loadNewData();
    // The first page's users with the load-more footer when more pages follow, the poster when
    // there are none; the header's refreshing ends.
    virtual void applyFirstPage(const ZRSNSSearchResult& r);
    // The table hidden and the poster's failure state shown; the header's refreshing ends.
    virtual void applyFirstPageFailure();
    // The next page: appended when it holds users, the footer's no-more-data state when empty.
    virtual void loadMoreData();

    // One section of userList rows, 70 points high.
    int numberOfRowsInSection(phone::TableView&, int section) override;
    phone::TableViewCellPtr cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath&) override;
    // Deselects; opens the user card for the row's user while the list holds users.
    void didSelectRowAtIndexPath(phone::TableView& table, const phone::IndexPath& ip) override;
    // The user's card popup over this screen (its profile fetched first); its changes come back
    // through the notification of that type.
    void showUserInformationWithSnUser(const std::shared_ptr<ZRSNSUser>& user, unsigned notificationType);

    phone::TableView* tableView() const { return tableView_.get(); }
    ZRPosterView* posterView() const { return posterView_.get(); }
    const std::vector<std::shared_ptr<ZRSNSUser>>& userList() const { return userList_; }
    int64_t page_num() const { return page_num_; }
    int64_t selectecIndex() const { return selectecIndex_; }

protected:
    // The white bar with the title and the back image, dark text, light-grey screen.
    void setUpBar(const std::string& title, const std::string& leftImage);
    // The poster (y 0, text 20) of that type centred at the point, hidden.
    void addPosterView(unsigned long type, phone::Point centre);
    // The table at the frame: light-grey, rows of ZRFansViewCell.
    void addTableView(const phone::Rect& frame);
    // The pull-to-refresh header; it starts refreshing at once.
    void addRefreshHeader();
    // The load-more footer, unless there is one.
    void attachLoadMoreFooter();
    void endHeaderRefreshing();
    // Table hidden and poster shown exactly when the list is empty.
    void showPosterWhenEmpty();
    // Observes the card's notification of this screen; the handler gets the changed record.
    void observe(const char* name, std::function<void(const std::shared_ptr<ZRSNSUser>&)> handler);

    // The page request of this screen's list.
    virtual void requestPage(int64_t page, PageSuccess success, PageFailure failure) = 0;
    // The row's user and the card's notification type.
    virtual std::shared_ptr<ZRSNSUser> userAtIndexPath(const phone::IndexPath& ip) const;
    virtual unsigned notificationTypeForIndexPath(const phone::IndexPath& ip) const = 0;
    // The screen's own touches on a filled row (follow button, time).
    virtual void configureCell(ZRFansViewCell& cell, const phone::IndexPath& ip) { (void)cell; (void)ip; }

    template <class T>
    std::weak_ptr<T> weakSelf() {
        return std::weak_ptr<T>(std::static_pointer_cast<T>(shared_from_this()));
    }

    std::shared_ptr<phone::TableView> tableView_;
    std::shared_ptr<ZRPosterView> posterView_;
    std::vector<std::shared_ptr<ZRSNSUser>> userList_;
    int64_t page_num_ = 1;
    int64_t selectecIndex_ = 0;

private:
    std::vector<phone::ObserverToken> observers_;
};
