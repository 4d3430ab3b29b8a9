/*
 * Shows one calendar card as a coloured panel over a dimmed backdrop, with buttons for sharing,
 * taking a photo, statistics and, depending on the card, run details or step settings. The card's
 * kind is worked out once per task and picks colours, texts, buttons and the analytics event.
 * viewDidLoad builds everything from `card`, which therefore has to be set before the view loads.
 * Sharing draws a separate, larger layout off screen and reuses the texts already shown. Closures
 * that can outlive the screen hold it weakly or go through `guard_`, which the destructor ends.
 */
#include "app/cards/ZRCardDetailViewController.h"

#include <cmath>

#include "app/Category/ColorHelper.h"
#include "app/Category/DateHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/ImageHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Category/ViewHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/Category/ZRTextFormat.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRAlphaAnimatedTransition.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Foundation/ZRShareActionSheet.h"
#include "app/Services/ZRRunService.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Records/ZRShareRunningData.h"
#include "app/Services/ZRAnalysisService.h"
#include "app/Services/ZRValueMatchDescriptionService.h"
#include "app/Services/ZRWeightService.h"
#include "app/Foundation/ZRHomeRouter.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardResult.h"
#include "app/cards/ZRStepCountSettingViewController.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Records/ZRWeightResult.h"
#include "app/photo/ZRPhotoAndCameraService.h"
#include "app/stats/ZRCardStatisticalViewController.h"
#include "app/stats/ZREnergyView.h"
#include "phone/foundation/RunLoop.h"
#include "phone/ui/Application.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/Screen.h"
#include "phone/ui/TapGestureRecognizer.h"
#include "phone/ui/Touch.h"
#include "phone/ui/Window.h"

namespace {

// The search resumes at the spot of the erasure, so adjacent repeats go too. `what` must not be
// empty: an empty string is found at every position and the loop would not end.
void cardDetailRemoveAll(std::string& text, const std::string& what) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

// The cards whose pictures are drawn smaller.
bool cardDetailHasSmallPicture(const std::string& cardId) {
    return cardId == "16" || cardId == "49" || cardId == "51" || cardId == "55" || cardId == "57";
}

std::shared_ptr<phone::Label> cardDetailLabel(const phone::Rect& frame, const phone::Font& font) {
    auto label = std::make_shared<phone::Label>(frame);
    label->setFont(font);
    label->setTextColor(phone::Color::white());
    label->setTextAlignment(phone::TextAlignment::Center);
    return label;
}

std::shared_ptr<phone::View> cardDetailCircle(double diameter, double top, double width) {
    // Half the diameter as corner radius turns the square into a circle. In a width of 320 a
    // diameter of 215 starts at x 52.5.
    auto circle = std::make_shared<phone::View>(phone::Rect((width - diameter) / 2, top, diameter, diameter));
    circle->setBackgroundColor(ColorHelper::colorWithHexString("222222").withAlpha(0.05));
    circle->layer()->setCornerRadius(diameter / 2);
    return circle;
}

phone::AttributedString cardDetailEncouragement(const std::string& text, const phone::Font& font, double lineSpacing) {
    phone::TextAttributes a;
    phone::ParagraphStyle p;
    p.lineSpacing = lineSpacing;
    p.alignment = phone::TextAlignment::Center;
    a.paragraphStyle = p;
    a.color = phone::Color::white();
    a.font = font;
    return phone::AttributedString(text, a);
}

// The picture of the card: the walking card's "reached" picture, else its icon.
std::string cardDetailPictureName(const ZRCalendarCard& card) {
    // The result is tested before it is read; a walking card without one falls through to its
    // icon.
    if (card.isWalkCard() && card.walkResult && card.walkResult->complete()) return "card_icon_walk_complete";
    return card.icon;
}

}  // namespace

