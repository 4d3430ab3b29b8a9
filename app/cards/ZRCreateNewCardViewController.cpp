/*
 * Builds the custom card form as a fixed set of table cells and turns it into one create request.
 * The controls in those cells hold the name and unit, while iconTag_ and isCommon_ carry the other
 * two values. Typing passes two stages: a filter on the replacement before it lands, then a
 * clean-up of the whole text once it has changed. Saving checks the name, then the room in the
 * common list, and only then calls the card service, whose reply leads to the next editor
 * according to cardType. Set cardType and custonCardName before the view loads, because the cells
 * are built from them once.
 */
#include "app/cards/ZRCreateNewCardViewController.h"

#include "app/Category/ImageHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRInputRule.h"
#include "app/Services/ZRCardService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/cards/ZRCreateBacklogViewController.h"
#include "app/Records/ZRCustomCard.h"
#include "app/Services/ZRReadWritePlistData.h"
#include "app/cards/ZRScreenCard.h"
#include "app/cards/ZRTargetSettingViewController.h"
#include "phone/foundation/Unicode.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Keyboard.h"
#include "phone/ui/Label.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/TableViewCell.h"

namespace {

phone::Color newCardDarkText() { return phone::Color::fromRGB255(34, 34, 34, 0.8); }
phone::Color newCardPageGrey() { return phone::Color::fromRGB255(246, 246, 246); }

}  // namespace

// The table, field and switch are shared with the view tree and can outlive this object, so their
// pointers back to it are cleared here. The checks cover a screen destroyed before its view
// loaded, when none of them exists yet.
ZRCreateNewCardViewController::~ZRCreateNewCardViewController() {
    if (cardTableView_) {
        cardTableView_->setDataSource(nullptr);
        cardTableView_->setDelegate(nullptr);
    }
    if (cardNameTF_) cardNameTF_->setDelegate(nullptr);
    if (switchSegement_) switchSegement_->setDelegate(nullptr);
}

void ZRCreateNewCardViewController::viewDidLoad() {
    ZRNavigationViewController::viewDidLoad();
    setTitleString("创建自定义卡");
    setLeftButtonImage(phone::imageNamed("fans_return"));
    setTextColor(newCardDarkText());
    setNavigationBackgroundColor(phone::Color::white());
    view()->setBackgroundColor(newCardPageGrey());
    // A target card starts as common and has no switch row, so it stays at 1. A to-do card starts
    // at 0, which matches the switch that setUpCell creates in the off position.
    isCommon_ = cardType == 0 ? 1 : 0;
    // The names must be loaded before buildCells, which already looks up the picture for index 0.
    // Entries that aren't strings are skipped, so an icon index counts the kept names, not the
    // positions in the plist. Without a list the form simply shows no picture.
    if (auto list = ZRReadWritePlistData::sharedPlistData().readCustomCardPlist())
        for (const auto& name : *list)
            if (name.is_string()) icons_.push_back(name.get<std::string>());

    const phone::Rect b = view()->bounds();
    cardTableView_ = std::make_shared<phone::TableView>(
        phone::Rect(0, kBarHeight, b.width(), b.height() - 50 - kBarHeight), phone::TableViewStyle::Grouped);
    cardTableView_->setBackgroundColor(newCardPageGrey());
    cardTableView_->setSeparatorColor(newCardPageGrey());
    // The cells have to exist before the data source is set, because cellForRowAtIndexPath reads
    // cells_ with at(), which throws on a missing entry.
    buildCells();
    cardTableView_->setDataSource(this);
    cardTableView_->setDelegate(this);
    view()->addSubview(cardTableView_);
    setUpSaveButton();
}

