#pragma once
// The punch-card screens under test: a logged-in user against the API double (WalkTest), a
// fresh UI with a key window whose root is a stand-in for the home screen: a GO button that
// opens the punch panel, and an observer of kZRAddCanlendarCardNotification that builds the
// request data and adds the check-in through the card service, as the home screen does.
#include <memory>
#include <string>
#include <vector>

#include "app/Category/ZRDateHelper.h"
#include "app/Foundation/ZRPopupQueue.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRWalkService.h"
#include "app/Services/ZRWeightService.h"
#include "app/cards/ZRCalendarCard.h"
#include "app/cards/ZRCardNotifications.h"
#include "app/cards/ZRCardResult.h"
#include "app/cards/ZRCommonCard.h"
#include "app/cards/ZRPunchCardView.h"
#include "app/cards/ZRWalkCardTargetView.h"
#include "app/cards/ZRWalkResult.h"
#include "app/cards/ZRWeightResult.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/ui/AnimationDriver.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Keyboard.h"
#include "phone/ui/ScenarioRunner.h"
#include "phone/ui/UiState.h"
#include "phone/ui/ViewController.h"
#include "phone/ui/Window.h"
#include "tests/app/Services/WalkFixture.h"

namespace zestrel::testing {

// Where the home screen would be: the GO button and the check-in hand-over.
class PunchTestHomeScreen : public phone::ViewController {
public:
    static constexpr double kGoSide = 60;
    phone::Point goCenter{187.5, 600};
    // The next free slot of the day list, in the screen's view; zero for none (the week list).
    phone::Rect emptyCardFrame{20, 120, 89, 120};
    uint64_t direction = 0;

    std::vector<std::shared_ptr<ZRCalendarCard>> added;  // check-ins handed to the card service
    std::vector<bool> addResults;
    std::weak_ptr<ZRPunchCardView> panel;

    void viewDidLoad() override {
        phone::ViewController::viewDidLoad();
        view()->setBackgroundColor(phone::Color::white());
        auto go = std::make_shared<phone::Button>(
            phone::Rect(goCenter.x - kGoSide / 2, goCenter.y - kGoSide / 2, kGoSide, kGoSide));
        go->setTitle(std::string("GO"));
        go->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { openPunchPanel(); });
        view()->addSubview(go);
        observer_ = phone::NotificationCenter::defaultCenter().addObserver(
            kZRAddCanlendarCardNotification, [this](const phone::Notification& n) {
                if (auto card = n.objectAs<std::shared_ptr<ZRCalendarCard>>()) addCard(*card);
            });
    }
    ~PunchTestHomeScreen() override { phone::NotificationCenter::defaultCenter().removeObserver(observer_); }

    void openPunchPanel() {
        auto& cards = ZRCardService::sharedService();
        auto p = std::make_shared<ZRPunchCardView>(view()->bounds(), cards.todayCalendarCards(),
                                                   phone::Rect(0, 0, 89, 120), emptyCardFrame);
        p->animateDirection = direction;
        p->punchButtonCenter = goCenter;
        p->showInView(*view());
        panel = p;
    }

