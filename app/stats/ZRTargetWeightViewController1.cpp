/*
 * Lets the user set a weight target with two rulers, for the current and the target weight, and an
 * end day. A move of either ruler rewrites both value labels and then the summary, which is
 * computed partly from the label texts; the chosen days are likewise kept as label text and parsed
 * back when needed. Nothing is stored until the save button runs setTarget, which stores the
 * target, updates the weight card if there is one and leaves the page. viewDidLoad connects the
 * rulers last, once the labels they report to exist.
 */
#include "app/stats/ZRTargetWeightViewController1.h"

#include <cmath>
#include <cstdlib>

#include "app/Category/ColorHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Foundation/ZRDateSelectView.h"
#include "app/Foundation/ZRExpandButton.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRWeightService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Foundation/ZRCardNotifications.h"
#include "app/Records/ZRWeightResult.h"
#include "app/stats/ZRRuleView.h"
#include "app/Category/ZRTextFormat.h"
#include "app/Records/ZRWeightTarget.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/Screen.h"

namespace {
phone::Color targetWeightHex(const char* hex, double alpha = 1) {
    return ColorHelper::colorWithHexString(hex, static_cast<float>(alpha));
}
std::shared_ptr<phone::Label> targetWeightLabel(const phone::Rect& frame, double size, const phone::Color& color,
                                                phone::TextAlignment alignment = phone::TextAlignment::Left) {
    auto l = std::make_shared<phone::Label>(frame);
    l->setFont(phone::Font::systemFont(size));
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    return l;
}
}  // namespace

ZRTargetWeightViewController1::~ZRTargetWeightViewController1() {
    // The rulers are shared objects and could outlive the page, so their pointers back to it are
    // cleared. They are null if the view was never loaded.
    if (currentWeightRuleView_) currentWeightRuleView_->delegate = nullptr;
    if (weightView_) weightView_->delegate = nullptr;
}

void ZRTargetWeightViewController1::viewDidLoad() {
    ZRBaseViewController::viewDidLoad();
    auto cards = ZRCardService::sharedService().allWeightCards();
    auto user = ZRDataService::sharedService().user();
    // Takes the last weight card's value, else the user's own weight, else 0. A card in this list
    // must carry a weightResult, as it is read without a check.
    currentWeight_ = !cards.empty() ? cards.back()->weightResult->currentValue : (user ? user->weight() : 0);
    // Both dates must be set before buildDateCard, which writes them into the row labels.
    startDate_ = phone::Date::now();
    endDate_ = ZRDateHelper::sharedHelper().threeMonthAfterDate(startDate_);

    const auto s = phone::Screen::main().bounds().size;
    const double w = s.width;
    view()->setBackgroundColor(targetWeightHex("f6f6f6"));
    buildTopBar();
    scrollView_ = std::make_shared<phone::ScrollView>(phone::Rect(0, barHeight_, w, s.height - barHeight_));
    scrollView_->setBackgroundColor(phone::Color::clear());
    // The layout is made for a height of 667. On a 320 by 568 screen the bar is 51.2 high, so
    // 615.8 points of content sit in a 516.8-point view and 99 points can be scrolled.
    scrollView_->setContentSize({w, 667 - barHeight_});
    view()->addSubview(scrollView_);
    auto& weights = ZRWeightService::sharedService();
    // Each card is placed from the bottom edge of the one before it, so the order of these three
    // calls is fixed. The label and ruler members are filled in through the reference parameters.
    currentCard_ = buildWeightCard(10, 165, "当前体重", currentValueLabel_, currentWeightRuleView_, false);
    targetCard_ = buildWeightCard(currentCard_->frame().maxY() + 10, 208, "目标体重", targetValueLabel_, weightView_, true);
    buildDateCard(targetCard_->frame().maxY() + 10);

    // Height of one 14-point line, rounded up so the text is not cut by a fraction of a point.
    const double line = std::ceil(StringHelper::textSizeWithFont("目标", phone::Font::systemFont(14)).height);
    desLabel2_ = targetWeightLabel(phone::Rect(0, dateCard_->frame().maxY() + 20, w, line), 14, targetWeightHex("838383"),
                                   phone::TextAlignment::Center);
    desLabel3_ = targetWeightLabel(phone::Rect(0, desLabel2_->frame().maxY() + 7, w, line), 14, targetWeightHex("838383"),
                                   phone::TextAlignment::Center);
    scrollView_->addSubview(desLabel2_);
    scrollView_->addSubview(desLabel3_);

    // Added after the page content and before the date sheet, so it dims the page and catches taps
    // beside the sheet without covering the sheet itself.
    cover_ = std::make_shared<phone::Control>(phone::Rect(0, 0, w, s.height));
    cover_->setBackgroundColor(phone::Color(0, 0, 0, 0.5));
    cover_->setHidden(true);
    cover_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { hideDateSelectView(); });
    view()->addSubview(cover_);
    // Starts just below the bottom edge; opening the sheet only changes its y.
    dateSelectView_ = std::make_shared<ZRDateSelectView>(phone::Rect(0, s.height, w, 243));
    dateSelectView_->cancelBtnClick = [this] { hideDateSelectView(); };
    dateSelectView_->completeBtnClick = [this](phone::Date date, bool isStart) { dealWithCompleteClick(date, isStart); };
    view()->addSubview(dateSelectView_);

    // The rulers report from here on: their first positioning fills the value labels.
    currentWeightRuleView_->delegate = this;
    weightView_->delegate = this;
    currentWeightRuleView_->setCurrentValue(currentWeight_);
    // The target starts in the middle of the recommended range: 50 and 66 give 58.
    weightView_->setCurrentValue((weights.bestMinWeight() + weights.bestMaxWeight()) / 2);
    // A report caused by the first ruler still sees the second one unpositioned, so the labels are
    // refreshed once more with both in place. The argument is not used by the handler.
    scrollViewDidScroll(*weightView_->scrollView());
}

