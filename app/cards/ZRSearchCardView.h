#pragma once
// The search panel over the punch panel's common-card grid: the user types part of a card's
// name, chooses a result and punches it in the value entry panel, or creates a custom card when
// nothing matches. Blank text never reaches the card service.
#include <memory>
#include <vector>

#include "phone/foundation/NotificationCenter.h"
#include "phone/store/Object.h"
#include "phone/ui/TableView.h"
#include "phone/ui/TextField.h"

class ZRCustomCard;
class ZRPunchCardView;
namespace phone {
class Button;
class Label;
}

// Told by the custom card creation panel about the card it saved.
class ZRAddCustomCardDelegate {
public:
    virtual ~ZRAddCustomCardDelegate() = default;
    virtual void customCardDidAdd(const std::shared_ptr<ZRCustomCard>& card) { (void)card; }
};

class ZRSearchCardView : public phone::View,
                         public phone::TextFieldDelegate,
                         public phone::TableViewDataSource,
                         public phone::TableViewDelegate,
                         public ZRAddCustomCardDelegate {
public:
    static constexpr double kRowHeight = 50;
    static constexpr double kAnimationSeconds = 0.3;
    static constexpr size_t kMaxCommonCards = 40;

    // Made with std::make_shared with the frame of the grid it covers.
    explicit ZRSearchCardView(const phone::Rect& frame);
    ~ZRSearchCardView() override;

    std::shared_ptr<phone::View> parentView() const { return parentView_.lock(); }
    void setParentView(const std::shared_ptr<phone::View>& v) { parentView_ = v; }
    std::shared_ptr<ZRPunchCardView> rootView() const { return rootView_.lock(); }
    void setRootView(const std::shared_ptr<ZRPunchCardView>& v) { rootView_ = v; }
    phone::Rect emptyCardFrame;

    // The current results (catalogue calendar cards, then custom cards); empty for blank text.
    const std::vector<std::shared_ptr<phone::Object>>& dataSource() const { return dataSource_; }

    void startAnimation();
    void cancel();
    void clear();
    void createCustomCard();
    // Opens the value entry for a result (a catalogue calendar card or a custom card).
    void punch(const std::shared_ptr<phone::Object>& card);
    void customCardDidAdd(const std::shared_ptr<ZRCustomCard>& card) override;

    bool shouldChangeCharactersInRange(phone::TextField&, phone::TextRange range, const std::string& replacement) override;
    int numberOfRowsInSection(phone::TableView&, int section) override;
    phone::TableViewCellPtr cellForRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;

    phone::TextField* textField() const { return textField_.get(); }
    phone::Button* clearButton() const { return clearButton_.get(); }
    phone::Button* cancelButton() const { return cancelButton_.get(); }
    phone::Button* createButton() const { return createButton_.get(); }
    phone::Label* tipsLabel() const { return tipsLabel_.get(); }
    phone::TableView* tableView() const { return tableView_.get(); }
    phone::View* lineView() const { return line_.get(); }

private:
    void textDidChange();
    void showEmptyState();
    void keyboardWillShow(double keyboardHeight);
    void keyboardWillHide();

    std::weak_ptr<phone::View> parentView_;
    std::weak_ptr<ZRPunchCardView> rootView_;
    std::vector<std::shared_ptr<phone::Object>> dataSource_;
    std::shared_ptr<phone::Button> searchBox_;
    std::shared_ptr<phone::TextField> textField_;
    std::shared_ptr<phone::Button> clearButton_;
    std::shared_ptr<phone::Button> cancelButton_;
    std::shared_ptr<phone::View> line_;
    std::shared_ptr<phone::TableView> tableView_;
    std::shared_ptr<phone::Label> tipsLabel_;
    std::shared_ptr<phone::Button> createButton_;
    std::vector<phone::ObserverToken> observers_;
};
