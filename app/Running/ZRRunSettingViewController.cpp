/*
 * Shows the run settings as a table and writes each change straight to the user defaults or to the
 * shared run config. The stored run type is read when the table is built and gives the row count
 * and the chosen type; later taps keep those two fields, the stored value and the table's rows in
 * step. Cells are filled from the stored settings whenever the table asks, so reloading a row is
 * enough to show a new value. Row numbers tie everything together: titles, icons, switch tags and
 * the option screen opened all depend on them.
 */
#include "app/Running/ZRRunSettingViewController.h"

#include "app/Category/ColorHelper.h"
#include "app/Services/ZRRunConfigService.h"
#include "app/Running/ZRRunConfigViewController.h"
#include "app/Services/ZRHealthDataService.h"
#include "app/Foundation/ZRCardNotifications.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/Application.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Label.h"
#include "phone/ui/NavigationController.h"

// The table and the switches hold this controller as a plain pointer, while the table and its
// cells are shared objects that may outlive it. Clearing the pointers keeps a late callback from
// reaching a destroyed controller. The table is null when the view was never loaded.
ZRRunSettingViewController::~ZRRunSettingViewController() {
    if (table_) {
        for (const auto& cell : table_->visibleCells())
            if (auto* c = dynamic_cast<ZRRunSettingCell*>(cell.get())) c->merSwitch()->setDelegate(nullptr);
        table_->setDataSource(nullptr);
        table_->setDelegate(nullptr);
    }
}

void ZRRunSettingViewController::viewDidLoad() {
    ZRNavigationViewController::viewDidLoad();
    setLeftButtonImage(phone::imageNamed("fans_return"));
    setNavigationBackgroundColor(phone::Color::white());
    view()->setBackgroundColor(ColorHelper::rgbColorWithRed(246, 246, 246));
    setTitleString("跑步设置");
    setTextColor(ColorHelper::rgbColorWithRed(34, 34, 34, 0.8f));
    setRunSetTableView();
}

void ZRRunSettingViewController::showLeftButtonAction(phone::Button&) {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

bool ZRRunSettingViewController::hasRunTypeSection() const { return ZRHealthDataService::sharedService().isDeviceSupportM7(); }
int ZRRunSettingViewController::optionsSection() const { return hasRunTypeSection() ? 1 : 0; }

void ZRRunSettingViewController::setRunSetTableView() {
    // A value other than kIndoor counts as outdoor. With nothing stored the read gives 0, so the
    // screen starts with 7 rows and kOutdoor; a stored 2 gives 6 rows, without the map row.
    const int64_t stored = phone::UserDefaults::standard().integerForKey(kZRRuningTypeKey);
    rowNum_ = stored == kIndoor ? 6 : 7;
    selectRow_ = stored == kIndoor ? kIndoor : kOutdoor;
    const double top = 65;
    table_ = std::make_shared<phone::TableView>(
        phone::Rect(0, top, view()->bounds().width(), view()->bounds().height() - top), phone::TableViewStyle::Grouped);
    table_->setBackgroundColor(ColorHelper::rgbColorWithRed(246, 246, 246));
    table_->setRowHeight(kRowHeight);
    table_->setSeparatorStyle(phone::TableViewCellSeparatorStyle::None);
    // The factory must be registered before the table asks for cells, because
    // cellForRowAtIndexPath uses the dequeued cell without a null check.
    table_->registerCellFactory(ZRRunSettingCell::kReuseIdentifier,
                                [](const std::string& id) { return std::make_shared<ZRRunSettingCell>(id); });
    table_->setDataSource(this);
    table_->setDelegate(this);
    view()->addSubview(table_);
}

std::vector<std::string> ZRRunSettingViewController::titleList(bool runTypeSection) {
    if (runTypeSection) return {"户外跑步", "室内跑步"};
    // The position in this list is the row number: 0 to 3 are the switches, 4 to 6 the value rows.
    // The map row stays last so that taking it out for indoor runs does not renumber the others.
    return {"语音播报", "自动暂停", "自动锁屏", "屏幕常亮", "语音播报频率", "语音来源", "地图显示"};
}

std::vector<std::string> ZRRunSettingViewController::iconList() {
    // These belong to rows 4, 5 and 6 in that order; the cell takes the icon at row minus 4.
    return {"setting_icon_voice", "setting_icon_sound", "setting_icon_map"};
}

int ZRRunSettingViewController::numberOfSectionsInTableView(phone::TableView&) { return hasRunTypeSection() ? 2 : 1; }

int ZRRunSettingViewController::numberOfRowsInSection(phone::TableView&, int section) {
    // The options follow rowNum_, which must already hold the new count when a row is inserted or
    // deleted. The run type section has its two fixed rows.
    return section == optionsSection() ? int(rowNum_) : 2;
}

phone::TableViewCellPtr ZRRunSettingViewController::cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& path) {
    auto cell = std::static_pointer_cast<ZRRunSettingCell>(table.dequeueReusableCellWithIdentifier(ZRRunSettingCell::kReuseIdentifier, path));
    setRunSettingCell(*cell, path);
    return cell;
}