void ZRTargetWeightViewController1::buildTopBar() {
    const double w = phone::Screen::main().bounds().size.width;
    // The bar keeps its proportion to the width: 60 points at 375, 51.2 at 320.
    barHeight_ = w * 60 / 375;
    auto bar = std::make_shared<phone::View>(phone::Rect(0, 0, w, barHeight_));
    bar->setBackgroundColor(phone::Color::white());
    auto line = std::make_shared<phone::View>(phone::Rect(0, barHeight_ - 1, w, 1));
    line->setBackgroundColor(targetWeightHex("#f2f3f3"));
    bar->addSubview(line);
    auto back = std::make_shared<ZRExpandButton>(phone::Rect(15, (barHeight_ - 19) / 2, 23, 19));
    back->setImage(phone::imageNamed("target_weight_back"));
    back->setExpandMargin(10);
    back->setAccessibilityLabel("返回");
    back->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { backBtnClick(); });
    bar->addSubview(back);
    auto title = targetWeightLabel(phone::Rect((w - 100) / 2, 0, 100, barHeight_), 18, targetWeightHex("#222222", 0.8),
                                   phone::TextAlignment::Center);
    title->setText("目标");
    bar->addSubview(title);
    auto save = std::make_shared<phone::Button>(phone::Rect(w - 100, 0, 90, barHeight_));
    save->setTitle(std::string("保存"));
    save->setTitleColor(targetWeightHex("222222", 0.8));
    save->titleLabel()->setFont(phone::Font::systemFont(15));
    save->setContentHorizontalAlignment(phone::ContentHorizontalAlignment::Right);
    save->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { setTarget(); });
    bar->addSubview(save);
    view()->addSubview(bar);
}

