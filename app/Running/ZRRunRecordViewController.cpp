/*
 * Turns the run service's list into day groups in targetArr_, and every table callback that needs
 * a run or a count reads that one array. initData fills it without touching the views; refreshList
 * fills it again after a change and then swaps between the table and the empty state, each built
 * once when first needed. A tapped row flashes the views around it, then openRun presents the
 * result at once or after fetching its samples. Both routes end in presentResult.
 */
#include "app/Running/ZRRunRecordViewController.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "app/Running/ZRRunRecordCell.h"
#include "app/Running/ZRRunRecordFooterView.h"
#include "app/Running/ZRRunRecordHeaderView.h"
#include "app/Services/ZRRunService.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Running/ZRRunningResultViewController2.h"
#include "app/Services/ZRCardService.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/ProgressHUD.h"

// Observing ends first, so no notification can call refreshList on a screen being torn down. The
// view tree shares ownership of the table, which may therefore outlive this object, and the table
// was given `this` as a plain pointer; both links are cleared for that reason.
ZRRunRecordViewController::~ZRRunRecordViewController() {
    guard_.end();
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

// Walks the runs backwards and compares each day with that of the run just before it in the walk.
// Ends on Monday, Monday, Tuesday give {Tuesday}, {Monday, Monday}, the later Monday run in front.
// A day that turned up again after another day would open a second group.
std::vector<ZRRunRecordViewController::Group> ZRRunRecordViewController::groupsOfRuns(
    const std::vector<std::shared_ptr<ZRRunningResult>>& runs) {
    std::vector<Group> groups;
    auto& helper = ZRDateHelper::sharedHelper();
    double lastKey = 0;
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        // endTime is in milliseconds and Date takes seconds: 1497491250000 becomes 1497491250. The
        // key is the start of that day, so two runs of one day get equal keys and can be compared
        // exactly.
        const double key = helper.beginTimeCurrentDate(phone::Date((*it)->endTime / 1000)).timeIntervalSince1970();
        // The empty() test opens a group for the first run whatever its key, even one equal to the
        // initial 0. That makes back() valid on the next line and means no group is ever empty,
        // which the section header relies on.
        if (groups.empty() || key != lastKey) groups.emplace_back();
        groups.back().push_back(*it);
        lastKey = key;
    }
    return groups;
}

// A null list from the service counts as no runs. A table already on screen must be reloaded
// afterwards, as its sections and rows are counted from targetArr_.
void ZRRunRecordViewController::initData() {
    auto runs = ZRRunService::sharedService().allRuninngResults();
    targetArr_ = runs ? groupsOfRuns(*runs) : std::vector<Group>{};
}

void ZRRunRecordViewController::viewDidLoad() {
    phone::ViewController::viewDidLoad();
    auto* root = view().get();
    root->setBackgroundColor(phone::Color::white());
    const double w = root->bounds().width();
    auto bar = std::make_shared<phone::View>(phone::Rect(0, 0, w, kTitleBarHeight));
    bar->setBackgroundColor(phone::Color::white());
    // Centred in the bar's height: (60 - 20) / 2 puts it 20 from the top.
    backBtn_ = std::make_shared<ZRExpandButton>(phone::Rect(15, (kTitleBarHeight - 20) / 2, 12, 20));
    backBtn_->setImage(phone::imageNamed("fans_return"));
    backBtn_->setExpandMargin(10);
    backBtn_->setAccessibilityLabel("返回");
    backBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { back(); });
    bar->addSubview(backBtn_);
    // Inset by 60 on both sides, so the centred text sits in the middle of the screen and stays
    // clear of the back button, which ends at x = 27.
    auto title = std::make_shared<phone::Label>(phone::Rect(60, 0, w - 120, kTitleBarHeight));
    title->setText("跑步记录");
    title->setTextAlignment(phone::TextAlignment::Center);
    title->setFont(phone::Font::systemFont(17));
    title->setTextColor(ColorHelper::rgbColorWithRed(34, 34, 34, 0.8f));
    bar->addSubview(title);
    root->addSubview(bar);

    // The runs have to be loaded before the choice below. Just one of the two views is built here;
    // the other waits until refreshList needs it.
    initData();
    if (!targetArr_.empty()) setUpTableView();
    else setUpTipsView();
    // Registered last, so that refreshList finds the title bar and one of the two views in place.
    // The callback holds a plain `this`, which the destructor's guard_.end() accounts for.
    guard_.observe(ZRRunService::kDidChangeNotification, [this](int64_t) { refreshList(); });
}