void ZRCreateNewCardViewController::setUpSaveButton() {
    const phone::Rect b = view()->bounds();
    saveButton_ = std::make_shared<phone::Button>(phone::Rect(0, b.height() - 50, b.width(), 50));
    saveButton_->setTitle(std::string("保存"));
    saveButton_->titleLabel()->setFont(phone::Font::systemFont(15));
    saveButton_->setTitleColor(newCardDarkText());
    saveButton_->setBackgroundImage(ImageHelper::imageWithColor(phone::Color::fromRGB255(243, 213, 11)));
    // The action holds a plain pointer: the screen owns the button, so a shared pointer here would
    // form a cycle and keep both alive.
    saveButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { saveCardShow(); });
    view()->addSubview(saveButton_);
}

// An index outside the list gives an empty name instead of failing. Callers showing a picture turn
// that into no image, and cardParams sends it as an empty "icon".
std::string ZRCreateNewCardViewController::iconName(int64_t index) const {
    if (index < 0 || size_t(index) >= icons_.size()) return "";
    return icons_[size_t(index)];
}

// Makes every cell up front and keeps it, with no reuse, because the typed name, the chosen unit
// and the switch live in the cells' controls. The section and row counts must agree with
// numberOfSectionsInTableView and numberOfRowsInSection: a to-do card gets 1 + 2 + 1 = 4 cells, a
// target card 1 + 2 = 3.
void ZRCreateNewCardViewController::buildCells() {
    const double W = view()->bounds().width();
    cells_.clear();
    for (int section = 0; section < (cardType == 1 ? 3 : 2); ++section) {
        cells_.emplace_back();
        for (int row = 0; row < (section == 1 ? 2 : 1); ++row) {
            auto c = std::make_shared<phone::TableViewCell>("Cell");
            c->setFrame(phone::Rect(0, 0, W, section == 0 ? 100 : 60));
            setUpCell(*c, phone::IndexPath(row, section));
            cells_.back().push_back(c);
        }
    }
}

// Fills one cell and stores its control in the matching member, which the rest of the class then
// uses directly. It is meant to run once per path, since a second run would add a second set of
// subviews and replace those members. The two helpers capture by reference and are used only
// during this call.
void ZRCreateNewCardViewController::setUpCell(phone::TableViewCell& c, const phone::IndexPath& p) {
    const double W = view()->bounds().width();
    const double height = p.section == 0 ? 100 : 60;
    auto title = [&](const std::string& text) {
        auto label = std::make_shared<phone::Label>(phone::Rect(15, 0, 120, height));
        label->setText(text);
        label->setFont(phone::Font::systemFont(17));
        label->setTextColor(phone::Color::fromRGB255(67, 67, 67));
        c.contentView()->addSubview(label);
    };
    auto disclosure = [&](const std::string& image) {
        auto v = std::make_shared<phone::ImageView>(phone::imageNamed(image));
        v->setCenter(phone::Point(W - 20, height / 2));
        c.contentView()->addSubview(v);
    };

    if (p.section == 0) {
        title("卡片样式");
        iconTag_ = 0;
        // The picture ends 40 points from the right edge, leaving room for the arrow centred at W
        // - 20. With W = 375 it spans 256 to 335 and the arrow sits at 355.
        monkeyImageView_ = std::make_shared<phone::ImageView>(phone::Rect(W - 40 - 79, 3, 79, 94));
        monkeyImageView_->setContentMode(phone::ContentMode::ScaleAspectFit);
        monkeyImageView_->setImage(iconName(iconTag_).empty() ? nullptr : phone::imageNamed(iconName(iconTag_)));
        c.contentView()->addSubview(monkeyImageView_);
        disclosure("aim_list_ic_more");
    } else if (p.section == 1 && p.row == 0) {
        title("卡片名称");
        c.setSelectionStyle(phone::TableViewCellSelectionStyle::None);
        cardNameTF_ = std::make_shared<phone::TextField>(phone::Rect(130, 0, W - 145, 60));
        cardNameTF_->setTextAlignment(phone::TextAlignment::Right);
        cardNameTF_->setFont(phone::Font::systemFont(16));
        cardNameTF_->setTextColor(phone::Color::fromRGB255(178, 178, 178));
        cardNameTF_->setPlaceholder("请输入卡片名称");
        cardNameTF_->setReturnKeyType(phone::ReturnKeyType::Done);
        cardNameTF_->setDelegate(this);
        // The delegate call sees only the replacement before it is applied; this event follows the
        // change, so textFieldDidChange can judge the whole text.
        cardNameTF_->addAction(phone::ControlEventEditingChanged, [this](phone::Control&) { textFieldDidChange(); });
        if (!custonCardName.empty()) cardNameTF_->setText(custonCardName);
        c.contentView()->addSubview(cardNameTF_);
    } else if (p.section == 1) {
        title("运动单位");
        motorUnitLabel_ = std::make_shared<phone::Label>(phone::Rect(W - 140, 0, 100, 60));
        motorUnitLabel_->setText("个");
        motorUnitLabel_->setTextAlignment(phone::TextAlignment::Right);
        motorUnitLabel_->setFont(phone::Font::systemFont(16));
        motorUnitLabel_->setTextColor(newCardDarkText());
        c.contentView()->addSubview(motorUnitLabel_);
        disclosure("more");
    } else {
        title("设为常用卡片");
        switchSegement_ = std::make_shared<ZRMerSwitch>(phone::Point(W - 55, 18));
        switchSegement_->setIsSwirchOn(false);
        switchSegement_->setDelegate(this);
        c.contentView()->addSubview(switchSegement_);
        c.setSelectionStyle(phone::TableViewCellSelectionStyle::None);
    }
}