ZRCardDetailViewController::ZRCardDetailViewController() {
    guard_.observe(ZRRunService::kDidChangeNotification, [this](int64_t change) {
        if (change != 0) return;  // only a deleted run closes the card
        // The delayed task captures a bare `this`, so it is wrapped by `guard_` rather than posted
        // directly.
        phone::RunLoop::main().postAfter(0.3, guard_.wrap([this] { dismiss(); }));
    });
}

// Registers a factory, so ZREnergyView can open this screen without knowing its class. The card is
// assigned before the controller is handed out, ahead of the view being loaded.
void ZRCardDetailViewController::installInEnergyView() {
    ZREnergyView::setCardDetailFactory([](const std::shared_ptr<ZRCalendarCard>& card) -> std::shared_ptr<phone::ViewController> {
        auto detail = std::make_shared<ZRCardDetailViewController>();
        detail->card = card;
        return detail;
    });
}

ZRCardDetailViewController::~ZRCardDetailViewController() {
    guard_.end();
}

// The first test that holds wins, so a card answering to several of them gets the earliest kind in
// this order.
ZRCardDetailViewController::Kind ZRCardDetailViewController::kindOfCard(const ZRCalendarCard& c) {
    if (c.isWalkCard()) return Kind::Walk;
    if (c.isRunCard()) return Kind::Run;
    if (c.isWeightCard()) return Kind::Weight;
    if (c.isCustomCard()) return Kind::Custom;
    return Kind::Other;
}

// Custom and other cards share the default colour. A new kind falls into the defaults here and in
// the three functions below until it gets its own case.
const char* ZRCardDetailViewController::cardColorHex(Kind kind) {
    switch (kind) {
        case Kind::Walk: return "54dac7";
        case Kind::Run: return "fdd000";
        case Kind::Weight: return "ff8366";
        default: return "5dc5dc";
    }
}

const char* ZRCardDetailViewController::bandColorHex(Kind kind) {
    switch (kind) {
        case Kind::Walk: return "48c9b7";
        case Kind::Run: return "f3c800";
        case Kind::Weight: return "ee7356";
        default: return "51b8cf";
    }
}

// These numbers are the selection values handed to the statistics screen by openStatistics; they
// don't follow the order in which kindOfCard tests the kinds.
int32_t ZRCardDetailViewController::statisticalTypeOfKind(Kind kind) {
    switch (kind) {
        case Kind::Walk: return 2;
        case Kind::Run: return 1;
        case Kind::Weight: return 3;
        default: return 0;
    }
}

const char* ZRCardDetailViewController::shareEventOfKind(Kind kind) {
    switch (kind) {
        case Kind::Walk: return ZRAnalysisEvent::CardPedometerShareClick;
        case Kind::Run: return ZRAnalysisEvent::CardRunShareClick;
        case Kind::Weight: return ZRAnalysisEvent::CardWeightShareClick;
        default: return ZRAnalysisEvent::CardOtherShareClick;
    }
}

// A missing result counts as zero, so the headline is never left blank: a walking card without one
// reads "走路0步". For the default kinds, name "喝水", value 2.9 and unit "杯" give "喝水2杯".
std::string ZRCardDetailViewController::headlineText(const ZRCalendarCard& c) {
    switch (kindOfCard(c)) {
        case Kind::Walk: return zrTextFormat("走路%lld步", (long long)(c.walkResult ? c.walkResult->currentValue : 0));
        case Kind::Run: return zrTextFormat("跑步%.2f公里", c.runResult ? c.runResult->distance : 0.0);
        case Kind::Weight: return zrTextFormat("体重%.1fkg", c.weightResult ? c.weightResult->currentValue : 0.0);
        default: {
            // The value without decimals, cut toward zero.
            const double value = c.cardResult ? c.cardResult->value : 0;
            const std::string unit = c.cardResult ? c.cardResult->unit : std::string();
            return c.name + std::to_string((long long)std::trunc(value)) + unit;
        }
    }
}

