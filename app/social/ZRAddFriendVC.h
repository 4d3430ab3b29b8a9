#pragma once
// "添加好友": a search bar that opens the friend search, and four channels (WeChat chat, WeChat
// Moments, QQ, Weibo) that share an invitation link with the user's name, avatar, place on the
// game map and check-ins.
#include <memory>
#include <string>
#include <vector>

#include "app/Foundation/ZRNavigationViewController.h"
#include "app/Records/ZRSNSUser.h"
#include "phone/ui/TableView.h"

class ZRUser;

class ZRAddFriendVC : public ZRNavigationViewController,
                      public phone::TableViewDataSource,
                      public phone::TableViewDelegate {
public:
    struct Channel {
        std::string name;
        std::string picName;
        int platformType;
    };
    static constexpr const char* kShareTitle = "来！和我一起打卡环游世界！";

    ~ZRAddFriendVC() override;

    void viewDidLoad() override;
    void showLeftButtonAction(phone::Button& sender) override;
    // Presents the friend search over this screen, without animation.
    void entrySearchVC();
    // Shares the invitation to the channel of rows 1 to 4.
    void shareInvitationAtRow(int row);

    // The share text: the slogan and "，在Zestrel里搜“<nickName>”，加我! ".
    static std::string invitationText(const std::string& nickName);
    // The invitation page's address with the user's values; `snUser` (the own social profile)
    // gives station, city and count, 0 and empty without it. Each value is percent-encoded on
    // its own, so no name can add or change a parameter.
    static std::string invitationURL(const ZRUser& user, const ZRSNSUser* snUser);
    static const std::vector<Channel>& menuList();

    int numberOfRowsInSection(phone::TableView&, int) override { return 5; }
    phone::TableViewCellPtr cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath& ip) override;
    std::optional<double> heightForHeaderInSection(phone::TableView&, int) override { return 60.0; }
    phone::ViewPtr viewForHeaderInSection(phone::TableView& table, int section) override;
    void didSelectRowAtIndexPath(phone::TableView& table, const phone::IndexPath& ip) override;

    phone::TableView* addFriendTableView() const { return addFriendTableView_.get(); }
    const std::shared_ptr<ZRSNSUser>& snUser() const { return snUser_; }

private:
    void initWithUI();
    void upLoadTableViewUI();

    std::shared_ptr<phone::TableView> addFriendTableView_;
    std::shared_ptr<ZRSNSUser> snUser_;
    phone::ViewPtr searchHeader_;
};
