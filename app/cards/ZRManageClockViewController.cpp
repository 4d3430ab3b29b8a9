/*
 * Lists the target cards whose alarm is on and opens the target settings for the one tapped.
 * reloadClocks rebuilds cards_ from the card service and is the one place that switches between
 * the table and the placeholder. It runs when the view loads and again after each save
 * notification from the settings screen, so an alarm changed there shows up or drops out without
 * further work here.
 */
#include "app/cards/ZRManageClockViewController.h"

#include "app/Services/ZRCardService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardTarget.h"
#include "app/cards/ZRTargetSettingViewController.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/TableViewCell.h"

namespace {

// Shows one card's name, alarm time and weekdays. Setting the card only stores it; the texts are
// written during the next layout.
class ZRManageClockCell : public phone::TableViewCell {
public:
    ZRManageClockCell() : phone::TableViewCell("manageClockCell") {
        auto label = [this](double size, const phone::Color& c) {
            auto l = std::make_shared<phone::Label>();
            l->setFont(phone::Font::systemFont(size));
            l->setTextColor(c);
            contentView()->addSubview(l);
            return l;
        };
        clockCardLab = label(17, phone::Color::fromRGB255(67, 67, 67));
        clockDateLab = label(30, phone::Color::fromRGB255(34, 34, 34));
        clockDayLab = label(13, phone::Color::fromRGB255(178, 178, 178));
        cell_line = std::make_shared<phone::View>();
        cell_line->setBackgroundColor(phone::Color::fromRGB255(233, 233, 233));
        contentView()->addSubview(cell_line);
        cell_arrow = std::make_shared<phone::ImageView>(phone::imageNamed("more"));
        contentView()->addSubview(cell_arrow);
    }
    void setCalendaerCard(std::shared_ptr<ZRCalendarCard> card) {
        calendaerCard = std::move(card);
        // Needed because a reused cell may keep its size and would otherwise go on showing the
        // previous card's texts.
        setNeedsLayout();
    }
    // The texts come from the card at layout.
    void layoutSubviews() override {
        phone::TableViewCell::layoutSubviews();
        const phone::Rect b = contentView()->bounds();
        cell_line->setFrame(phone::Rect(20, 0, b.width() - 20, 1));
        clockCardLab->setFrame(phone::Rect(20, 12, b.width() - 80, 22));
        clockDateLab->setFrame(phone::Rect(20, 36, 120, 34));
        clockDayLab->setFrame(phone::Rect(140, 44, b.width() - 190, 22));
        cell_arrow->setCenter(phone::Point(b.width() - 25, b.height() / 2));
        if (!calendaerCard) return;
        clockCardLab->setText(calendaerCard->name + "卡");
        // A card without a target gets empty texts, which also clears whatever a reused cell
        // showed before.
        clockDateLab->setText(calendaerCard->target ? calendaerCard->target->clockTime : "");
        clockDayLab->setText(calendaerCard->target ? ZRManageClockViewController::weekdaysText(calendaerCard->target->weekDays) : "");
    }
    std::shared_ptr<phone::Label> clockCardLab, clockDateLab, clockDayLab;
    std::shared_ptr<phone::View> cell_line;
    std::shared_ptr<phone::ImageView> cell_arrow;
    std::shared_ptr<ZRCalendarCard> calendaerCard;  // the card shown
};

}  // namespace

