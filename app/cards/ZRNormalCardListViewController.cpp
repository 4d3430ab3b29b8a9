/*
 * Edits a working copy of the user's common cards and hands it to the card service in one go when
 * saved. Loading fills two lists, the cards shown in the table and the spare ones that can still
 * be added. Deleting a catalogue card moves it to the spares, and the add screen's answer moves
 * cards the other way. The table reads its rows from the first list, so a change made here is
 * followed by a table update, while a drag comes from the table itself. Going back without saving
 * drops the edits.
 */
#include "app/cards/ZRNormalCardListViewController.h"

#include <algorithm>

#include "app/Category/ColorHelper.h"
#include "app/Category/ImageHelper.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRNavigationView.h"
#include "app/Services/ZRCardService.h"
#include "app/cards/ZRAddNormalCardViewController.h"
#include "app/Records/ZRCommonCard.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Label.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/TableViewCell.h"

// The table was given plain pointers to this controller, so both are cleared before it goes, in
// case the table outlives it. tableView_ is still null when the view was never loaded.
ZRNormalCardListViewController::~ZRNormalCardListViewController() {
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

void ZRNormalCardListViewController::viewDidLoad() {
    phone::ViewController::viewDidLoad();
    auto& cards = ZRCardService::sharedService();
    // Copies: the edits stay in memory until saved.
    for (const auto& c : cards.commondCards()) dataSource_.push_back(std::make_shared<ZRCommonCard>(*c));
    backUpCards_ = cards.backupCards();
    const phone::Rect b = view()->bounds();
    view()->setBackgroundColor(phone::Color::fromRGB255(246, 246, 246));
    const phone::Color dark = ColorHelper::colorWithHexString("222222");
    navigationView_ = std::make_shared<ZRNavigationView>(phone::Rect(0, 0, b.width(), 60), phone::imageNamed("fans_return"),
                                                         "编辑常用卡片", dark, "添加", dark);
    navigationView_->setBackgroundColor(phone::Color::white());
    navigationView_->leftBtnClick = [this](phone::Button&) { back(); };
    navigationView_->rightBtnClick = [this](phone::Button&) { addCards(); };
    view()->addSubview(navigationView_);
    auto tip = std::make_shared<phone::Label>(phone::Rect(15, 60, b.width() - 30, 25));
    tip->setText("按住右边按钮可以改变卡片顺序");
    tip->setFont(phone::Font::systemFont(16));
    tip->setTextColor(ColorHelper::colorWithHexString("b2b2b2"));
    view()->addSubview(tip);
    // The 85 points above the table are the 60 of the bar and the 25 of the tip; the 50 below
    // belong to the save button. In a view 667 high the table gets 532.
    tableView_ = std::make_shared<phone::TableView>(phone::Rect(0, 85, b.width(), b.height() - 85 - 50));
    tableView_->setSeparatorColor(ColorHelper::colorWithHexString("e9e9e9"));
    tableView_->registerCellFactory("NormalCardCell", [](const std::string& id) { return std::make_shared<phone::TableViewCell>(id); });
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    view()->addSubview(tableView_);
    // Editing mode stays on for the whole visit, since moving and deleting rows is what the screen
    // is for.
    tableView_->setEditing(true);
    addCardBtn_ = std::make_shared<phone::Button>(phone::Rect(0, b.height() - 50, b.width(), 50));
    addCardBtn_->setTitle(std::string("保存"));
    addCardBtn_->titleLabel()->setFont(phone::Font::systemFont(17));
    addCardBtn_->setTitleColor(ColorHelper::colorWithHexString("222222", 0.8f));
    addCardBtn_->setBackgroundColor(ColorHelper::colorWithHexString("ffe000"));
    addCardBtn_->setBackgroundImage(ImageHelper::imageWithColor(phone::Color(0, 0, 0, 0.15)), phone::ControlStateHighlighted);
    addCardBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { save(); });
    view()->addSubview(addCardBtn_);
}

phone::TableViewCellPtr ZRNormalCardListViewController::cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& p) {
    auto cell = table.dequeueReusableCellWithIdentifier("NormalCardCell");
    const auto& card = dataSource_.at(size_t(p.row));
    cell->textLabel()->setText(card->isCustomCard() ? card->name + " (自定义)" : card->name);
    return cell;
}

