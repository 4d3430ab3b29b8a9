/*
 * Runs the card search: each edit is trimmed and looked up in ZRCardService, and the hits fill the
 * table, or a message and a create button take its place. A tapped row and a newly made custom
 * card both end in punch, which turns the choice into a ZRCalendarCard and opens the value entry
 * over the root view. The view serves as delegate and data source of its own controls and resizes
 * the table as the keyboard comes and goes. The root view must be set before a card is chosen or
 * created.
 */
#include "app/cards/ZRSearchCardView.h"

#include "app/Category/DeviceHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Services/ZRCardService.h"
#include "app/cards/ZRAddCustomCardView.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCustomCard.h"
#include "app/cards/ZRPanelCrossFade.h"
#include "app/cards/ZRPunchCardDetailView.h"
#include "app/cards/ZRPunchCardItemView.h"
#include "app/cards/ZRPunchCardView.h"
#include "app/cards/ZRSearchCardCell.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Keyboard.h"
#include "phone/ui/Label.h"

ZRSearchCardView::ZRSearchCardView(const phone::Rect& frame) : phone::View(frame) {
    setBackgroundColor(phone::Color::clear());
    const double s = DeviceHelper::adaptScale();
    const double W = frame.size.width;

    // On scales below 1 the box moves up a further 10 points: at 0.85 it starts at 64 * 0.85 - 10
    // = 44.4, at 1 it starts at 64.
    searchBox_ = std::make_shared<phone::Button>(phone::Rect(20, 64 * s - (s < 1 ? 10 : 0), W - 90, 32));
    searchBox_->setBackgroundImage(phone::imageNamed("go_search"));
    searchBox_->setAdjustsImageWhenHighlighted(false);
    addSubview(searchBox_);
    auto magnifier = std::make_shared<phone::ImageView>(phone::imageNamed("go_search_ic"));
    magnifier->setFrame(phone::Rect(10, 6, 20, 20));
    searchBox_->addSubview(magnifier);
    // The field fills the box between the magnifier and the clear button. With W = 320 the box is
    // 230 wide and the field runs from 36 to 200, where the clear button begins.
    textField_ = std::make_shared<phone::TextField>(phone::Rect(36, 0, W - 90 - 36 - 30, 32));
    textField_->setTextColor(phone::Color::white());
    textField_->setFont(phone::Font::systemFont(14));
    textField_->setPlaceholder("查找更多卡片");
    textField_->setReturnKeyType(phone::ReturnKeyType::Done);
    textField_->setDelegate(this);
    // The handlers capture a plain this because the view owns these controls; a shared pointer
    // here would form a cycle and keep the view alive forever.
    textField_->addAction(phone::ControlEventEditingChanged, [this](phone::Control&) { textDidChange(); });
    searchBox_->addSubview(textField_);
    clearButton_ = std::make_shared<phone::Button>(phone::Rect(W - 90 - 30, 4, 24, 24));
    clearButton_->setImage(phone::imageNamed("go_cancel"));
    clearButton_->setHidden(true);
    clearButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { clear(); });
    searchBox_->addSubview(clearButton_);

    cancelButton_ = std::make_shared<phone::Button>(phone::Rect(W - 65, searchBox_->frame().y(), 50, 32));
    cancelButton_->setTitle(std::string("取消"));
    cancelButton_->setTitleColor(phone::Color::white());
    cancelButton_->titleLabel()->setFont(phone::Font::boldSystemFont(16));
    cancelButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { cancel(); });
    addSubview(cancelButton_);

    line_ = std::make_shared<phone::View>(phone::Rect(20, searchBox_->frame().maxY() + 30, W - 40, 1));
    line_->setBackgroundColor(phone::Color::white(1, 0.3));
    addSubview(line_);

    tableView_ = std::make_shared<phone::TableView>(
        phone::Rect(0, line_->frame().maxY() + 16, W, frame.size.height - line_->frame().maxY() - 16));
    tableView_->setBackgroundColor(phone::Color::clear());
    tableView_->setSeparatorStyle(phone::TableViewCellSeparatorStyle::None);
    tableView_->setRowHeight(kRowHeight);
    tableView_->registerCellFactory(ZRSearchCardCell::kIdentifier, [](const std::string&) { return std::make_shared<ZRSearchCardCell>(); });
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->setHidden(true);
    addSubview(tableView_);

    tipsLabel_ = std::make_shared<phone::Label>(phone::Rect(0, line_->frame().maxY() + 40, W, 20));
    tipsLabel_->setText("啊噢~没有这张卡");
    tipsLabel_->setFont(phone::Font::systemFont(15));
    tipsLabel_->setTextColor(phone::Color::white());
    tipsLabel_->setTextAlignment(phone::TextAlignment::Center);
    tipsLabel_->setHidden(true);
    addSubview(tipsLabel_);

    createButton_ = std::make_shared<phone::Button>(phone::Rect((W - 170) / 2, line_->frame().maxY() + 120, 170, 40));
    createButton_->setBackgroundImage(phone::imageNamed("go_newcard_btn"));
    createButton_->setTitle(std::string("创建自定义卡"));
    createButton_->setTitleColor(phone::Color::white());
    createButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { createCustomCard(); });
    addSubview(createButton_);

    auto& nc = phone::NotificationCenter::defaultCenter();
    // The end frame in the notification gives the height the keyboard will have; the shared
    // keyboard's current frame serves only when that entry is absent.
    observers_.push_back(nc.addObserver(phone::Keyboard::kWillShowNotification, [this](const phone::Notification& n) {
        double height = phone::Keyboard::shared().frame().height();
        if (n.userInfo.is_object() && n.userInfo.contains(phone::Keyboard::kFrameEndUserInfoKey)) {
            const auto& end = n.userInfo[phone::Keyboard::kFrameEndUserInfoKey];
            if (end.contains("height")) height = end["height"].get<double>();
        }
        keyboardWillShow(height);
    }));
    observers_.push_back(nc.addObserver(phone::Keyboard::kWillHideNotification,
                                        [this](const phone::Notification&) { keyboardWillHide(); }));
}