void ZRCreateNewCardViewController::viewDidAppear(bool animated) {
    ZRNavigationViewController::viewDidAppear(animated);
    // This runs on each appearance, so the field takes the focus again after a return from the
    // style screen, not just the first time.
    cardNameTF_->becomeFirstResponder();
}

int ZRCreateNewCardViewController::numberOfSectionsInTableView(phone::TableView&) { return cardType == 1 ? 3 : 2; }

int ZRCreateNewCardViewController::numberOfRowsInSection(phone::TableView&, int section) { return section == 1 ? 2 : 1; }

phone::TableViewCellPtr ZRCreateNewCardViewController::cellForRowAtIndexPath(phone::TableView&, const phone::IndexPath& p) {
    return cells_.at(size_t(p.section)).at(size_t(p.row));
}

std::optional<double> ZRCreateNewCardViewController::heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath& p) {
    return p.section == 0 ? 100 : 60;
}

// Editing ends before any branch, so the keyboard is out of the way of the picker or the pushed
// screen. The name row and the switch row do nothing more here, since their controls handle their
// own touches.
void ZRCreateNewCardViewController::didSelectRowAtIndexPath(phone::TableView& table, const phone::IndexPath& p) {
    table.deselectRowAtIndexPath(p, true);
    cardNameTF_->resignFirstResponder();
    if (p.section == 0) {
        auto style = std::make_shared<ZRCardStyleViewController>();
        style->delegate = this;
        style->setIconTag(iconTag_);
        if (auto* nav = navigationController()) nav->pushViewController(style, true);
    } else if (p.section == 1 && p.row == 1) {
        setupTimePickerView();
    }
}

// The picker gets its units first and then the label's present text as the preset. The choice
// comes back through selectedPickerTimeWithTimeStr, which writes it to the same label, so the
// label is the only store of the unit that cardParams reads.
void ZRCreateNewCardViewController::setupTimePickerView() {
    auto picker = std::make_shared<ZRTimePickerView>();
    picker->delegate = this;
    picker->setUpMotorUnitArr();
    picker->setTimeStr(motorUnitLabel_->text());
    view()->addSubview(picker);
}

void ZRCreateNewCardViewController::selectedPickerTimeWithTimeStr(const std::string& text) { motorUnitLabel_->setText(text); }