void ZRRunRecordViewController::viewWillAppear(bool animated) {
    phone::ViewController::viewWillAppear(animated);
    // The screen draws its own title bar, so the navigation bar would be a second one.
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, true);
}

void ZRRunRecordViewController::viewWillDisappear(bool animated) {
    phone::ViewController::viewWillDisappear(animated);
    // Leaving keeps the bar hidden as well; a screen that wants it has to show it for itself.
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, true);
}

// Must run at most once, or a second table would be laid over the first; refreshList tests
// tableView_ for this. The factories are registered before the data source is set, because the
// callbacks dequeue by these identifiers and use the views without a null check.
void ZRRunRecordViewController::setUpTableView() {
    auto* root = view().get();
    tableView_ = std::make_shared<phone::TableView>(
        phone::Rect(0, kTitleBarHeight, root->bounds().width(), root->bounds().height() - kTitleBarHeight));
    tableView_->setSeparatorStyle(phone::TableViewCellSeparatorStyle::None);
    tableView_->registerCellFactory(ZRRunRecordCell::kReuseIdentifier,
                                    [](const std::string& id) { return std::make_shared<ZRRunRecordCell>(id); });
    tableView_->registerHeaderFooterFactory(ZRRunRecordHeaderView::kReuseIdentifier,
                                            [](const std::string&) { return std::make_shared<ZRRunRecordHeaderView>(); });
    tableView_->registerHeaderFooterFactory(ZRRunRecordFooterView::kReuseIdentifier,
                                            [](const std::string&) { return std::make_shared<ZRRunRecordFooterView>(); });
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    root->addSubview(tableView_);
}

void ZRRunRecordViewController::setUpTipsView() {
    auto* root = view().get();
    const double w = root->bounds().width(), h = root->bounds().height();
    tipsView_ = std::make_shared<phone::View>(phone::Rect(0, 60, w, h - 60));
    auto picture = phone::imageNamed("pic_no_data");
    // A missing picture gives a default Size instead of a null access, so the text and the button
    // are still laid out.
    const phone::Size ps = picture ? picture->size() : phone::Size();
    // The height used for centring is a fixed 270, not the picture's own, so the top depends on
    // the screen alone: with h = 667 it is (667 - 60 - 270) / 2 = 168.5.
    auto pictureView = std::make_shared<phone::ImageView>(phone::Rect((w - ps.width) / 2, (h - 60 - 270) / 2, ps.width, ps.height));
    pictureView->setImage(picture);
    tipsView_->addSubview(pictureView);
    // Text and button both hang from the picture's bottom edge. The text covers 24 to 40 below it
    // and the button starts at 80, which leaves 40 between them.
    auto text = std::make_shared<phone::Label>(phone::Rect(0, pictureView->frame().maxY() + 24, w, 16));
    text->setText(kNoDataText);
    text->setFont(phone::Font::systemFont(16));
    text->setTextColor(ColorHelper::colorWithHexString("#69696f"));
    text->setTextAlignment(phone::TextAlignment::Center);
    text->setBackgroundColor(phone::Color(0, 0, 0, 0));
    tipsView_->addSubview(text);
    auto normal = phone::imageNamed("no_data_run");
    const phone::Size bs = normal ? normal->size() : phone::Size();
    auto start = std::make_shared<phone::Button>(phone::Rect((w - bs.width) / 2, pictureView->frame().maxY() + 80, bs.width, bs.height));
    start->setBackgroundImage(normal);
    start->setBackgroundImage(phone::imageNamed("no_data_run_select"), phone::ControlStateHighlighted);
    start->setAccessibilityLabel("去跑步");
    start->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { confirm(); });
    tipsView_->addSubview(start);
    root->addSubview(tipsView_);
}

