#pragma once
// The companion picker of the game map: a card over the dimmed screen listing the user's
// friends in pages of three by three, to tick up to 10 of them as companions on the map and
// confirm, or to go and add friends. Without friends it shows an invitation to add some. The
// screen hands it the friends (ZRSNSUser) and hears the choice through its delegate. Main
// thread only; made with std::make_shared.
#include <memory>
#include <vector>

#include "app/Foundation/ZRIndicatorView.h"
#include "app/Records/ZRSNSUser.h"
#include "app/game/ZRSelectUserView.h"
#include "phone/ui/Button.h"
#include "phone/ui/Label.h"
#include "phone/ui/ScrollView.h"

class ZRPopupViewDelegate {
public:
    virtual ~ZRPopupViewDelegate() = default;
    virtual void showToAddFriendViewController() {}
    virtual void selectedItemForUserList(const std::vector<std::shared_ptr<ZRSNSUser>>& users) { (void)users; }
};

// The paged grid both the picker and the friend alert show (cells of width (width - 30) / 3, nine
// to a page, the content inset right and bottom 30), and its page dots.
namespace ZRUserGrid {
std::vector<std::shared_ptr<ZRSelectUserView>> fill(phone::ScrollView& scroll, const std::vector<std::shared_ptr<ZRSNSUser>>& users,
                                                   double width, double cellHeight, double contentHeight);
long pages(size_t count);
// The dots for more than 9 friends, made once into `dots` and added to `card`.
void showDots(std::shared_ptr<ZRIndicatorView>& dots, phone::View& card, double y, size_t count);
void followScroll(ZRIndicatorView* dots, const phone::ScrollView& scroll, double width);
}  // namespace ZRUserGrid

class ZRPopupView : public phone::View, public phone::ScrollViewDelegate {
public:
    static constexpr int kMaxCompanions = 10;
    static constexpr const char* kTooManyText = "您只能选择10位同行好友";
    static constexpr const char* kTitle = "点击选择同行好友";
    static constexpr const char* kEmptyText = "长路漫漫，一个人的旅行是枯燥的找个朋友一起同行吧~";
    static constexpr double kZoomSeconds = 0.3;
    static constexpr const char* kZoomKey = "scale-layer";

    ZRPopupView();

    ZRPopupViewDelegate* delegate = nullptr;  // not retained

    // Builds the friends body (true) or the empty state (false) inside the card's body.
    void setIsFriend(bool isFriend);
    bool isFriend() const { return isFriend_; }
    // Fills the grid; friends already travelling with the user start ticked.
    void setUserList(std::vector<std::shared_ptr<ZRSNSUser>> users);

    void addFriendAction();
    void sueAddFriendAction();
    void selectItemShow(phone::Button& button);
    void tapHandelnAction();
    void scrollViewDidScroll(phone::ScrollView& scrollView) override;
    // The zoom-out stopped (finished or not): the picker leaves its superview.
    void animationDidStop(bool finished);

    phone::View* contentView() const { return contentView_.get(); }
    phone::View* boxView() const { return boxView_.get(); }
    phone::Label* slideNumLabel() const { return slideNumLabel_.get(); }
    phone::Button* addBtn() const { return addBtn_.get(); }
    phone::Button* addFriendBtn() const { return addFriendBtn_.get(); }
    phone::Button* determineBtn() const { return determineBtn_.get(); }
    phone::ScrollView* userScrollView() const { return userScrollView_.get(); }
    ZRIndicatorView* indicatorView() const { return indicatorView_.get(); }
    const std::vector<std::shared_ptr<ZRSNSUser>>& userList() const { return userList_; }
    const std::vector<std::shared_ptr<ZRSNSUser>>& selectedUserList() const { return selectedUserList_; }
    const std::vector<std::shared_ptr<ZRSelectUserView>>& cells() const { return cells_; }

private:
    bool isFriend_ = false;
    void upDataUI();
    void updateCounter();
    void zoomOut();

    std::shared_ptr<phone::View> contentView_, boxView_;
    std::shared_ptr<phone::Label> slideNumLabel_, titleLabel_;
    std::shared_ptr<phone::Button> addBtn_, addFriendBtn_, determineBtn_;
    std::shared_ptr<phone::ScrollView> userScrollView_;
    std::shared_ptr<ZRIndicatorView> indicatorView_;
    std::vector<std::shared_ptr<ZRSNSUser>> userList_, selectedUserList_;
    std::vector<std::shared_ptr<ZRSelectUserView>> cells_;
};