// Keeps the index and the picture in step: the index is what gets saved, the picture is only its
// display.
void ZRCreateNewCardViewController::selectedIconMonkeyImage(int64_t index) {
    iconTag_ = index;
    monkeyImageView_->setImage(iconName(index).empty() ? nullptr : phone::imageNamed(iconName(index)));
}

void ZRCreateNewCardViewController::clickChangeSwitchType(ZRMerSwitch&, bool selectedType) { isCommon_ = selectedType ? 1 : 0; }

// Exactly 10 still passes. "跑步5公里" weighs 2 + 2 + 1 + 2 + 2 = 9 and is accepted, while six
// ideographs weigh 12 and are over. A character outside the basic plane takes two units and so
// counts 2.
bool ZRCreateNewCardViewController::reachLengthLimit(const std::string& text) {
    size_t weight = 0;
    for (char16_t u : phone::unicode::toUtf16(text)) weight += (u >= 0x4E00 && u <= 0x9FA5) ? 2 : 1;
    return weight > 10;
}

bool ZRCreateNewCardViewController::acceptsReplacement(const std::string& replacement, std::string* message) {
    // A lone space is refused without a message, which is why the caller checks for an empty
    // message. A longer replacement that contains spaces isn't stopped by this line.
    if (replacement == " ") return false;
    static const std::u16string marks = phone::unicode::toUtf16(kForbiddenMarks);
    for (char16_t u : phone::unicode::toUtf16(replacement)) {
        const std::string unit = phone::unicode::fromUtf16(std::u16string(1, u));
        // The fixed marks are compared unit by unit, then the pattern catches other Unicode
        // punctuation. Surrogate halves skip the pattern, since half a pair is not a character by
        // itself; emoji are tested below on the whole replacement.
        if (marks.find(u) != std::u16string::npos || (u < 0xD800 || u > 0xDFFF ? StringHelper::match(unit, "\\p{P}{1}") : false)) {
            if (message) *message = "请勿输特殊字符~";
            return false;
        }
    }
    if (StringHelper::isContainEmoji(replacement)) {
        if (message) *message = "请勿输入表情~";
        return false;
    }
    return true;
}

bool ZRCreateNewCardViewController::shouldChangeCharactersInRange(phone::TextField&, phone::TextRange,
                                                                  const std::string& replacement) {
    std::string message;
    if (acceptsReplacement(replacement, &message)) return true;
    if (!message.empty()) ZRHUD::showWithStatus(message);
    return false;
}

// Return closes the keyboard only for a name that isn't blank after trimming and is within the
// limit; otherwise a message appears and editing goes on. The result is false in each case, as the
// key is handled here.
bool ZRCreateNewCardViewController::textFieldShouldReturn(phone::TextField& field) {
    if (StringHelper::trim(field.text()).empty()) {
        ZRHUD::showWithStatus("请输入卡片名称~");
    } else if (reachLengthLimit(field.text())) {
        ZRHUD::showWithStatus("最多只能输入5个汉字或10个字母~");
    } else {
        field.resignFirstResponder();
    }
    return false;
}

void ZRCreateNewCardViewController::textFieldDidChange() {
    const std::string text = cardNameTF_->text();
    const auto chars = phone::unicode::composedCharacters(text);
    std::string last;
    if (!text.empty()) {
        // The last code point of the text.
        const std::u16string units = phone::unicode::toUtf16(text);
        // A low surrogate at the end means the last character takes two units. For units D83D DC4D
        // the back is DC4D, so n is 2 and the pair stays whole; for "A" n is 1.
        size_t n = units.size() >= 2 && units.back() >= 0xDC00 && units.back() <= 0xDFFF ? 2 : 1;
        last = phone::unicode::fromUtf16(units.substr(units.size() - n));
    }
    if (ZRCardNameField::isInputRuleAndNumber(text) || !ZRCardNameField::hasEmoji(last)) {
        // A Chinese input method still composing is left alone until it commits.
        if (phone::Keyboard::shared().primaryLanguage() == "zh-Hans" && cardNameTF_->markedText()) return;
        // A missing or empty cut leaves the field as it is, so the typed text is not wiped.
        if (auto cut = ZRCardNameField::getSubString(text, 10); cut && !cut->empty()) cardNameTF_->setText(*cut);
        return;
    }
    cardNameTF_->setText(ZRCardNameField::disable_emoji(text));
}