// The target index counts after the removal, so erasing first and inserting second needs no
// correction: with A, B, C, D, moving row 0 to row 2 gives B, C, A, D. The table has already moved
// the row on screen, so no reload follows.
void ZRNormalCardListViewController::moveRowAtIndexPath(phone::TableView&, const phone::IndexPath& from, const phone::IndexPath& to) {
    if (size_t(from.row) >= dataSource_.size() || size_t(to.row) >= dataSource_.size()) return;
    auto card = dataSource_[size_t(from.row)];
    dataSource_.erase(dataSource_.begin() + from.row);
    dataSource_.insert(dataSource_.begin() + to.row, card);
}

void ZRNormalCardListViewController::commitEditingStyle(phone::TableView&, phone::TableViewCellEditingStyle style,
                                                        const phone::IndexPath& p) {
    if (style == phone::TableViewCellEditingStyle::Delete) deleteRow(size_t(p.row));
}

void ZRNormalCardListViewController::deleteRow(size_t row) {
    // Checked before anything is changed, so the list can't be emptied from here: with one card
    // left the row stays and a message appears.
    if (dataSource_.size() < 2) {
        ZRHUD::showWithStatus("最少要有一张卡片哦~");
        return;
    }
    if (row >= dataSource_.size()) return;
    auto card = dataSource_[row];
    // The list shrinks before the table is told, because the table takes its row count from this
    // list and the two must agree when the row is deleted.
    dataSource_.erase(dataSource_.begin() + long(row));
    // A catalogue card can be added again during this visit; a removed custom card cannot.
    if (!card->isCustomCard()) backUpCards_.insert(backUpCards_.begin(), card);
    tableView_->deleteRowsAtIndexPaths({phone::IndexPath(int(row), 0)}, phone::TableViewRowAnimation::Automatic);
}

void ZRNormalCardListViewController::addCards() {
    if (dataSource_.size() >= kMaxCards) {
        ZRHUD::showWithStatus("最多加40张卡片哦~");
        return;
    }
    if (backUpCards_.empty()) {
        ZRHUD::showWithStatus("没有更多卡片了哦~");
        return;
    }
    auto chooser = std::make_shared<ZRAddNormalCardViewController>();
    chooser->dataSource = backUpCards_;
    // The add screen holds this controller weakly: its answer does not keep the list alive, and an
    // answer that comes after the list has gone is dropped.
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    chooser->getNewCards = [weak](const std::vector<std::shared_ptr<ZRCommonCard>>& chosen) {
        if (auto self = std::static_pointer_cast<ZRNormalCardListViewController>(weak.lock())) self->takeNewCards(chosen);
    };
    if (auto* nav = navigationController()) nav->pushViewController(chooser, true);
}

void ZRNormalCardListViewController::takeNewCards(const std::vector<std::shared_ptr<ZRCommonCard>>& chosen) {
    if (chosen.empty()) return;
    // The room is worked out without letting the unsigned subtraction wrap below zero. With 38
    // cards and 5 chosen, the room is 2, so the first two chosen are taken and the other three
    // stay among the spares.
    const size_t room = dataSource_.size() >= kMaxCards ? 0 : kMaxCards - dataSource_.size();
    std::vector<std::shared_ptr<ZRCommonCard>> taken(chosen.begin(), chosen.begin() + long(std::min(room, chosen.size())));
    // Cards are matched by pointer, not by content, which works because the add screen was given
    // these same shared objects.
    for (const auto& c : taken) backUpCards_.erase(std::remove(backUpCards_.begin(), backUpCards_.end(), c), backUpCards_.end());
    // Appending the old list to the taken cards puts the new ones on top while both groups keep
    // their own order.
    taken.insert(taken.end(), dataSource_.begin(), dataSource_.end());
    dataSource_ = taken;
    tableView_->reloadData();
}

// The progress display is dismissed on both outcomes. Success pops the screen if it still exists;
// failure shows the service's message and leaves the list with its edits, so the user can try
// again.
void ZRNormalCardListViewController::save() {
    phone::ProgressHUD::show();
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    ZRCardService::sharedService().setCommonCards(
        dataSource_,
        [weak] {
            phone::ProgressHUD::dismiss();
            if (auto self = weak.lock())
                if (auto* nav = self->navigationController()) nav->popViewControllerAnimated(true);
        },
        [](const phone::Error& error) {
            phone::ProgressHUD::dismiss();
            ZRHUD::showWithStatus(error.message);
        });
}

void ZRNormalCardListViewController::back() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
