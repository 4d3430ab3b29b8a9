// The arrival popup's timeline: the entrance, the button that starts the exit at once, and the
// close callback called once with what the popup was given.
#include <gtest/gtest.h>

#include "app/game/GameMapDataManager.h"
#include "app/game/PopupLayer.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimeline.h"
#include "tests/app/game/GameSceneFixture.h"

namespace zestrel::testing {
namespace {

class PopupLayerTest : public GameSceneTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameSceneTest::SetUp());
        show(quillon::Scene::create());
    }
    City city;
    ArrialCity record;
};

TEST_F(PopupLayerTest, theButtonDuringTheEntranceStartsTheExitAndTheCallbackComesOnceAfterIt) {
    PopupLayer* popup = PopupLayer::createArriveCityPopup();
    ASSERT_NE(popup, nullptr);
    popup->retain();  // looked at after it removed itself
    popup->setArriveCity(&city, &record);
    popup->show();
    int calls = 0;
    popup->setCloseCallback([&](City* c, ArrialCity* r) {
        ++calls;
        EXPECT_EQ(c, &city);
        EXPECT_EQ(r, &record);
    });
    ASSERT_NE(popup->getTimeline(), nullptr);
    EXPECT_EQ(popup->getTimeline()->getTimelines().empty(), false);
    stepSeconds(0.5);
    EXPECT_LT(popup->getTimeline()->getCurrentFrame(), 120);
    popup->onArriveButtonClick();
    step();
    EXPECT_GE(popup->getTimeline()->getCurrentFrame(), 120);
    popup->onArriveButtonClick();  // a second tap restarts the exit; still one close
    stepSeconds(0.2);
    EXPECT_EQ(calls, 0);
    stepSeconds(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(popup->getParent(), nullptr);
    stepSeconds(0.5);
    EXPECT_EQ(calls, 1);
    popup->release();
}

TEST_F(PopupLayerTest, aPanelThatCannotLoadClosesAtOnceInsteadOfStayingOnScreen) {
    quillon::FileUtils::getInstance()->setSearchPaths({files.writable});
    PopupLayer* popup = PopupLayer::createArriveCityPopup();
    ASSERT_NE(popup, nullptr);
    popup->retain();
    int calls = 0;
    popup->setArriveCity(&city, nullptr);
    popup->show();
    popup->setCloseCallback([&](City*, ArrialCity*) { ++calls; });
    stepSeconds(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
}

}  // namespace
}  // namespace zestrel::testing