// Runs on each change of the run service. The view not in use is hidden and kept, so going from no
// runs to some and back builds nothing twice.
void ZRRunRecordViewController::refreshList() {
    targetArr_.clear();
    initData();
    if (!targetArr_.empty()) {
        // The table is missing when the screen opened with no runs, so it is built before it is
        // used.
        if (!tableView_) setUpTableView();
        tableView_->setHidden(false);
        // An existing table still has the counts of the old array and would ask for rows that may
        // be gone.
        tableView_->reloadData();
        if (tipsView_) tipsView_->setHidden(true);
    } else {
        if (tableView_) tableView_->setHidden(true);
        if (!tipsView_) setUpTipsView();
        tipsView_->setHidden(false);
    }
}

// Changes nothing on this screen; going to the run is left to whoever observes the notification.
void ZRRunRecordViewController::confirm() { phone::NotificationCenter::defaultCenter().post(kZRGoToRunNotification); }

void ZRRunRecordViewController::back() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

int ZRRunRecordViewController::numberOfSectionsInTableView(phone::TableView&) { return int(targetArr_.size()); }

// A section outside the array counts as empty. didSelectRowAtIndexPath also uses this to find out
// whether the tapped row is the last.
int ZRRunRecordViewController::numberOfRowsInSection(phone::TableView&, int section) {
    return section >= 0 && size_t(section) < targetArr_.size() ? int(targetArr_[size_t(section)].size()) : 0;
}

phone::TableViewCellPtr ZRRunRecordViewController::cellForRowAtIndexPath(phone::TableView& table,
                                                                           const phone::IndexPath& indexPath) {
    // The static cast holds because the factory registered for this identifier makes
    // ZRRunRecordCell objects. The indices below go unchecked: the table asks for rows within the
    // counts given above.
    auto cell = std::static_pointer_cast<ZRRunRecordCell>(
        table.dequeueReusableCellWithIdentifier(ZRRunRecordCell::kReuseIdentifier, indexPath));
    cell->setRunningResult(targetArr_[size_t(indexPath.section)][size_t(indexPath.row)]);
    return cell;
}

std::optional<double> ZRRunRecordViewController::heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath&) {
    return ZRRunRecordCell::kHeight;
}
std::optional<double> ZRRunRecordViewController::heightForHeaderInSection(phone::TableView&, int) {
    return ZRRunRecordHeaderView::kHeight;
}
std::optional<double> ZRRunRecordViewController::heightForFooterInSection(phone::TableView&, int) {
    return ZRRunRecordFooterView::kHeight;
}

phone::ViewPtr ZRRunRecordViewController::viewForHeaderInSection(phone::TableView& table, int section) {
    auto header = std::static_pointer_cast<ZRRunRecordHeaderView>(
        table.dequeueReusableHeaderFooterViewWithIdentifier(ZRRunRecordHeaderView::kReuseIdentifier));
    // front() is the latest run of that day, and groupsOfRuns leaves no group empty.
    header->setRunningResult(targetArr_[size_t(section)].front());
    header->setIsSpecial(section == 0);
    return header;
}

phone::ViewPtr ZRRunRecordViewController::viewForFooterInSection(phone::TableView& table, int section) {
    auto footer = std::static_pointer_cast<ZRRunRecordFooterView>(
        table.dequeueReusableHeaderFooterViewWithIdentifier(ZRRunRecordFooterView::kReuseIdentifier));
    // Hides the line under the last group: with three groups, section 2 gives 3 == 3. It is set
    // both ways for each footer, since a dequeued one may carry the state of another section.
    footer->lineView()->setHidden(size_t(section) + 1 == targetArr_.size());
    return footer;
}