// Builds the part that both weight cards share and hands the label and ruler back through the
// references. The card goes into scrollView_, which must exist by then. withRange also creates
// desLabel_, a single member, so it is meant for one card per page.
std::shared_ptr<phone::View> ZRTargetWeightViewController1::buildWeightCard(double top, double height, const char* caption,
                                                                            std::shared_ptr<phone::Label>& value,
                                                                            std::shared_ptr<ZRRuleView>& ruler, bool withRange) {
    const double w = phone::Screen::main().bounds().size.width;
    auto card = std::make_shared<phone::View>(phone::Rect(0, top, w, height));
    card->setBackgroundColor(phone::Color::white());
    auto cap = targetWeightLabel(phone::Rect(15, 15, 200, 17), 14, targetWeightHex("#222222", 0.8));
    cap->setText(caption);
    card->addSubview(cap);
    value = targetWeightLabel(phone::Rect(0, 7, w, 34), w * 30 / 375, targetWeightHex("#222222", 0.8), phone::TextAlignment::Center);
    card->addSubview(value);
    ruler = std::make_shared<ZRRuleView>(phone::Rect(0, value->frame().maxY() + 54, w, 53));
    const auto ink = targetWeightHex("#222222", 0.5);
    ruler->shortSymbolColor = ink;
    ruler->middleSymbolColor = ink;
    ruler->longSymbolColor = ink;
    ruler->textColor = ink;
    ruler->shortSymbolHeight = 14;
    ruler->middleSymbolHeight = 24;
    ruler->longSymbolHeight = 32;
    ruler->textFont = phone::Font::systemFont(12);
    ruler->setRangeFrom(20, 200, 0.1, 10);
    card->addSubview(ruler);
    // The value label ends at 41, so the pointer spans 57 to 128 and reaches into the ruler, which
    // runs from 95 to 148. It is centred on the width, where the ruler's value is read.
    auto pointer = std::make_shared<phone::ImageView>(phone::Rect(w / 2 - 12, value->frame().maxY() + 16, 24, 71));
    pointer->setImage(phone::imageNamed("target_weight_vc_arrow"));
    // The pointer lies above the ruler, so touches have to pass through it or a drag begun there
    // would not move the ruler.
    pointer->setUserInteractionEnabled(false);
    card->addSubview(pointer);
    if (withRange) {
        auto& weights = ZRWeightService::sharedService();
        double rb = ruler->frame().maxY();
        // Centres the 40-point line between the ruler and the bottom of the 208-point card: rb =
        // 148 gives 148 + (60 - 40) / 2 = 158. The 208 has to match the height viewDidLoad passes
        // for this card.
        desLabel_ = targetWeightLabel(phone::Rect(0, rb + (208 - rb - 40) / 2, w, 40), 14, targetWeightHex("#838383"),
                                        phone::TextAlignment::Center);
        desLabel_->setText(zrTextFormat("您的合理体重:%0.1fkg~%0.1fkg", weights.bestMinWeight(), weights.bestMaxWeight()));
        card->addSubview(desLabel_);
    }
    scrollView_->addSubview(card);
    return card;
}

void ZRTargetWeightViewController1::buildDateCard(double top) {
    const double w = phone::Screen::main().bounds().size.width;
    auto& helper = ZRDateHelper::sharedHelper();
    dateCard_ = std::make_shared<phone::View>(phone::Rect(0, top, w, 121));
    dateCard_->setBackgroundColor(phone::Color::white());
    // The lambda captures locals by reference, which is fine as it is used only inside this
    // method. Two 60-point rows and the 1-point separator make up the card's 121 points.
    auto row = [&](double y, const char* caption) {
        auto r = std::make_shared<phone::Control>(phone::Rect(0, y, w, 60));
        auto icon = std::make_shared<phone::ImageView>(phone::Rect(20, 20, 20, 20));
        icon->setImage(phone::imageNamed("target_weight_time"));
        r->addSubview(icon);
        auto cap = targetWeightLabel(phone::Rect(icon->frame().maxX() + 19, 0, 100, 60), 17, targetWeightHex("838383"));
        cap->setText(caption);
        r->addSubview(cap);
        dateCard_->addSubview(r);
        return r;
    };
    auto startRow = row(0, "开始时间");
    // The start day cannot be changed, so this row ignores touches.
    startRow->setUserInteractionEnabled(false);
    startTimeLabel_ = targetWeightLabel(phone::Rect(w - 142, 11, 100, 17), 17, targetWeightHex("838383"), phone::TextAlignment::Right);
    // This text is also the stored start day: setDesLabelText and setTarget read it back with
    // dateWithDayString, so it has to stay in the format that dayStringWithDate writes.
    startTimeLabel_->setText(helper.dayStringWithDate(startDate_));
    startRow->addSubview(startTimeLabel_);
    auto today = targetWeightLabel(phone::Rect(w - 142, startTimeLabel_->frame().maxY() + 8, 100, 13), 13, targetWeightHex("b2b2b2"),
                                   phone::TextAlignment::Center);
    today->setText("今天");
    startRow->addSubview(today);
    auto separator = std::make_shared<phone::View>(phone::Rect(0, 60, w, 1));
    separator->setBackgroundColor(targetWeightHex("#e9e9e9"));
    dateCard_->addSubview(separator);
    endRow_ = row(61, "结束时间");
    endTimeLabel_ = targetWeightLabel(phone::Rect(w - 242, 0, 200, 60), 17, targetWeightHex("838383"), phone::TextAlignment::Right);
    endTimeLabel_->setText(helper.dayStringWithDate(endDate_));
    endRow_->addSubview(endTimeLabel_);
    auto arrow = std::make_shared<phone::ImageView>(phone::Rect(w - 27, 23, 7, 14));
    arrow->setImage(phone::imageNamed("target_weight_flag_arrow"));
    endRow_->addSubview(arrow);
    endRow_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { endViewClick(); });
    scrollView_->addSubview(dateCard_);
}