// The second line under the headline: a distance comparison for walking, the BMI for weight,
// nothing for custom cards, and burnt calories for the others, running included.
std::string ZRCardDetailViewController::comparisonText(const ZRCalendarCard& c) {
    auto& match = ZRValueMatchDescriptionService::sharedService();
    switch (kindOfCard(c)) {
        case Kind::Walk: {
            // The distance is divided by 1000 for the lookup, so 3200 becomes 3.2.
            const double km = c.walkResult ? c.walkResult->distance() / 1000 : 0;
            auto text = match.perWeekTotalDistanceMatchDescriptionWithValue(km);
            // A missing match and an empty one are treated alike, so the sign "≈" never stands
            // alone.
            return text && !text->empty() ? "≈" + *text : kNoDistanceText;
        }
        case Kind::Weight: {
            auto& weight = ZRWeightService::sharedService();
            const float bmi = float(weight.counterBMIWithWeight(c.weightResult ? c.weightResult->currentValue : 0));
            // Without a height there is no BMI, as the weigh-in panel and the statistics show it.
            if (std::isnan(bmi)) return "BMI=--";
            // The temporary string behind c_str() lives until the end of the whole expression, so
            // the pointer stays valid during formatting. An unknown description leaves just the
            // number.
            return zrTextFormat("BMI=%.1f %s", double(bmi), weight.getDesByBMI(bmi).value_or("").c_str());
        }
        case Kind::Custom: return "";
        default: {
            std::string food = match.calorieMatchDescriptionWithCalorie(c.calories);
            // The sentence below writes its own "≈", so the phrase must lose its "约等于" first: with
            // 120 calories, "约等于一碗米饭" would end as "消耗120大卡≈一碗米饭".
            cardDetailRemoveAll(food, "约等于");
            cardDetailRemoveAll(food, "没被干掉");
            return zrTextFormat("消耗%lld大卡≈%s", (long long)c.calories, food.c_str());
        }
    }
}

// Scales the picture's 330 by 390 box. At an adapt scale of 1 a card from the small list gets 264
// by 312 on screen and the full 330 by 390 in the shared picture; other cards get 330 by 390 and
// 396 by 468.
double ZRCardDetailViewController::pictureFactor(const ZRCalendarCard& c, bool sharePicture) {
    const bool small = cardDetailHasSmallPicture(c.cardId);
    if (sharePicture) return small ? 1 : 1.2;
    return small ? 0.8 : 1;
}

