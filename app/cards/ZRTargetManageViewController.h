#pragma once
// "我的目标": the user's weekly targets as up to four tiles in a two-by-two grid, free slots to
// add one, and an edit mode that deletes them. At most four targets, and none added while
// today holds more than 11 cards.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/Foundation/ZRNavigationViewController.h"
#include "app/cards/ZRTargetCardView.h"
#include "app/cards/ZRTargetPosterView.h"
#include "phone/foundation/NotificationCenter.h"

class ZRCalendarCard;
class ZRCardTarget;
namespace phone {
class Label;
}

class ZRTargetManageViewController : public ZRNavigationViewController,
                                     public ZRTargetPosterViewDelegate,
                                     public ZRTargetCardViewDelegate {
public:
    static constexpr size_t kMaxTargets = 4;

    ~ZRTargetManageViewController() override;

    void viewDidLoad() override;
    void showLeftButtonAction(phone::Button& sender) override;
    void showRightButtonAction(phone::Button& sender) override;
    void clickAddCardButtonActionShow(phone::Button& button) override;
    void clickEntrCardSettingViewController(const std::shared_ptr<ZRCalendarCard>& card,
                                            const std::shared_ptr<ZRCustomCard>& custom) override;

    bool isManageTarget() const { return isManageTarget_; }
    void setIsManageTarget(bool manage);
    // A target was saved in the target editor: the list is in its manage state.
    void setUpLoadNewTargetCard();
    void setUpTargetCardListReload();
    // The delete button of the tile with that tag: asks, then deletes its target.
    void deleteCardViewShow(int tag);

    // Slot geometry for a content view `width` points wide.
    struct Geometry {
        double w, h, m;
    };
    static Geometry geometry(double width, bool narrow);
    static phone::Rect slotFrame(size_t i, const Geometry& g, double top, double height);

    const std::vector<std::shared_ptr<ZRCalendarCard>>& alltargetList() const { return alltargetList_; }
    ZRTargetPosterView* posterView() const { return posterView_.get(); }
    phone::View* contentView() const { return contentView_.get(); }
    phone::View* cardBoxView() const { return cardBoxView_.get(); }
    phone::Label* dateLabel() const { return dateLabel_.get(); }
    bool isEditing() const { return editing_; }

private:
    void addPosterView();
    void setUpCardBoxView();
    void setUpFillButtonIsDelete(bool hidden);
    void deleteTargetCard(const std::shared_ptr<ZRCardTarget>& target);
    void deleteCardShow();
    void entroEditStatus();
    void finishEdit();
    Geometry currentGeometry() const;

    std::vector<std::shared_ptr<ZRCalendarCard>> alltargetList_;
    bool isManageTarget_ = false;
    bool editing_ = false;
    int64_t deleteTag_ = 0;
    std::shared_ptr<ZRTargetPosterView> posterView_;
    std::shared_ptr<phone::View> contentView_;
    std::shared_ptr<phone::Label> dateLabel_;
    std::shared_ptr<phone::View> cardBoxView_;
    std::vector<phone::ObserverToken> observers_;
};
