/*
 * Keeps one tick flag per card, parallel to dataSource, and flips it on each tap. The flags are
 * sized when the view loads, so dataSource must be filled before that and keep its length and
 * order afterwards. Nothing is reported while the user ticks; back gathers the ticked cards and
 * passes them to getNewCards.
 */
#include "app/cards/ZRAddNormalCardViewController.h"

#include "app/Category/ColorHelper.h"
#include "app/Foundation/ZRNavigationView.h"
#include "app/Records/ZRCommonCard.h"
#include "app/cards/ZRNormalCardTableViewCell.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Label.h"
#include "phone/ui/NavigationController.h"

// The table exists only once the view has loaded, and it may outlive this controller, to which it
// holds plain pointers.
ZRAddNormalCardViewController::~ZRAddNormalCardViewController() {
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

void ZRAddNormalCardViewController::viewDidLoad() {
    phone::ViewController::viewDidLoad();
    // The flags must exist before the table is set up, because building a cell reads them.
    initData();
    setUpSubviews();
}

// A card added later would have no flag: its cell would throw, and taps on it would be ignored.
void ZRAddNormalCardViewController::initData() { selectFlags_.assign(dataSource.size(), false); }

void ZRAddNormalCardViewController::setUpSubviews() {
    view()->setBackgroundColor(phone::Color::fromRGB255(246, 246, 246));
    setUpNavigationView();
    setUpTipsLabel();
    setUpTableView();
}

void ZRAddNormalCardViewController::setUpNavigationView() {
    const phone::Rect b = view()->bounds();
    navigationView_ = std::make_shared<ZRNavigationView>(phone::Rect(0, 0, b.width(), 60), phone::imageNamed("fans_return"),
                                                         "添加卡片", ColorHelper::colorWithHexString("222222"), "",
                                                         std::nullopt);
    navigationView_->setBackgroundColor(phone::Color::white());
    navigationView_->leftBtnClick = [this](phone::Button&) { back(); };
    view()->addSubview(navigationView_);
}

void ZRAddNormalCardViewController::setUpTipsLabel() {
    const phone::Rect b = view()->bounds();
    auto tip = std::make_shared<phone::Label>(phone::Rect(15, 60, b.width() - 30, 25));
    tip->setText("点击将卡片添加至常用卡片");
    tip->setFont(phone::Font::systemFont(16));
    tip->setTextColor(ColorHelper::colorWithHexString("b2b2b2"));
    view()->addSubview(tip);
}

void ZRAddNormalCardViewController::setUpTableView() {
    const phone::Rect b = view()->bounds();
    // The table starts at 85, below the 60 points of the bar and the 25 of the tip.
    tableView_ = std::make_shared<phone::TableView>(phone::Rect(0, 85, b.width(), b.height() - 85));
    tableView_->setSeparatorColor(ColorHelper::colorWithHexString("e9e9e9"));
    tableView_->registerCellFactory(ZRNormalCardTableViewCell::kIdentifier,
                                    [](const std::string&) { return std::make_shared<ZRNormalCardTableViewCell>(); });
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    view()->addSubview(tableView_);
}

phone::TableViewCellPtr ZRAddNormalCardViewController::cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& p) {
    // The cast relies on the factory registered under this identifier. Cells are reused, so name,
    // custom mark and tick are all set each time.
    auto cell = std::static_pointer_cast<ZRNormalCardTableViewCell>(
        table.dequeueReusableCellWithIdentifier(ZRNormalCardTableViewCell::kIdentifier));
    const auto& card = dataSource.at(size_t(p.row));
    cell->cardNameLabel()->setText(card->name);
    cell->setIsCustomCard(card->isCustomCard());
    cell->setTicked(selectFlags_.at(size_t(p.row)));
    return cell;
}

void ZRAddNormalCardViewController::didSelectRowAtIndexPath(phone::TableView& table, const phone::IndexPath& p) {
    if (size_t(p.row) >= selectFlags_.size()) return;
    selectFlags_[size_t(p.row)] = !selectFlags_[size_t(p.row)];
    // A row scrolled out of sight may have no cell; the flag alone then holds the change until the
    // row is drawn again.
    if (auto cell = std::dynamic_pointer_cast<ZRNormalCardTableViewCell>(table.cellForRowAtIndexPath(p)))
        cell->setTicked(selectFlags_[size_t(p.row)]);
    table.deselectRowAtIndexPath(p, true);
}

void ZRAddNormalCardViewController::back() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
    std::vector<std::shared_ptr<ZRCommonCard>> ticked;
    // Cards keep their list order: flags true, false, true pass on the first and third. With no
    // ticks, getNewCards is not called.
    for (size_t i = 0; i < dataSource.size() && i < selectFlags_.size(); ++i)
        if (selectFlags_[i]) ticked.push_back(dataSource[i]);
    if (!ticked.empty() && getNewCards) getNewCards(ticked);
}