void ZRCardDetailViewController::viewDidLoad() {
    ZRDimmedCardViewController::viewDidLoad();
    setUpDimmedView();
    // Without a card only the dimmed backdrop exists and the label members stay null, which
    // screenshot() allows for.
    if (!card) return;
    // The buttons belong to this controller's view and keep their closures; a strong pointer in
    // them would form a cycle and the screen would never be freed.
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    auto self = [weak] { return std::static_pointer_cast<ZRCardDetailViewController>(weak.lock()); };

    const Kind kind = kindOfCard(*card);
    const double s = DeviceHelper::adaptScale();
    // On these devices the title moves up to 5 points from the top and the run button sits 10
    // points higher.
    const bool small = DeviceHelper::iPhone4() || DeviceHelper::iPad();
    const phone::Rect b = phone::Screen::main().bounds();
    const phone::Color bandColor = ColorHelper::colorWithHexString(bandColorHex(kind));

    addContainerView(ColorHelper::colorWithHexString(cardColorHex(kind)));
    const double cw = containerView_->bounds().width(), ch = containerView_->bounds().height();

    titleLabel_ = cardDetailLabel(phone::Rect(0, small ? 5 : s * 30, cw, 30), phone::Font::boldSystemFont(22));
    titleLabel_->setText(headlineText(*card));
    containerView_->addSubview(titleLabel_);
    desLabel_ = cardDetailLabel(phone::Rect(0, titleLabel_->frame().maxY() + 5, cw, 16), phone::Font::systemFont(12));
    desLabel_->setText(comparisonText(*card));
    containerView_->addSubview(desLabel_);

    containerView_->addSubview(cardDetailCircle(s * 215, s * 98, cw));

    std::string picture = cardDetailPictureName(*card);
    // This replaces the name chosen above, so it has to come after it.
    if (card->runResult && card->runResult->type == ZRRunningResult::kIndoor) picture = "card_detail_indoor_run";
    const double f = pictureFactor(*card, false);
    // The 36 lifts the box 18 points above the middle: a panel height of 500 and a box of 390 give
    // a top of 37 instead of 55.
    const double pw = s * 330 * f, ph = s * 390 * f;
    // The picture keeps its own size in the middle of its box, which overlaps the texts.
    pictureView_ = std::make_shared<phone::ImageView>(phone::Rect((cw - pw) / 2, (ch - ph - 36) / 2, pw, ph));
    pictureView_->setContentMode(phone::ContentMode::Center);
    if (!picture.empty()) pictureView_->setImage(phone::imageNamed(picture));
    containerView_->addSubview(pictureView_);

    const double bandHeight = s * 143;
    // Added after the picture, so the band covers whatever part of the box reaches down into it.
    auto band = std::make_shared<phone::View>(phone::Rect(0, ch - bandHeight, cw, bandHeight));
    band->setBackgroundColor(bandColor);
    containerView_->addSubview(band);
    // A walking card without a result does not count as below target. The flag thus also
    // guarantees that `walkResult` can be dereferenced for the tip further down.
    const bool walkBelowTarget = kind == Kind::Walk && card->walkResult && !card->walkResult->complete();
    // Below the target the size is a fixed 18 points; otherwise it scales with the screen. The
    // same font goes to the label and to the attributed text.
    const phone::Font encourageFont = phone::Font::boldSystemFont(walkBelowTarget ? 18 : s * 13);
    encourageLabel_ = cardDetailLabel(phone::Rect(s * 30, (bandHeight - s * 50) / 2, cw - s * 60, s * 50), encourageFont);
    encourageLabel_->setNumberOfLines(0);
    encourageLabel_->setAttributedText(cardDetailEncouragement(
        ZRValueMatchDescriptionService::sharedService().encourageDescriptionWithCard(card), encourageFont, 5));
    band->addSubview(encourageLabel_);

    if (walkBelowTarget) {
        const auto& walk = *card->walkResult;
        // The tip starts 10 points inside the foot of the encouragement box. At a scale of 1 that
        // box spans 46.5 to 96.5 in the 143-point band, and the tip 86.5 to 101.5.
        tipLabel_ = cardDetailLabel(phone::Rect(20, encourageLabel_->frame().maxY() - 10, cw - 40, 15),
                                    phone::Font::boldSystemFont(s * 12));
        // Steps walked today can still grow, so the shortfall is named only for other days: a
        // target of 8000 with 6500 walked gives "距离目标差了1500步".
        if (ZRDateHelper::sharedHelper().dateIsTheSameDayThan(walk.beginDate, phone::Date::now()))
            tipLabel_->setText(std::string(kWalkTodayTip));
        else
            tipLabel_->setText(zrTextFormat("距离目标差了%lld步", (long long)(walk.targetValue - walk.currentValue)));
        band->addSubview(tipLabel_);
    }

    if (kind == Kind::Run) {
        phone::Rect e = encourageLabel_->frame();
        // Makes room for the button. At a scale of 1 the text box moves from 46.5 to 31.5 and ends
        // at 81.5, so the button spans 96.5 to 126.5, or 10 points higher on the small devices.
        e.origin.y -= 15;
        encourageLabel_->setFrame(e);
        const double top = e.maxY() + 15 - (small ? 10 : 0);
        runDetailButton_ = std::make_shared<phone::Button>(phone::Rect((cw - 143) / 2, top, 143, 30));
        runDetailButton_->layer()->setCornerRadius(15);
        // The backgrounds set below are images, which the corner radius rounds only when the layer
        // clips its contents.
        runDetailButton_->layer()->setMasksToBounds(true);
        runDetailButton_->layer()->setBorderWidth(1);
        runDetailButton_->layer()->setBorderColor(phone::Color::white());
        runDetailButton_->setBackgroundImage(ImageHelper::imageWithColor(bandColor));
        runDetailButton_->setBackgroundImage(ImageHelper::imageWithColor(phone::Color(1, 1, 1, 0.18)),
                                             phone::ControlStateHighlighted);
        runDetailButton_->setTitle(std::string("查看运动详情"));
        runDetailButton_->titleLabel()->setFont(phone::Font::boldSystemFont(13));
        runDetailButton_->setTitleColor(phone::Color::white());
        runDetailButton_->addAction(phone::ControlEventTouchUpInside, [self](phone::Control&) {
            if (auto s = self()) s->showRunResult();
        });
        band->addSubview(runDetailButton_);
    }

    // Leaves 15 points to the panel's right edge and 27 points between the button and the band.
    shareButton_ = std::make_shared<phone::Button>(phone::Rect(cw - 70, ch - bandHeight - 27 - 55, 55, 55));
    shareButton_->setImage(phone::imageNamed("card_ic_share"));
    shareButton_->addAction(phone::ControlEventTouchUpInside, [self](phone::Control&) {
        if (auto s = self()) s->share();
    });
    containerView_->addSubview(shareButton_);

    // Camera and statistics at a third and two thirds of the width; with the walking card's
    // settings at the quarters.
    std::vector<std::pair<const char*, void (ZRCardDetailViewController::*)()>> buttons = {
        {"card_ic_camera", &ZRCardDetailViewController::takePhoto},
        {"card_ic_statistics", &ZRCardDetailViewController::openStatistics}};
    if (kind == Kind::Walk) buttons.emplace_back("card_ic_setting", &ZRCardDetailViewController::openStepSetting);
    // These buttons are added to view(), not to the panel, so the position comes from the panel's
    // frame and not its bounds: their centres lie 50 points below its foot.
    const double centerY = containerView_->frame().maxY() + 50;
    for (size_t i = 0; i < buttons.size(); ++i) {
        // For a width of 320, two buttons are centred at about 107 and 213, three at 80, 160 and
        // 240.
        const double centerX = b.width() * double(i + 1) / double(buttons.size() + 1);
        auto button = std::make_shared<phone::Button>(phone::Rect(centerX - 25.5, centerY - 25.5, 51, 51));
        button->setImage(phone::imageNamed(buttons[i].first));
        // Copied into the closure because `buttons` is a local that is gone by the time of a tap.
        auto action = buttons[i].second;
        button->addAction(phone::ControlEventTouchUpInside, [self, action](phone::Control&) {
            if (auto s = self()) ((*s).*action)();
        });
        view()->addSubview(button);
        bottomButtons_.push_back(button);
    }
}