// Flashes the tapped cell's moreView along with what lies below it. In a section of three, row 1
// also flashes moreView2 of row 2, while row 2 has no next row and flashes the footer's moreView.
// A cell or footer the table does not return is left out.
void ZRRunRecordViewController::didSelectRowAtIndexPath(phone::TableView& table, const phone::IndexPath& indexPath) {
    std::vector<phone::View*> flash;
    if (auto cell = std::dynamic_pointer_cast<ZRRunRecordCell>(table.cellForRowAtIndexPath(indexPath))) flash.push_back(cell->moreView());
    const int rows = numberOfRowsInSection(table, indexPath.section);
    if (indexPath.row + 1 < rows) {
        if (auto next = std::dynamic_pointer_cast<ZRRunRecordCell>(
                table.cellForRowAtIndexPath(phone::IndexPath(indexPath.row + 1, indexPath.section))))
            flash.push_back(next->moreView2());
    } else if (auto footer = std::dynamic_pointer_cast<ZRRunRecordFooterView>(table.footerViewForSection(indexPath.section))) {
        flash.push_back(footer->moreView());
    }
    for (phone::View* v : flash) {
        // The completion runs later, when a reload may have dropped the cell, so it holds the view
        // weakly and skips it if gone.
        std::weak_ptr<phone::View> weak = v->weak_from_this();
        phone::animateWithDuration(kFlashSeconds, [v] { v->setAlpha(1); }, [weak](bool) {
            if (auto s = weak.lock()) s->setAlpha(0);
        });
    }
    openRun(indexPath);
}

// Public, so it checks the index path itself: an outdated or negative one does nothing.
void ZRRunRecordViewController::openRun(const phone::IndexPath& indexPath) {
    if (indexPath.section < 0 || size_t(indexPath.section) >= targetArr_.size()) return;
    const auto& group = targetArr_[size_t(indexPath.section)];
    if (indexPath.row < 0 || size_t(indexPath.row) >= group.size()) return;
    // A copy of the pointer, so the run stays alive through this call even if the list is rebuilt
    // meanwhile.
    auto run = group[size_t(indexPath.row)];
    // Indoor runs keep their samples in indoorRecords and all other types in gpsRecords, so the
    // test has to follow the type.
    const bool loaded = run->type == ZRRunningResult::kIndoor ? !run->indoorRecords.empty() : !run->gpsRecords.empty();
    if (loaded) return presentResult(run);
    phone::ProgressHUD::show();
    // Taken before the request, since the answer may come after this screen is destroyed; `this`
    // is touched only if the watch still holds.
    const auto alive = guard_.watch();
    ZRRunService::sharedService().getRunDetailWithResult(
        run,
        [this, alive](const std::shared_ptr<ZRRunningResult>& filled) {
            phone::ProgressHUD::dismiss();  // also when the screen has gone
            if (alive) presentResult(filled);
        },
        [](const std::optional<phone::Error>&) {
            // This handler captures nothing of the screen, so it needs no watch, and the message
            // appears even after the runner has left.
            phone::ProgressHUD::dismiss();
            ZRHUD::showWithStatus(kDetailFailedText);
        });
}

// A null run is passed on without a card, because the card is looked up by the run's resultId.
void ZRRunRecordViewController::presentResult(const std::shared_ptr<ZRRunningResult>& run) {
    auto screen = std::make_shared<ZRRunningResultViewController2>();
    screen->setResult(run);
    screen->setCalendarCard(run ? ZRCardService::sharedService().getCardWithResultId(run->resultId) : nullptr);
    if (auto* nav = navigationController()) nav->presentViewController(screen, true);
    else presentViewController(screen, true);
}