// Fills a cell for its row. Cells are reused between the kinds of row, so each branch both shows
// its own parts and hides the rest; a part left out would keep the state of the row the cell
// served before.
void ZRRunSettingViewController::setRunSettingCell(ZRRunSettingCell& cell, const phone::IndexPath& path) {
    cell.cell_line()->setHidden(path.row == 0);
    const bool runType = path.section != optionsSection();
    const auto titles = titleList(runType);
    const std::string title = size_t(path.row) < titles.size() ? titles[size_t(path.row)] : std::string();
    if (runType) {
        cell.set_title()->setHidden(false);
        cell.set_title()->setText(title);
        cell.select_icon()->setHidden(false);
        const int64_t stored = phone::UserDefaults::standard().integerForKey(kZRRuningTypeKey);
        // Outdoor is marked for anything but kIndoor, the same reading as in setRunSetTableView,
        // so one of the two rows is marked even when nothing has been stored.
        const bool chosen = path.row == 0 ? stored != kIndoor : stored == kIndoor;
        cell.select_icon()->setImage(phone::imageNamed(chosen ? "run_set_select_icon" : "run_set_no_select_icon"));
        for (phone::View* v : std::initializer_list<phone::View*>{cell.set_icon(), cell.icon_title(), cell.merSwitch(), cell.set_info(), cell.arrow()})
            v->setHidden(true);
        cell.setSelectionStyle(phone::TableViewCellSelectionStyle::Default);
        return;
    }
    auto& config = ZRRunConfigService::sharedService();
    if (path.row <= 3) {
        cell.set_title()->setHidden(false);
        cell.set_title()->setText(title);
        cell.merSwitch()->setHidden(false);
        for (phone::View* v : std::initializer_list<phone::View*>{cell.set_icon(), cell.icon_title(), cell.select_icon(), cell.set_info(), cell.arrow()})
            v->setHidden(true);
        cell.setSelectionStyle(phone::TableViewCellSelectionStyle::None);
        cell.merSwitch()->setDelegate(this);
        // The tag is how clickChangeSwitchType learns which option was switched. The order of the
        // values below must match both the titles and the cases there: row 2, for example, is the
        // auto-lock in all three.
        cell.merSwitch()->setTag(path.row);
        const bool values[] = {config.voice(), config.suspend(), config.lock(), config.screen()};
        cell.merSwitch()->setIsSwirchOn(values[path.row]);
        return;
    }
    const auto icons = iconList();
    cell.set_icon()->setHidden(false);
    cell.set_icon()->setImage(phone::imageNamed(icons[size_t(path.row - 4)]));
    cell.icon_title()->setHidden(false);
    cell.icon_title()->setText(title);
    cell.set_info()->setHidden(false);
    cell.arrow()->setHidden(false);
    cell.set_title()->setHidden(true);
    cell.select_icon()->setHidden(true);
    cell.merSwitch()->setHidden(true);
    // A cell that served a switch row before must stop reporting to this controller.
    cell.merSwitch()->setDelegate(nullptr);
    cell.setSelectionStyle(phone::TableViewCellSelectionStyle::Default);
    std::string value;
    if (path.row == 4) {
        const auto& list = config.voiceFrequencyArray();
        const int64_t i = config.voiceFrequencyIndex();
        // An index outside the list leaves the value text empty instead of reading past the end.
        if (i >= 0 && size_t(i) < list.size()) value = list[size_t(i)];
    } else if (path.row == 5) {
        if (auto pack = config.voiceConfig()) value = pack->name;
    } else {
        const auto& list = config.mapTypeArray();
        // With no map type chosen the first entry is shown, which matches the map view's own
        // default of 0.
        const int64_t i = config.mapTypeIndex().value_or(0);
        if (i >= 0 && size_t(i) < list.size()) value = list[size_t(i)];
    }
    cell.set_info()->setText(value);
}

