/*
 * Builds the weight page once in the constructor and fills its texts from the shared card, weight
 * and user services. setTopLabels writes the weight, target and BMI lines. setButtomLabels picks
 * one of several messages by whether there is a target, whether it is still in force, and what the
 * weigh-ins show. The bottom area has three alternatives: a pair of lines, one centred line, or
 * the invitation to set a target. Both methods read the services afresh on each call, so calling
 * them again is enough to refresh the page.
 */
#include "app/stats/ZRWeightStatisticalView.h"

#include <cmath>

#include "app/Category/ColorHelper.h"
#include "app/Category/ViewHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRWeightService.h"
#include "app/Services/ZRWeightStatisticalService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRWeightResult.h"
#include "app/stats/ZRChartParts.h"
#include "app/Category/ZRTextFormat.h"
#include "app/Records/ZRWeightTarget.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Screen.h"

namespace {
// "yyyy.MM.dd" of a date.
std::string weightPageDotDay(phone::Date d) {
    std::string s = ZRDateHelper::sharedHelper().dayStringWithDate(d);
    for (auto& c : s)
        if (c == '-') c = '.';
    return s;
}
}  // namespace

ZRWeightStatisticalView::ZRWeightStatisticalView(const phone::Rect& frame) : ZRCardStatisticalBaseView(frame) {
    // The order matters: setUpSubViews reads the data loaded by initData, and through
    // setButtomLabels it may unhide setTargetView_, which must exist by then.
    initData();
    setUpGoToSetTargetView();
    setUpSubViews();
}

void ZRWeightStatisticalView::initData() {
    auto& service = ZRWeightStatisticalService::shareInstance();
    maxWeightValue = service.getMaxWeightValue();
    minWeightValue = service.getMinWeightValue();
    setWeightDataArr(service.weightDataArr());
}

void ZRWeightStatisticalView::setUpGoToSetTargetView() {
    const auto b = buttomView_->bounds();
    setTargetView_ = std::make_shared<phone::View>(b);
    // Starts hidden; the branch for a single weigh-in without a target in setButtomLabels reveals
    // it.
    setTargetView_->setHidden(true);
    buttomView_->addSubview(setTargetView_);
    setTargetButton_ = std::make_shared<phone::Button>(phone::Rect(0, 0, 148, 38));
    setTargetButton_->setCenter({b.width() * 0.5, b.height() * 0.5});
    setTargetButton_->layer()->setCornerRadius(19);
    setTargetButton_->layer()->setMasksToBounds(true);
    setTargetButton_->layer()->setBorderWidth(1);
    setTargetButton_->layer()->setBorderColor(ColorHelper::colorWithHexString("222222", 0.5f));
    setTargetButton_->setTitle(std::string("添加目标"));
    setTargetButton_->setTitleColor(ColorHelper::colorWithHexString("222222", 0.8f));
    setTargetButton_->titleLabel()->setFont(phone::Font::boldSystemFont(18));
    // Captures a plain this: the method runs inside the constructor, when no shared pointer to the
    // view exists yet, and a strong one stored in a button the view owns would form a cycle.
    setTargetButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { setTargetBtn(); });
    setTargetView_->addSubview(setTargetButton_);
    auto caption = std::make_shared<phone::Label>(phone::Rect(0, setTargetButton_->frame().maxY() + 10, b.width(), 12));
    caption->setText("让减肥更有动力吧！");
    caption->setTextColor(ColorHelper::colorWithHexString("222222", 0.6f));
    caption->setTextAlignment(phone::TextAlignment::Center);
    caption->setFont(phone::Font::systemFont(12));
    setTargetView_->addSubview(caption);
}

void ZRWeightStatisticalView::setTargetBtn() { routerEventWithName(kSetTargetEvent); }

