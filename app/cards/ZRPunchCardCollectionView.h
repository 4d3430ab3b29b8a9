#pragma once
// The common-card grid of the punch panel: the user's common cards on pages of three by three,
// a search field that opens the card search, and a button to the common-card list screen.
// Tapping a card opens the value entry for it; a tap elsewhere closes the whole panel.
#include <memory>
#include <vector>

#include "app/cards/ZRPunchCardItemView.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/ui/GestureRecognizer.h"
#include "phone/ui/ScrollView.h"

class ZRCalendarCard;
class ZRExpandButton;
class ZRIndicatorView;
class ZRPunchCardView;
namespace phone {
class Button;
class Label;
}

class ZRPunchCardCollectionView : public phone::View,
                                  public phone::ScrollViewDelegate,
                                  public phone::GestureRecognizerDelegate,
                                  public ZRPunchCardItemViewDelegate {
public:
    static constexpr int kCardsPerPage = 9;

    // Made with std::make_shared; follows the common-card and custom-card notifications.
    explicit ZRPunchCardCollectionView(const phone::Rect& frame);
    ~ZRPunchCardCollectionView() override;

    std::shared_ptr<ZRPunchCardView> parentView() const { return parentView_.lock(); }
    void setParentView(const std::shared_ptr<ZRPunchCardView>& parent) { parentView_ = parent; }
    std::vector<std::shared_ptr<ZRCalendarCard>> selectedCards;  // handed over; not read here
    phone::Rect emptyCardFrame;

    const std::vector<std::shared_ptr<ZRCalendarCard>>& dataSource() const { return dataSource_; }
    const std::vector<std::shared_ptr<ZRPunchCardItemView>>& cardViews() const { return cardViews_; }

    // Rebuilds the items from the common-card list (without the run and weight cards).
    void reloadData();
    // The first page's items fly in from the lower right, the top-left one first.
    void startAnimation();
    // Closes the whole punch panel.
    void hide();

    // The frame of the card at `index` inside the scroll view, for a page of width `pageWidth`.
    static phone::Rect itemFrame(size_t index, double pageWidth, double scale);
    static phone::Size itemSize(double scale);
    static double gap(double pageWidth, double scale);

    void punchCardDidSelect(ZRPunchCardItemView& item) override;
    void deleteCustomCard(const std::shared_ptr<ZRCustomCard>& card) override { (void)card; }
    void scrollViewDidScroll(phone::ScrollView& scrollView) override;
    bool gestureRecognizerShouldReceiveTouch(phone::GestureRecognizer& recognizer, const phone::Touch& touch) override;

    phone::Button* searchControl() const { return searchControl_.get(); }
    phone::Label* titleLabel() const { return titleLabel_.get(); }
    phone::ScrollView* scrollView() const { return scrollView_.get(); }
    ZRIndicatorView* indicator() const { return indicator_.get(); }
    ZRExpandButton* settingButton() const { return settingButton_.get(); }

private:
    void openSearch();
    void build();

    std::weak_ptr<ZRPunchCardView> parentView_;
    std::vector<std::shared_ptr<ZRCalendarCard>> dataSource_;
    std::vector<std::shared_ptr<ZRPunchCardItemView>> cardViews_;
    std::shared_ptr<phone::Button> searchControl_;
    std::shared_ptr<phone::Label> titleLabel_;
    std::shared_ptr<phone::ScrollView> scrollView_;
    std::shared_ptr<ZRIndicatorView> indicator_;
    std::shared_ptr<ZRExpandButton> settingButton_;
    std::shared_ptr<phone::GestureRecognizer> tap_;
    std::vector<phone::ObserverToken> observers_;
    bool built_ = false;
};
