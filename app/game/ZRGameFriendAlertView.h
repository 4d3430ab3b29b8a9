#pragma once
// The card that lists the companions standing on one spot of the game map, a tap on one of
// them reports him through the callback and closes the card; a tap on the dimmed area closes it.
// Main thread only; made with std::make_shared.
#include <functional>
#include <memory>
#include <vector>

#include "app/Foundation/ZRIndicatorView.h"
#include "app/Records/ZRSNSUser.h"
#include "app/game/ZRSelectUserView.h"
#include "phone/ui/Control.h"
#include "phone/ui/ScrollView.h"

class ZRGameFriendAlertView : public phone::Control, public phone::ScrollViewDelegate {
public:
    using SelectItemBlock = std::function<void(const std::shared_ptr<ZRSNSUser>&)>;
    static constexpr const char* kTitle = "选择重叠的同行好友";
    static constexpr double kCellHeight = 90;
    static constexpr double kAnimationSeconds = 0.25;

    ZRGameFriendAlertView(std::vector<std::shared_ptr<ZRSNSUser>> users, SelectItemBlock block);

    // Adds the alert to `view` (or the key window) and fades it in from a scale of 0.85.
    void showInView(phone::View& view);
    void show();
    void dismiss();
    void cancel() { dismiss(); }
    void clickSelectViewItemShow(phone::Button& button);
    void scrollViewDidScroll(phone::ScrollView& scrollView) override;

    phone::View* contentView() const { return contentView_.get(); }
    phone::View* boxView() const { return boxView_.get(); }
    phone::ScrollView* userScrollView() const { return userScrollView_.get(); }
    ZRIndicatorView* indicatorView() const { return indicatorView_.get(); }
    const std::vector<std::shared_ptr<ZRSelectUserView>>& cells() const { return cells_; }

private:
    void appear();

    std::shared_ptr<phone::View> contentView_, boxView_;
    std::shared_ptr<phone::ScrollView> userScrollView_;
    std::shared_ptr<ZRIndicatorView> indicatorView_;
    std::vector<std::shared_ptr<ZRSNSUser>> userList_;
    std::vector<std::shared_ptr<ZRSelectUserView>> cells_;
    SelectItemBlock clickSelectItemBlock_;
};