void ZRTargetWeightViewController1::scrollViewDidScroll(phone::ScrollView&) {
    // Ignores reports that come before the page is built. desLabel2_ is created after the cards,
    // so once it exists the value and date labels do too.
    if (!weightView_ || !currentWeightRuleView_ || !desLabel2_) return;
    targetValueLabel_->setText(zrTextFormat("%.1fkg", weightView_->currentValue()));
    currentValueLabel_->setText(zrTextFormat("%.1fkg", currentWeightRuleView_->currentValue()));
    // Has to follow the two setText calls, because the summary reads the target weight from
    // targetValueLabel_.
    setDesLabelText();
}

void ZRTargetWeightViewController1::setDesLabelText() {
    auto& helper = ZRDateHelper::sharedHelper();
    auto start = helper.dateWithDayString(startTimeLabel_->text());
    auto end = helper.dateWithDayString(endTimeLabel_->text());
    // If either day cannot be read, the old summary is left standing.
    if (!start || !end) return;
    int64_t days = helper.totalDaysFrom(*start, *end);
    // Positive means weight to lose. atof stops at the first character that is not part of a
    // number, so "58.0kg" reads as 58.
    double change = currentWeightRuleView_->currentValue() - std::atof(targetValueLabel_->text().c_str());
    // Started weeks count in full: 92 days give ceil(13.14) = 14 weeks, so 12 kg come to 0.857 a
    // week, shown as 0.86kg. If both days are the same there are 0 weeks, and the whole change is
    // taken as the weekly rate instead of dividing by zero.
    double weeks = std::ceil(static_cast<double>(days) / 7);
    double weekly = weeks != 0 ? std::fabs(change / weeks) : std::fabs(change);
    if (change == 0) {
        desLabel2_->setText("");
        desLabel3_->setText("");
        return;
    }
    std::string total = zrTextFormat("%0.1fkg", std::fabs(change));
    std::string rate = zrTextFormat("%0.2fkg", weekly);
    std::string text = zrTextFormat("%s%s,%s%s", change > 0 ? "目标减重" : "目标增重", total.c_str(),
                                    change > 0 ? "平均每周减重" : "平均每周增重", rate.c_str());
    phone::TextAttributes base;
    base.font = phone::Font::systemFont(14);
    base.color = targetWeightHex("838383");
    phone::AttributedString attributed(text, base);
    phone::TextAttributes red;
    red.color = targetWeightHex("f9414d");
    // Both openings, for losing and for gaining, are four characters long, so the amount starts at
    // index 4 either way.
    attributed.addAttributes(red, {4, total.size()});  // ASCII: UTF-16 length equals byte length
    // The rate closes the text, so it is located from the end: in a text of 23 units with "0.86kg"
    // last, it starts at 17.
    attributed.addAttributes(red, {attributed.length() - rate.size(), rate.size()});
    desLabel2_->setAttributedText(attributed);
    // A rate without a matching description empties the second line, so no earlier text stays
    // behind.
    desLabel3_->setText(ZRWeightService::sharedService().getDesByWeekWeightOffset(weekly).value_or(""));
}

void ZRTargetWeightViewController1::endViewClick() { showDateSelectViewIsStartTime(false); }