// The observers and the controls hold plain pointers to this view, so they are detached here; a
// later notification or callback would otherwise reach a destroyed object.
ZRSearchCardView::~ZRSearchCardView() {
    for (auto& t : observers_) phone::NotificationCenter::defaultCenter().removeObserver(t);
    textField_->setDelegate(nullptr);
    tableView_->setDataSource(nullptr);
    tableView_->setDelegate(nullptr);
}

void ZRSearchCardView::startAnimation() {
    auto self = std::static_pointer_cast<ZRSearchCardView>(shared_from_this());
    zr_panel_cross_fade::fadeIn(self, parentView(), kAnimationSeconds, [self] { self->textField_->becomeFirstResponder(); });
}

void ZRSearchCardView::cancel() {
    textField_->resignFirstResponder();
    zr_panel_cross_fade::fadeOut(shared_from_this(), parentView(), kAnimationSeconds);
}

void ZRSearchCardView::showEmptyState() {
    tableView_->setHidden(true);
    tipsLabel_->setHidden(true);
    clearButton_->setHidden(true);
    createButton_->setHidden(false);
    // The button may still stand at its lower no-hit position, so its place is set again each
    // time.
    phone::Rect f = createButton_->frame();
    f.origin.y = line_->frame().maxY() + 120;
    createButton_->setFrame(f);
}

void ZRSearchCardView::textDidChange() {
    // Text of spaces alone trims to nothing and counts as no search.
    const std::string text = StringHelper::trim(textField_->text());
    if (text.empty()) {
        dataSource_.clear();
        showEmptyState();
    } else {
        dataSource_ = ZRCardService::sharedService().searchCardsWithName(text);
        const bool found = !dataSource_.empty();
        tableView_->setHidden(!found);
        tipsLabel_->setHidden(found);
        createButton_->setHidden(found);
        // The button makes room for the message: that ends 60 points below the line, so the button
        // starts at 140 instead of the usual 120.
        if (!found) {
            phone::Rect f = createButton_->frame();
            f.origin.y = tipsLabel_->frame().maxY() + 80;
            createButton_->setFrame(f);
        }
        clearButton_->setHidden(false);
    }
    // Reloading comes last, in both branches, so the table reads the rows just stored in
    // dataSource_.
    tableView_->reloadData();
}

void ZRSearchCardView::clear() {
    textField_->setText("");
    showEmptyState();
}

bool ZRSearchCardView::shouldChangeCharactersInRange(phone::TextField& field, phone::TextRange, const std::string& replacement) {
    // The return key arrives as a newline replacement; it closes the keyboard, and returning false
    // keeps the newline out of the text.
    if (replacement == "\n") {
        field.resignFirstResponder();
        return false;
    }
    return true;
}