phone::NavigationController* ZRCardDetailViewController::detailNavigation() const { return navigationController(); }

// Draws the shared picture on the first call and returns the kept one afterwards, so later changes
// to the card don't reach it. Null without a card. It also works before the view has loaded,
// though the encouragement is then empty.
phone::ImagePtr ZRCardDetailViewController::screenshot() {
    if (screenshot_ || !card) return screenshot_;
    const Kind kind = kindOfCard(*card);
    const double s = DeviceHelper::adaptScale();
    const phone::Rect b = phone::Screen::main().bounds();
    // The canvas is as wide as the screen and 100 scaled points shorter, rounded up: a height of
    // 667 at a scale of 1 leaves 567.
    const double w = b.width(), h = b.height() - std::ceil(s * 100);
    auto canvas = std::make_shared<phone::ImageView>(phone::Rect(0, 0, w, h));
    canvas->setBackgroundColor(ColorHelper::colorWithHexString(cardColorHex(kind)));
    canvas->setImage(phone::imageNamed("card_bg_zestrel"));

    auto title = cardDetailLabel(phone::Rect(0, s * 30, w, 30), phone::Font::boldSystemFont(28));
    // The text on screen is preferred, so the picture matches what the user sees; it is computed
    // afresh only when the label doesn't exist yet.
    title->setText(titleLabel_ ? titleLabel_->text() : headlineText(*card));
    canvas->addSubview(title);
    auto des = cardDetailLabel(phone::Rect(0, title->frame().maxY() + 5, w, 16), phone::Font::systemFont(15));
    des->setText(desLabel_ ? desLabel_->text() : comparisonText(*card));
    canvas->addSubview(des);
    canvas->addSubview(cardDetailCircle(s * 270, 104, w));

    // The card's own picture: no indoor-run replacement here.
    const double f = pictureFactor(*card, true);
    const double pw = std::ceil(s * 330 * f), ph = std::ceil(s * 390 * f);
    auto picture = std::make_shared<phone::ImageView>(phone::Rect((w - pw) / 2, (h - ph - 36) / 2, pw, ph));
    picture->setContentMode(phone::ContentMode::Center);
    const std::string name = cardDetailPictureName(*card);
    if (!name.empty()) picture->setImage(phone::imageNamed(name));
    canvas->addSubview(picture);

    const double bandHeight = std::ceil(s * 162);
    auto band = std::make_shared<phone::View>(phone::Rect(0, h - bandHeight, w, bandHeight));
    band->setBackgroundColor(ColorHelper::colorWithHexString(bandColorHex(kind)));
    canvas->addSubview(band);
    const phone::Font font = phone::Font::boldSystemFont(s * 17);
    auto encourage = cardDetailLabel(phone::Rect(50, (bandHeight - s * 50) / 2, w - 100, s * 50), font);
    encourage->setNumberOfLines(0);
    // The plain string is taken from the on-screen label and styled again, as font and line
    // spacing differ here. The encouragement service isn't asked a second time.
    const std::string text = encourageLabel_ && encourageLabel_->attributedText() ? encourageLabel_->attributedText()->string()
                                                                                 : std::string();
    encourage->setAttributedText(cardDetailEncouragement(text, font, 6));
    band->addSubview(encourage);
    auto time = cardDetailLabel(phone::Rect(15, bandHeight - 30 - 15, w - 30, 15), phone::Font::boldSystemFont(12));
    time->setTextAlignment(phone::TextAlignment::Right);
    // A walking card is dated by day alone; the other kinds also show hour and minute.
    time->setText(DateHelper::stringWithFormat(phone::Date(card->timeIntervalSince1970),
                                               kind == Kind::Walk ? "yyyy.MM.dd" : "yyyy.MM.dd HH:mm"));
    band->addSubview(time);

    // The canvas never joins a window; it exists just for this rendering and is released when the
    // function returns.
    screenshot_ = ViewHelper::screenshot(*canvas);
    return screenshot_;
}