void ZRWeightStatisticalView::setUpSubViews() {
    setIsWeightPage(true);
    titleLabel_->setText("体重统计");
    dateLabel_->setHidden(true);
    const double w = phone::Screen::main().bounds().size.width;
    // Screens narrower than 375 points get a smaller gap between the logo and the texts.
    const double g = w / 375 < 1 ? 17 : 27;
    const double t = titleLabel_->frame().maxY(), tt = topView_->frame().height(), tw = topView_->frame().width();
    const double b = buttomView_->frame().height(), bw = buttomView_->frame().width();
    // Centres the block of logo (50), gap g, weight line (18), gap (8) and BMI line (13) between
    // the title's bottom and the top view's bottom. With t = 60, tt = 240 and g = 27, 64 points
    // stay free, so the logo starts at 60 + 32 = 92. A changed height or gap below has to be
    // changed in this sum too.
    logoImageView_ = std::make_shared<phone::ImageView>(
        phone::Rect((tw - 60) * 0.5, t + (tt - t - 50 - g - 18 - 8 - 13) * 0.5, 60, 50));
    logoImageView_->setImage(phone::imageNamed("statistical_weight_icon"));
    topView_->addSubview(logoImageView_);
    weightAndTargetLabel_ = createLabelWith(phone::Rect(0, logoImageView_->frame().maxY() + g, tw, 18), 18, ZRChartParts::grey(0.8));
    bmiLabel_ = createLabelWith(phone::Rect(0, weightAndTargetLabel_->frame().maxY() + 8, tw, 13), 13, ZRChartParts::grey(0.6));
    topView_->addSubview(weightAndTargetLabel_);
    topView_->addSubview(bmiLabel_);
    // The index only has to be formed from a non-empty list, as size() - 1 would wrap around at
    // zero.
    if (!weightDataArr().empty()) setTopLabels(weightDataArr().size() - 1);
    // The two lines and their gap take 18 + 16 + 15 = 49 points and are centred as one block: a
    // bottom view 149 high puts the first line at y = 50.
    dayAndWeightAndTargetLabel_ = createLabelWith(phone::Rect(0, (b - 18 - 16 - 15) * 0.5, bw, 18), 18, ZRChartParts::grey(0.8));
    dayAndWeightLabel_ = createLabelWith(phone::Rect(0, dayAndWeightAndTargetLabel_->frame().maxY() + 16, bw, 15), 15, ZRChartParts::grey(0.6));
    neverPunchWeightLabel_ = createLabelWith(phone::Rect(0, 0, w, b), 18, ZRChartParts::grey(0.8));
    // This text is what remains on a page without data, because setButtomLabels is then not called
    // below.
    neverPunchWeightLabel_->setText("还没打过体重卡");
    for (auto& l : {dayAndWeightAndTargetLabel_, dayAndWeightLabel_, neverPunchWeightLabel_}) buttomView_->addSubview(l);
    if (!weightDataArr().empty()) setButtomLabels(weightDataArr().size() - 1);
    // Runs last, since the frames above are stacked from the nominal heights.
    // neverPunchWeightLabel_ is left out because it spans the full height of the bottom view to
    // centre its text.
    for (auto* l : {titleLabel_.get(), weightAndTargetLabel_.get(), bmiLabel_.get(), dayAndWeightAndTargetLabel_.get(),
                    dayAndWeightLabel_.get()})
        ViewHelper::fitOneLineHeight(*l);
}

void ZRWeightStatisticalView::setTopLabels(size_t) {
    auto cards = ZRCardService::sharedService().allWeightCards();
    auto user = ZRDataService::sharedService().user();
    // The last card counts as the latest weigh-in. Without cards the profile weight stands in, and
    // without a user 0. Cards from allWeightCards() are expected to carry a weightResult, here and
    // below.
    double c = !cards.empty() ? cards.back()->weightResult->currentValue : (user ? user->weight() : 0);
    auto& weights = ZRWeightService::sharedService();
    auto target = weights.currentTarget();
    weightAndTargetLabel_->setText(target ? zrTextFormat("当前%.1fkg 目标%.1fkg", c, target->targetValue) : zrTextFormat("当前%.1fkg", c));
    // The BMI of the weight shown beside it (the profile weight may be older than the last
    // weigh-in).
    double bmi = weights.counterBMIWithWeight(c);
    // NaN means that no BMI could be computed. A BMI without a verdict prints the number alone.
    if (std::isnan(bmi)) bmiLabel_->setText("BMI=--");
    else bmiLabel_->setText(zrTextFormat("BMI=%.1f %s", bmi, weights.getDesByBMI(bmi).value_or("").c_str()));
}