phone::Json ZRCreateNewCardViewController::cardParams() const {
    return {{"card_name", cardNameTF_->text()},
            {"icon", iconName(iconTag_)},
            {"unit", motorUnitLabel_->text()},
            {"is_common", isCommon_}};
}

// Both checks come before any request, so an empty or duplicate name costs no server call. The
// duplicate check covers the target cards as well as the cards of scheduleDate, whichever type is
// being made.
void ZRCreateNewCardViewController::saveCardShow() {
    const std::string name = cardNameTF_->text();
    if (name.empty()) {
        ZRAlertView::showWithMessage("卡片名称不能为空！", "取消");
        return;
    }
    const phone::Json params = cardParams();
    auto& cards = ZRCardService::sharedService();
    // The name is compared in memory with the stored cards' names; it never becomes part of a query.
    if (!ZRScreenCard::preciseScreenCard(cards.targetCards(), name).empty() ||
        !ZRScreenCard::preciseScreenCard(cards.scheduleCardsWithDate(scheduleDate), name).empty()) {
        ZRAlertView::showWithMessage("该天已经有这张卡片了", "取消");
        return;
    }
    createCustonCard(params);
}

void ZRCreateNewCardViewController::createCustonCard(const phone::Json& params) {
    // With 39 common cards the request goes out; with 40 it is refused. The test comes before the
    // HUD is shown, so this return has no HUD to dismiss.
    if (ZRCardService::sharedService().commondCards().size() >= kMaxCommonCards) {
        ZRHUD::showWithStatus("常用卡满了哦~");
        return;
    }
    phone::ProgressHUD::show();
    // The reply can arrive after the user has left, so the callback must not keep the screen alive
    // or rely on it. shared_from_this requires the screen to be owned by a shared_ptr.
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    ZRCardService::sharedService().addCustomCardWithParams(
        params,
        [weak](const std::shared_ptr<ZRCustomCard>& card) {
            // Dismissed before the check on the screen; otherwise leaving early would keep the HUD
            // up.
            phone::ProgressHUD::dismiss();
            auto self = std::static_pointer_cast<ZRCreateNewCardViewController>(weak.lock());
            if (!self || !self->navigationController()) return;
            // The new card is handed over as customCard, so the next editor starts from a card and
            // not from an existing entry. Any other cardType creates the card and stays on this
            // screen.
            if (self->cardType == 1) {
                auto editor = std::make_shared<ZRCreateBacklogViewController>();
                editor->isCreate = true;
                editor->isSearch = true;
                editor->customCard = card;
                editor->scheduleDate = self->scheduleDate;
                self->navigationController()->pushViewController(editor, true);
            } else if (self->cardType == 0) {
                auto editor = std::make_shared<ZRTargetSettingViewController>();
                editor->customCard = card;
                editor->isSearchVC = true;
                self->navigationController()->pushViewController(editor, true);
            }
        },
        [](const phone::Error& error) {
            phone::ProgressHUD::dismiss();
            ZRHUD::showWithStatus(error.message);
        });
}

// The back button doesn't pop at once: the pop sits in the alert's callback. That callback holds
// the screen weakly and does nothing if the screen has gone by then.
void ZRCreateNewCardViewController::showLeftButtonAction(phone::Button&) {
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    std::make_shared<ZRAlertView>("是否保存这张自定义卡么？", "不保存", std::string("点错了"), [weak] {
        if (auto self = weak.lock())
            if (auto* nav = self->navigationController()) nav->popViewControllerAnimated(true);
    })->present();
}
