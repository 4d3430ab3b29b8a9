#pragma once
// The custom card screen ("创建自定义卡"): the new card's picture, name and unit, and for a to-do
// card whether it also becomes a common card. The name is guarded while it is typed (no marks,
// no emoji, at most 10 GB18030 bytes); saving refuses an empty or duplicate name and a full
// common list, has the card service create the card, then goes on to the to-do editor (to-do
// cards) or the target settings (target cards).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Foundation/ZRMerSwitch.h"
#include "app/Foundation/ZRNavigationViewController.h"
#include "app/cards/ZRCardStyleViewController.h"
#include "app/cards/ZRTimePickerView.h"
#include "phone/foundation/Date.h"
#include "phone/foundation/Json.h"
#include "phone/ui/TableView.h"
#include "phone/ui/TextField.h"

namespace phone {
class ImageView;
class Label;
}

class ZRCreateNewCardViewController : public ZRNavigationViewController,
                                      public phone::TableViewDataSource,
                                      public phone::TableViewDelegate,
                                      public phone::TextFieldDelegate,
                                      public ZRTimePickerViewDelegate,
                                      public ZRCardStyleViewControllerDelegate,
                                      public ZRMerSwitchDelegate {
public:
    static constexpr size_t kMaxCommonCards = 40;
    static constexpr const char* kForbiddenMarks = "[`~!@#$^&*()=\\|{}':;',[].<>/?~！@#￥……&*（）——|{}【】《》‘；：”“'。，、？]";

    ~ZRCreateNewCardViewController() override;

    uint64_t cardType = 0;  // 0 a weekly target card, 1 a to-do card
    std::string custonCardName;
    phone::Date scheduleDate;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void showLeftButtonAction(phone::Button& sender) override;
    void saveCardShow();
    // The request of the new card: "card_name", "icon", "unit", "is_common".
    phone::Json cardParams() const;

    // Each unit counts 1, an ideograph U+4E00..U+9FA5 counts 2; over 10 is over the limit.
    static bool reachLengthLimit(const std::string& text);
    // The keystroke rule for a replacement text; the message to show when it is refused.
    static bool acceptsReplacement(const std::string& replacement, std::string* message);

    int numberOfSectionsInTableView(phone::TableView&) override;
    int numberOfRowsInSection(phone::TableView&, int section) override;
    phone::TableViewCellPtr cellForRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(phone::TableView&, int) override { return 10; }
    void didSelectRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;
    bool shouldChangeCharactersInRange(phone::TextField&, phone::TextRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(phone::TextField&) override;
    void selectedPickerTimeWithTimeStr(const std::string& text) override;
    void selectedIconMonkeyImage(int64_t index) override;
    void clickChangeSwitchType(ZRMerSwitch& sender, bool selectedType) override;

    int64_t iconTag() const { return iconTag_; }
    int64_t isCommon() const { return isCommon_; }
    phone::TextField* cardNameTF() const { return cardNameTF_.get(); }
    phone::Label* motorUnitLabel() const { return motorUnitLabel_.get(); }
    ZRMerSwitch* switchSegement() const { return switchSegement_.get(); }
    phone::TableView* cardTableView() const { return cardTableView_.get(); }

private:
    void textFieldDidChange();
    void createCustonCard(const phone::Json& params);
    void buildCells();
    // "保存" across the bottom.
    void setUpSaveButton();
    // Fills the form's cell at the path: its title and its control (style picture, name field,
    // unit label, the common-card switch).
    void setUpCell(phone::TableViewCell& cell, const phone::IndexPath& indexPath);
    // The unit picker over the screen, preset to the unit shown.
    void setupTimePickerView();
    std::string iconName(int64_t index) const;

    int64_t iconTag_ = 0;
    int64_t isCommon_ = 0;
    std::vector<std::string> icons_;
    std::shared_ptr<phone::TableView> cardTableView_;
    std::shared_ptr<phone::TextField> cardNameTF_;
    std::shared_ptr<phone::Label> motorUnitLabel_;
    std::shared_ptr<phone::ImageView> monkeyImageView_;
    std::shared_ptr<ZRMerSwitch> switchSegement_;
    std::shared_ptr<phone::Button> saveButton_;
    std::vector<std::vector<phone::TableViewCellPtr>> cells_;
};