phone::ViewPtr ZRRunSettingViewController::viewForHeaderInSection(phone::TableView& table, int section) {
    auto band = std::make_shared<phone::View>(phone::Rect(0, 0, table.bounds().width(), 34));
    band->setBackgroundColor(ColorHelper::rgbColorWithRed(246, 246, 246));
    auto label = std::make_shared<phone::Label>(phone::Rect(15, 12, 200, 21));
    label->setFont(phone::Font::systemFont(12));
    label->setTextColor(ColorHelper::rgbColorWithRed(178, 178, 178));
    // The run type section has its own heading. The options get one only when they are the sole
    // section; below the run type their band stays blank.
    if (section != optionsSection()) label->setText("选择运动类型");
    else if (!hasRunTypeSection()) label->setText("跑步中设置");
    band->addSubview(label);
    return band;
}

void ZRRunSettingViewController::didSelectRowAtIndexPath(phone::TableView& table, const phone::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    clickZRRunSettingCell(path);
}

// Handles a tap on a run type, which is applied here, or on a value row, which opens the option
// screen.
void ZRRunSettingViewController::clickZRRunSettingCell(const phone::IndexPath& path) {
    const int options = optionsSection();
    if (path.section != options) {
        const int64_t type = path.row == 0 ? kOutdoor : kIndoor;
        const phone::IndexPath mapRow(6, options);
        if (type == kOutdoor) {
            // The count changes before the table is told, since the table asks for it again during
            // the update and it must agree with the inserted or deleted row. selectRow_ still
            // holds the previous type here, so tapping the type already chosen changes no rows.
            // Going from outdoor to indoor sets 6 and deletes row 6; a second tap on indoor finds
            // selectRow_ equal to kIndoor and deletes nothing.
            rowNum_ = 7;
            if (selectRow_ != kOutdoor) table_->insertRowsAtIndexPaths({mapRow}, phone::TableViewRowAnimation::Automatic);
        } else {
            rowNum_ = 6;
            if (selectRow_ != kIndoor) table_->deleteRowsAtIndexPaths({mapRow}, phone::TableViewRowAnimation::Automatic);
        }
        selectRow_ = type;
        auto& defaults = phone::UserDefaults::standard();
        // Stored before the notification below goes out, so an observer that reads the defaults
        // gets the new type.
        defaults.setInteger(kZRRuningTypeKey, type);
        defaults.synchronize();
        // Repaints the two marks in place without reloading the rows. A row with no cell at the
        // moment fails the cast and is skipped; it gets the right mark from the stored type when
        // it is next filled.
        for (int row = 0; row < 2; ++row)
            if (auto cell = std::dynamic_pointer_cast<ZRRunSettingCell>(table_->cellForRowAtIndexPath(phone::IndexPath(row, path.section))))
                cell->select_icon()->setImage(phone::imageNamed(row == path.row ? "run_set_select_icon" : "run_set_no_select_icon"));
        phone::NotificationCenter::defaultCenter().post(kNCRunSettingRunTypeNotification);
        return;
    }
    // Switch rows change only through their switch, so a tap elsewhere on them does nothing.
    if (path.row < 4) return;
    auto next = std::make_shared<ZRRunConfigViewController>();
    next->runConfigType = path.row == 4 ? ZRRunConfigViewController::kVoiceFrequency
                          : path.row == 5 ? ZRRunConfigViewController::kVoiceSource
                                          : ZRRunConfigViewController::kMapType;
    next->indexPath = path;
    // The option screen's block holds the table weakly, so it neither keeps the table alive nor
    // touches it once it has gone. Reloading the row fills it again from the config, which brings
    // in the newly chosen value.
    std::weak_ptr<phone::TableView> weakTable = table_;
    next->dismissBlock = [weakTable](const phone::IndexPath& row) {
        if (auto t = weakTable.lock()) t->reloadRowsAtIndexPaths({row}, phone::TableViewRowAnimation::None);
    };
    if (auto* nav = navigationController()) nav->pushViewController(next, true);
}

// Called by a switch in rows 0 to 3, told apart by the tag set when the cell was filled. An
// unknown tag is ignored.
void ZRRunSettingViewController::clickChangeSwitchType(ZRMerSwitch& sender, bool on) {
    auto& config = ZRRunConfigService::sharedService();
    switch (sender.tag()) {
        case 0: config.setVoice(on); break;
        case 1: config.setSuspend(on); break;
        case 2: config.setLock(on); break;
        case 3:
            config.setScreen(on);
            // Besides being stored, this option takes effect at once: while the idle timer is
            // disabled the system does not dim or lock the screen for lack of touches.
            phone::Application::shared().setIdleTimerDisabled(on);
            break;
        default: break;
    }
}