// Shrinks the table to the largest number of whole rows, five at most, that ends above the
// keyboard. Room for three and a half rows gives three; without room for one, the loop ends at 0
// and the height is zero.
void ZRSearchCardView::keyboardWillShow(double keyboardHeight) {
    const double limit = bounds().height() - keyboardHeight;
    phone::Rect f = static_cast<phone::View*>(tableView_.get())->frame();
    int rows = 5;
    for (; rows > 0; --rows) {
        if (f.y() + rows * kRowHeight <= limit) break;
    }
    f.size.height = rows * kRowHeight;
    tableView_->setFrame(f);
}

void ZRSearchCardView::keyboardWillHide() {
    // Undoes the shrinking: the table again runs from 16 points below the line to the bottom, as
    // the constructor placed it.
    phone::Rect f = static_cast<phone::View*>(tableView_.get())->frame();
    f.origin.y = line_->frame().maxY() + 16;
    f.size.height = bounds().height() - f.origin.y;
    tableView_->setFrame(f);
}

int ZRSearchCardView::numberOfRowsInSection(phone::TableView&, int) { return int(dataSource_.size()); }

phone::TableViewCellPtr ZRSearchCardView::cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& p) {
    auto cell = std::static_pointer_cast<ZRSearchCardCell>(table.dequeueReusableCellWithIdentifier(ZRSearchCardCell::kIdentifier));
    // The list may hold both calendar and custom cards, so the name is found by cast; any other
    // object shows an empty row.
    const auto& card = dataSource_.at(size_t(p.row));
    std::string name;
    if (auto c = std::dynamic_pointer_cast<ZRCalendarCard>(card)) name = c->name;
    else if (auto custom = std::dynamic_pointer_cast<ZRCustomCard>(card)) name = custom->name;
    cell->cardNameLabel()->setText(name);
    return cell;
}

void ZRSearchCardView::didSelectRowAtIndexPath(phone::TableView& table, const phone::IndexPath& p) {
    table.deselectRowAtIndexPath(p, false);
    textField_->resignFirstResponder();
    if (size_t(p.row) < dataSource_.size()) punch(dataSource_[size_t(p.row)]);
}

// Opens the value entry for the chosen card. Without a root view to carry the entry, the choice is
// dropped.
void ZRSearchCardView::punch(const std::shared_ptr<phone::Object>& chosen) {
    auto root = rootView();
    if (!root) return;
    const double s = DeviceHelper::adaptScale();
    const double w = 178 * s, h = 240 * s;
    const double top = DeviceHelper::iPhone4() || DeviceHelper::iPad() ? 10 : 65;
    auto item = std::make_shared<ZRPunchCardItemView>(phone::Rect((bounds().width() - w) / 2, top, w, h));
    item->setStatus(ZRPunchCardItemView::kPlain);
    std::shared_ptr<ZRCalendarCard> card;
    // A custom card is shown as it is, but the entry works on a calendar card, so the service
    // supplies one for it; a calendar card is used directly for both.
    if (auto custom = std::dynamic_pointer_cast<ZRCustomCard>(chosen)) {
        item->setCustomCard(custom);
        card = ZRCardService::sharedService().calendarCardWithCustomCard(custom);
    } else if (auto catalogue = std::dynamic_pointer_cast<ZRCalendarCard>(chosen)) {
        item->setCard(catalogue);
        card = catalogue;
    }
    // A null choice or an object of another class ends here, before a panel is built.
    if (!card) return;
    auto entry = std::make_shared<ZRPunchCardDetailView>(bounds());
    // The card, the item and the frames are handed over before startAnimation, so the entry has
    // them when it starts. It is added to the root view, with this panel as its parent view.
    entry->setParentView(shared_from_this());
    entry->setRootView(root);
    entry->card = card;
    entry->itemView = item;
    entry->emptyCardFrame = emptyCardFrame;
    root->addSubview(entry);
    entry->startAnimation();
}

// A card just created goes straight to the value entry, as if its row had been tapped.
void ZRSearchCardView::customCardDidAdd(const std::shared_ptr<ZRCustomCard>& card) { punch(card); }

void ZRSearchCardView::createCustomCard() {
    textField_->resignFirstResponder();
    // The limit is checked before the form opens, so with the common cards full the user sees only
    // the message.
    if (ZRCardService::sharedService().commondCards().size() >= kMaxCommonCards) {
        ZRHUD::showWithStatus("常用卡满了哦~");
        return;
    }
    auto root = rootView();
    if (!root) return;
    auto panel = std::make_shared<ZRAddCustomCardView>(bounds());
    panel->delegate = this;
    panel->setParentView(shared_from_this());
    // The searched text becomes the new card's starting name, trimmed as in the search; the
    // finished card returns through customCardDidAdd.
    panel->cardName = StringHelper::trim(textField_->text());
    root->addSubview(panel);
    panel->startAnimation();
}