    void addCard(const std::shared_ptr<ZRCalendarCard>& card) {
        auto& helper = ZRDateHelper::sharedHelper();
        const std::string today = helper.dayStringWithDate(phone::Date::now());
        phone::Json params;
        if (card->isWalkCard() && !walkTargetConfirmed_) {
            // The home screen first lets the user confirm the day's step target.
            auto picker = std::make_shared<ZRWalkCardTargetView>();
            std::weak_ptr<ZRCalendarCard> weakCard = card;
            picker->finishBlock = [this, weakCard](int64_t target) {
                if (auto c = weakCard.lock()) {
                    walkTargetConfirmed_ = true;
                    confirmedTarget_ = target;
                    addCard(c);
                    walkTargetConfirmed_ = false;
                }
            };
            pendingWalkCard_ = card;
            picker->show();
            return;
        }
        if (card->isWalkCard()) {
            auto answer = ZRHealthDataService::sharedService().requestCMPedometerDataWaitingWithDate(phone::Date::now());
            auto walk = std::make_shared<ZRWalkResult>();
            walk->resultId = card->resultId;
            // The confirmed target, so that the punch is judged against it.
            walk->targetValue = confirmedTarget_ ? confirmedTarget_ : ZRWalkService::sharedService().currentTargetValue();
            walk->setBeginDate(phone::Date::now());
            if (answer.data) {
                walk->currentValue = answer.data->numberOfSteps;
                walk->storedDistance = answer.data->distance;
            }
            card->walkResult = walk;
            card->punchSucceed = walk->currentValue >= walk->targetValue;
            card->calories = int64_t(double(walk->currentValue) * 0.03);
            const std::string now = helper.stringWithDate(phone::Date::now());
            params = {{"card_id", "1"}, {"is_day_card", 1}, {"start_date", now}, {"end_date", now}};
        } else if (card->isWeightCard()) {
            auto w = card->weightResult;
            const std::string begin = w && w->beginDate ? helper.dayStringWithDate(*w->beginDate) : today;
            params = {{"card_id", card->cardId},
                      {"result", w ? w->currentValue : 0},
                      {"plan_result", w ? w->targetValue : 0},
                      {"plan_before_result", w ? w->initValue : 0},
                      {"sequence", w && w->isLostWeight() ? 0 : 1},
                      {"plan_start_date", begin},
                      {"start_date", today},
                      {"end_date", today}};
            card->punchSucceed = true;
        } else {
            params = {{"card_id", card->cardId},
                      {"result", card->cardResult ? card->cardResult->value : 0},
                      {"plan_result", 0}, {"kcal", 0}, {"duration", 0},
                      {"start_date", today}, {"end_date", today}};
            card->punchSucceed = true;
        }
        added.push_back(card);
        addResults.push_back(ZRCardService::sharedService().addCalendarCard(card, params));
    }

private:
    phone::ObserverToken observer_;
    bool walkTargetConfirmed_ = false;
    int64_t confirmedTarget_ = 0;
    std::shared_ptr<ZRCalendarCard> pendingWalkCard_;
};

class CardScreenTest : public WalkTest {
protected:
    void SetUp() override {
        WalkTest::SetUp();
        // The weight panel's record reads the weight target: its record joins the database.
        ZRWeightService::installInDataService();
        ZRDataService::sharedService().setUser(nullptr);
        ASSERT_TRUE(ZRDataService::sharedService().setUser(user));
        phone::UiState::shared().reset();
        phone::resetImageNamedCache();
        ZRPopupQueue::sharedQueue().reset();
        phone::Keyboard::shared().reset();
        home = std::make_shared<PunchTestHomeScreen>();
        window = std::make_shared<phone::Window>();
        window->setRootViewController(home);
        window->makeKeyAndVisible();
        runner = std::make_unique<phone::ScenarioRunner>(window);
    }

    void TearDown() override {
        phone::UiState::shared().reset();
        runner.reset();
        window.reset();
        home.reset();
        ZRPopupQueue::sharedQueue().reset();
        phone::UiState::shared().reset();
        WalkTest::TearDown();
    }

    // Moves the clock and brings the animations' values to the present.
    static void advance(double seconds) {
        phone::RunLoop::main().advance(seconds);
        phone::AnimationDriver::shared().update();
    }

    // Stores these catalogue or custom cards as the user's common cards, in order.
    void storeCommonCards(const std::vector<std::string>& ids) {
        std::vector<std::shared_ptr<ZRCommonCard>> list;
        int64_t order = 0;
        for (const auto& id : ids) {
            auto c = std::make_shared<ZRCommonCard>();
            c->cardId = id;
            if (auto card = ZRCardService::sharedService().getCardWithId(id)) {
                c->name = card->name;
                c->unit = card->unit;
                c->icon = card->icon;
            }
            c->order = order++;
            list.push_back(c);
        }
        ASSERT_TRUE(ZRDataService::sharedService().addObjects(list));
    }

    // Runs a script of taps against the window; fails the test at the first failed step.
    void run(const std::string& script) {
        auto result = runner->runScript(script);
        EXPECT_TRUE(result.passed) << result.describe();
    }

    std::shared_ptr<ZRPunchCardView> panel() { return home->panel.lock(); }

    std::shared_ptr<PunchTestHomeScreen> home;
    std::shared_ptr<phone::Window> window;
    std::unique_ptr<phone::ScenarioRunner> runner;
};

}  // namespace zestrel::testing