// The page picks only the end day; the start is always today.
void ZRTargetWeightViewController1::showDateSelectViewIsStartTime(bool isStartTime) {
    cover_->setHidden(false);
    // isShow turns true only when the opening animation has ended; a sheet that is already up is
    // neither given a new default day nor animated again.
    if (dateSelectView_->isShow) return;
    dateSelectView_->isStartTime = isStartTime;
    const phone::Label& shown = isStartTime ? *startTimeLabel_ : *endTimeLabel_;
    // Opens on the day now shown in the row; if the text cannot be parsed, the sheet keeps the day
    // it had.
    if (auto day = ZRDateHelper::sharedHelper().dateWithDayString(shown.text())) dateSelectView_->setDefaultDate(*day);
    const double h = phone::Screen::main().bounds().size.height;
    // The animation blocks may run after the page is gone. A weak pointer lets them do nothing
    // then, rather than keep the sheet alive.
    std::weak_ptr<ZRDateSelectView> sheet = dateSelectView_;
    phone::animateWithDuration(0.5, [sheet, h] {
        if (auto s = sheet.lock()) {
            auto f = s->frame();
            // 243 is the sheet's height from viewDidLoad, so its bottom edge meets the screen's:
            // on a 667-point screen y becomes 424.
            f.origin.y = h - 243;
            s->setFrame(f);
        }
    }, [sheet](bool) {
        if (auto s = sheet.lock()) s->isShow = true;
    });
}

void ZRTargetWeightViewController1::hideDateSelectView() {
    // The cover goes at once, while the sheet takes half a second to slide out and is marked
    // closed at the end of that.
    cover_->setHidden(true);
    const double h = phone::Screen::main().bounds().size.height;
    std::weak_ptr<ZRDateSelectView> sheet = dateSelectView_;
    phone::animateWithDuration(0.5, [sheet, h] {
        if (auto s = sheet.lock()) {
            auto f = s->frame();
            f.origin.y = h;
            s->setFrame(f);
        }
    }, [sheet](bool) {
        if (auto s = sheet.lock()) s->isShow = false;
    });
}

void ZRTargetWeightViewController1::dealWithCompleteClick(phone::Date date, bool) {
    // The flag for start or end is ignored, since the page opens the sheet for the end day alone.
    // The text is written first because setDesLabelText parses it to count the days.
    endTimeLabel_->setText(ZRDateHelper::sharedHelper().dayStringWithDate(date));
    setDesLabelText();
    hideDateSelectView();
}

void ZRTargetWeightViewController1::setTarget() {
    const double current = currentWeightRuleView_->currentValue(), goal = weightView_->currentValue();
    // Equal weights give no direction to lose or gain, so the user is told and nothing is stored.
    if (current == goal) {
        ZRHUD::showWithStatus(kSameWeightText);
        return;
    }
    auto& helper = ZRDateHelper::sharedHelper();
    auto target = std::make_shared<ZRWeightTarget>();
    target->initValue = current;
    target->targetValue = goal;
    // The days come from the label texts, the end day possibly changed by the user; the dates set
    // in viewDidLoad are used if a text cannot be parsed.
    target->beginTime = helper.beginTimeCurrentDate(helper.dateWithDayString(startTimeLabel_->text()).value_or(startDate_));
    target->endTime = helper.endTimeCurrentDate(helper.dateWithDayString(endTimeLabel_->text()).value_or(endDate_));
    // A target the phone could not store is neither sent nor weighed against (the service tells
    // the user); the page stays, so the same taps save it once there is room.
    if (!ZRWeightService::sharedService().updateTarget(target, nullptr)) return;

    // Without a weight card the target is stored and this step is skipped.
    if (auto card = ZRCardService::sharedService().getWeightCard()) {
        auto result = std::make_shared<ZRWeightResult>();
        // The new result keeps the card's resultId while its values are replaced.
        result->resultId = card->resultId;
        result->currentValue = current;
        result->targetValue = target->targetValue;
        result->initValue = target->initValue;
        result->setCurrentDate(phone::Date::now());
        result->beginDate = target->beginTime;
        // Attached before the post, so observers receive the card with its new weight and target.
        card->weightResult = result;
        kZRAddCanlendarCardNotification.post(card);
    }
    auto* nav = navigationController();
    // Opened from the settings, the page goes back one step. Otherwise the weight panel is told to
    // hide and the whole stack returns to its root.
    if (isSettingVC) {
        if (nav) nav->popViewControllerAnimated(true);
    } else {
        phone::NotificationCenter::defaultCenter().post(kZRHideWeightViewNotification);
        if (nav) nav->popToRootViewControllerAnimated(true);
    }
}

void ZRTargetWeightViewController1::backBtnClick() {
    // Leaves without calling setTarget, so the ruler positions and the chosen end day are dropped.
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