void ZRCardDetailViewController::share() {
    if (!card) return;
    // Recorded before the picture is made, so the event counts taps, including those that end
    // without an image.
    ZRAnalysisService::sharedService().recordEvent(shareEventOfKind(kindOfCard(*card)));
    auto image = screenshot();
    if (!image) return;
    std::make_shared<ZRShareActionSheet>(image)->show();
}

void ZRCardDetailViewController::takePhoto() {
    ZRAnalysisService::sharedService().recordEvent(ZRAnalysisEvent::CardTakePhotoClick);
    auto& photos = ZRPhotoAndCameraService::shareService();
    // The method's name is negative: false here means permission has been requested before, so the
    // flow continues at once. True leads to the request first, with the same next step in its
    // callback.
    if (!photos.isNeverRequestPhotoOrCamera()) {
        enterPhotoOrCamera();
        return;
    }
    // The answer may arrive after the screen has closed; the callback then does nothing.
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    photos.requestPhotoOrCameraWithResultBlock([weak] {
        if (auto s = std::static_pointer_cast<ZRCardDetailViewController>(weak.lock())) s->enterPhotoOrCamera();
    });
}

// Runs after the permission request or directly from takePhoto. Camera and album rights are
// checked here in either case, so a refusal just given leads to the alert.
void ZRCardDetailViewController::enterPhotoOrCamera() {
    if (!ZRPhotoAndCameraService::shareService().judgeCameraAndAlbumsAuthorizationStates()) {
        // The action captures nothing, so it doesn't depend on this screen still being there.
        auto alert = std::make_shared<ZRAlertView>(kPermissionText, "前往设置", std::string("我知道了"), [] {
            phone::Application::shared().openURL(phone::Application::kOpenSettingsURLString);
        });
        alert->present();
        return;
    }
    ZRRoute::ObtainImage route;
    route.card = card;
    route.navigation = detailNavigation();
    // Running data is attached only to a run card that has a result; for other cards the route's
    // field stays as it was constructed.
    if (card && card->isRunCard() && card->runResult) {
        const auto& run = *card->runResult;
        auto data = std::make_shared<ZRShareRunningData>();
        // The figures travel as finished text: a distance of 5.236 becomes "5.24" and 312.6 kcal
        // becomes "313", while the total time loses its fraction of a second before formatting.
        data->distance = zrTextFormat("%.2f", run.distance);
        data->totalTimeCost = DateHelper::timeFormatFromSeconds(int64_t(run.totalTime));
        data->calorie = zrTextFormat("%.0f", run.kcal);
        data->speed = run.runPace();
        route.shareRunningData = std::move(data);
    }
    ZRHomeRouter::shared().open(route);
}