void ZRWeightStatisticalView::setButtomLabels(size_t) {
    auto& helper = ZRDateHelper::sharedHelper();
    auto target = ZRWeightService::sharedService().currentTarget();
    auto cards = ZRCardService::sharedService().allWeightCards();
    std::shared_ptr<ZRWeightResult> last = cards.empty() ? nullptr : cards.back()->weightResult;
    // Switches between the pair of lines and the single centred line, so that the two, which share
    // the same area, are not visible together.
    auto showLines = [&](bool lines) {
        dayAndWeightAndTargetLabel_->setHidden(!lines);
        dayAndWeightLabel_->setHidden(!lines);
        neverPunchWeightLabel_->setHidden(lines);
    };
    // A target, in force or expired, takes precedence over the messages further down; this branch
    // ends with its own return.
    if (target) {
        const bool inForce = target->isEnable();
        std::string upper = "还没打过体重卡";
        std::string lower;
        if (last) {
            const double current = last->currentValue, initial = last->initValue, diff = current - initial;
            long n = static_cast<long>(helper.totalDaysFrom(target->beginTime, last->currentDate));
            // The wording carries the direction, so the amount is printed without a sign.
            std::string change = zrTextFormat(last->isLostWeight() ? "减重%.1fkg" : "增重%.1fkg", std::fabs(diff));
            // Progress is the change so far over the whole planned change: from 70 towards 65 with
            // 67 now, 3 / 5 gives 60%. It passes 100 once the goal is overshot. A goal equal to
            // the starting weight has a span of 0 and yields 0 instead of a division by zero.
            double span = std::fabs(last->targetValue - initial);
            double share = span > 0 ? std::fabs(diff) / span * 100 : 0;
            upper = zrTextFormat(inForce ? "用%ld天%s,达成目标%.0f%%" : "用%ld天,%s,达成目标%.0f%%", n, change.c_str(), share);
            // isLostWeight and isAddWeight give the goal's direction here, not what happened. As
            // share uses absolute values, moving the wrong way would count as progress: from 70
            // towards 65 with 71 now it would claim 20%. These cases therefore replace the text
            // with the plain change, or with a note that the weight held steady.
            if (last->isLostWeight() && diff > 0) upper = zrTextFormat("用%ld天,增重%.1fkg", n, std::fabs(diff));
            else if (last->isLostWeight() && diff == 0) upper = zrTextFormat("过去%ld天,体重持平了", n);
            else if (last->isAddWeight() && diff < 0) upper = zrTextFormat("用%ld天,减重%.1fkg", n, std::fabs(diff));
            else if (last->isAddWeight() && diff == 0) upper = zrTextFormat("过去%ld天,体重持平了", n);
        }
        dayAndWeightAndTargetLabel_->setText(upper);
        if (inForce) {
            if (last) {
                // With a weigh-in, the remaining days count from its date rather than from today,
                // so they belong to the same moment as the remaining weight beside them. Without
                // one, they count from now.
                long r = static_cast<long>(helper.totalDaysFrom(last->currentDate, target->endTime));
                std::string rest = zrTextFormat(last->isLostWeight() ? "减重%.1fkg" : "增重%.1fkg",
                                                std::fabs(last->currentValue - target->targetValue));
                lower = zrTextFormat("剩余%ld天,还要%s", r, rest.c_str());
            } else {
                long r = static_cast<long>(helper.totalDaysFrom(phone::Date::now(), target->endTime));
                lower = zrTextFormat("剩余%ld天", r);
            }
            dayAndWeightLabel_->setText(lower);
            showLines(true);
            // A weigh-in no later than the target's start says nothing about progress yet, so the
            // pair just shown is swapped for the remaining line alone. This has to follow
            // showLines(true), which would otherwise bring the pair back.
            if (last && helper.dateIsEqualOrBefore(last->currentDate, target->beginTime)) {
                showLines(false);
                neverPunchWeightLabel_->setText(lower);
            }
        } else {
            dayAndWeightLabel_->setText(
                zrTextFormat("目标过期%ld天", static_cast<long>(helper.totalDaysFrom(target->endTime, phone::Date::now()))));
            showLines(true);
        }
        return;
    }
    if (cards.empty()) {
        showLines(false);
        neverPunchWeightLabel_->setText("还没打过体重卡");
        return;
    }
    std::shared_ptr<ZRWeightResult> reached;
    // Runs through the whole list without stopping early, so the last weigh-in that reached its
    // target wins.
    for (const auto& card : cards)
        if (card->weightResult->isGetTarget()) reached = card->weightResult;
    if (reached) {
        showLines(true);
        std::string day = weightPageDotDay(reached->currentDate);
        // Comparing the formatted days ignores the time of day, so a target reached this morning
        // still reads "今天".
        if (day == weightPageDotDay(phone::Date::now())) day = "今天";
        dayAndWeightAndTargetLabel_->setText(zrTextFormat("%s你达成了目标", day.c_str()));
        // A result without a begin date uses its own date for both ends of the period.
        long n = static_cast<long>(helper.totalDaysFrom(reached->beginDate.value_or(reached->currentDate), reached->currentDate));
        dayAndWeightLabel_->setText(zrTextFormat(reached->isLostWeight() ? "用%ld天，减重%.1fkg" : "用%ld天，增重%.1fkg", n,
                                                 std::fabs(reached->initValue - reached->currentValue)));
        return;
    }
    dayAndWeightAndTargetLabel_->setHidden(true);
    dayAndWeightLabel_->setHidden(true);
    // A single weigh-in has nothing to be compared with, so the invitation takes the area. It was
    // added before the labels and has to be raised above them.
    if (cards.size() == 1) {
        neverPunchWeightLabel_->setHidden(true);
        setTargetView_->setHidden(false);
        buttomView_->bringSubviewToFront(setTargetView_.get());
        return;
    }
    neverPunchWeightLabel_->setHidden(false);
    // At least two cards exist here, so last is set and differs in position from the first. From
    // 70.0 to 67.5, d is -2.5 and the text reads "已减重2.5kg".
    double d = last->currentValue - cards.front()->weightResult->currentValue;
    std::string change = d > 0 ? zrTextFormat(",已增重%0.1fkg", std::fabs(d))
                         : d < 0 ? zrTextFormat(",已减重%0.1fkg", std::fabs(d))
                                 : std::string(",体重没有变化");
    neverPunchWeightLabel_->setText(
        zrTextFormat("%s至今%s", weightPageDotDay(cards.front()->weightResult->currentDate).c_str(), change.c_str()));
}

void ZRWeightStatisticalView::scrollViewDidEndDecelerating(phone::ScrollView&) {
    size_t i = pageIndexOfCollection();
    // Without data every index is out of range, so the texts set up by the constructor stay.
    if (i >= weightDataArr().size()) return;
    setTopLabels(i);
    setButtomLabels(i);
}