// The observer's callback holds a plain pointer to this object, so it has to be removed before the
// object goes, or a later save would call into freed memory.
ZRManageClockViewController::~ZRManageClockViewController() {
    for (auto& t : observers_) phone::NotificationCenter::defaultCenter().removeObserver(t);
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

// Turns day digits into a Chinese list, with 1 for Monday up to 7 for Sunday. "1,3,5" becomes
// "每周一、三、五", and an empty string gives just "每周". Other characters, 0, 8 and 9 included, are
// copied unchanged.
std::string ZRManageClockViewController::weekdaysText(const std::string& weekDays) {
    static const char* const names[] = {"一", "二", "三", "四", "五", "六", "日"};
    std::string out = "每周";
    for (char ch : weekDays) {
        // The range test keeps the index within the seven names: '1' gives 0 and '7' gives 6.
        if (ch >= '1' && ch <= '7') out += names[ch - '1'];
        else if (ch == ',') out += "、";
        else out += ch;
    }
    return out;
}

void ZRManageClockViewController::viewDidLoad() {
    ZRNavigationViewController::viewDidLoad();
    setTitleString("闹钟管理");
    setLeftButtonImage(phone::imageNamed("fans_return"));
    setTextColor(phone::Color::fromRGB255(34, 34, 34, 0.8));
    setNavigationBackgroundColor(phone::Color::white());
    view()->setBackgroundColor(phone::Color::fromRGB255(246, 246, 246));
    const phone::Rect b = view()->bounds();
    tableView_ = std::make_shared<phone::TableView>(phone::Rect(0, 75, b.width(), b.height() - 75));
    tableView_->setBackgroundColor(phone::Color::fromRGB255(246, 246, 246));
    tableView_->setSeparatorStyle(phone::TableViewCellSeparatorStyle::None);
    // cellForRowAtIndexPath casts to ZRManageClockCell without a check, so this identifier must
    // keep producing that type.
    tableView_->registerCellFactory("manageClockCell", [](const std::string&) { return std::make_shared<ZRManageClockCell>(); });
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    view()->addSubview(tableView_);
    // The placeholder shares the screen with the table; reloadClocks hides one of the two.
    poster_ = std::make_shared<phone::View>(phone::Rect(0, 0, b.width() - 60, 230));
    poster_->setCenter(phone::Point(b.width() / 2, b.height() / 2 + 32));
    auto picture = std::make_shared<phone::ImageView>(phone::Rect((b.width() - 60 - 152) / 2, 0, 152, 150));
    picture->setImage(phone::imageNamed("setting_pic_nodate"));
    poster_->addSubview(picture);
    auto text = std::make_shared<phone::Label>();
    text->setText("暂时还没有闹钟提醒，去添加个打卡目标吧！");
    text->setFont(phone::Font::systemFont(17));
    text->setTextColor(phone::Color::fromRGB255(171, 174, 180));
    text->setTextAlignment(phone::TextAlignment::Center);
    text->setNumberOfLines(0);
    // Two even lines, not a full one over "吧！".
    const double textWidth = text->balancedWidth(b.width() - 60);
    text->setFrame(phone::Rect((b.width() - 60 - textWidth) / 2, 165, textWidth, 60));
    poster_->addSubview(text);
    view()->addSubview(poster_);
    observers_.push_back(phone::NotificationCenter::defaultCenter().addObserver(
        ZRTargetSettingViewController::kSaveSuccessNotification, [this](const phone::Notification&) { reloadClocks(); }));
    // Comes last because it uses both the table and the placeholder, which must exist by now.
    reloadClocks();
}

// Rebuilds the list from scratch, so a card whose alarm was turned off disappears. Cards without a
// target are skipped before isClock is read. The table is reloaded right after cards_ changes, to
// keep its rows in line with the indexes used below.
void ZRManageClockViewController::reloadClocks() {
    cards_.clear();
    for (auto& c : ZRCardService::sharedService().targetCards())
        if (c->target && c->target->isClock) cards_.push_back(c);
    tableView_->reloadData();
    tableView_->setHidden(cards_.empty());
    poster_->setHidden(!cards_.empty());
}

phone::TableViewCellPtr ZRManageClockViewController::cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& p) {
    auto cell = std::static_pointer_cast<ZRManageClockCell>(table.dequeueReusableCellWithIdentifier("manageClockCell"));
    cell->setCalendaerCard(cards_.at(size_t(p.row)));
    // The line lies along the top edge of a cell, so the first row goes without one. It is set for
    // every row because a reused cell may come from another position.
    cell->cell_line->setHidden(p.row == 0);
    return cell;
}

void ZRManageClockViewController::didSelectRowAtIndexPath(phone::TableView& table, const phone::IndexPath& p) {
    table.deselectRowAtIndexPath(p, true);
    // A row past the end of the current list is ignored, so the index below stays in range.
    if (size_t(p.row) >= cards_.size()) return;
    auto editor = std::make_shared<ZRTargetSettingViewController>();
    // The editor gets the same shared card object the list holds, not a copy.
    editor->calendarCard = cards_[size_t(p.row)];
    editor->isManageVC = true;
    if (auto* nav = navigationController()) nav->pushViewController(editor, true);
}

void ZRManageClockViewController::showLeftButtonAction(phone::Button&) {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