void ZRCardDetailViewController::openStatistics() {
    if (!card) return;
    auto statistics = std::make_shared<ZRCardStatisticalViewController>();
    statistics->setDefaultSelectStatisticalType(statisticalTypeOfKind(kindOfCard(*card)));
    // Without a navigation controller the prepared screen is released unused.
    if (auto* nav = detailNavigation()) nav->pushViewController(statistics, true);
}

void ZRCardDetailViewController::openStepSetting() {
    if (auto* nav = detailNavigation()) nav->pushViewController(std::make_shared<ZRStepCountSettingViewController>(), true);
}

// Takes the card as a parameter because the fetched one need not be the same object as the member
// `card`. Does nothing when the card or the navigation controller is missing.
void ZRCardDetailViewController::presentRunResult(const std::shared_ptr<ZRCalendarCard>& withCard) {
    auto* nav = detailNavigation();
    if (!nav || !withCard) return;
    ZRHomeRouter::shared().open(ZRRoute::RunResult{.card = withCard, .navigation = nav});
}

// Opens the run's result screen at once when the samples are already held, and otherwise fetches
// the run first.
void ZRCardDetailViewController::showRunResult() {
    if (!card) return;
    const auto& run = card->runResult;
    // Indoor runs keep their samples in a different list from the other types, so the type decides
    // which one is tested. No result at all counts as no samples.
    const bool hasSamples = run && (run->type == ZRRunningResult::kIndoor ? !run->indoorRecords.empty() : !run->gpsRecords.empty());
    if (hasSamples) {
        presentRunResult(card);
        return;
    }
    // Stays up until one of the two callbacks dismisses it, so any further way out of the request
    // must dismiss it too.
    phone::ProgressHUD::show();
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    ZRRunService::sharedService().getRunDetailWithCard(
        card,
        [weak](const std::shared_ptr<ZRCalendarCard>& fetched) {
            // Dismissed before the weak pointer is tried, so the indicator goes away even if the
            // screen has closed meanwhile.
            phone::ProgressHUD::dismiss();
            if (auto s = std::static_pointer_cast<ZRCardDetailViewController>(weak.lock())) s->presentRunResult(fetched);
        },
        [](const std::optional<phone::Error>& error) {
            // The progress indicator goes first, then the message appears; a failure without an
            // error object shows an empty text.
            phone::ProgressHUD::dismiss();
            ZRHUD::showWithStatus(error ? error->message : std::string());
        });
}
