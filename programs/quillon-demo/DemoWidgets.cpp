#include "DemoWidgets.h"

#include <memory>
#include <string>

#include "phone/graphics/GraphicsContext.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLScheduler.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/ui/UIListView.h"
#include "quillon/ui/UIPageView.h"
#include "quillon/ui/UIScrollView.h"
#include "quillon/ui/UIText.h"

using namespace quillon;

namespace {

ui::Layout* demoWidgetsTile(const Size& size, const Color3B& color, const std::string& caption) {
    ui::Layout* tile = ui::Layout::create();
    tile->setContentSize(size);
    tile->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
    tile->setBackGroundColor(color);
    ui::Text* text = ui::Text::create(caption, "", 14);
    text->setPosition(Vec2(size.width / 2, size.height / 2));
    tile->addChild(text);
    return tile;
}

// The page dots the indicator looks up by name: a dim ring and a bright disc, 10 points.
void demoWidgetsWriteDots(const std::string& folder) {
    phone::GraphicsContext normal(phone::Size(10, 10), 1.0, false);
    normal.setFillColor(phone::Color(1, 1, 1, 0.35));
    normal.fillEllipse(phone::Rect(1, 1, 8, 8));
    normal.makeImage()->writeToFile(folder + "/choose_indicator_normal.png");
    phone::GraphicsContext selected(phone::Size(10, 10), 1.0, false);
    selected.setFillColor(phone::Color(1, 1, 1, 1));
    selected.fillEllipse(phone::Rect(0, 0, 10, 10));
    selected.makeImage()->writeToFile(folder + "/choose_indicator_seleted.png");
}

}  // namespace

Scene* makeWidgetDemoScene(const Size& size, const std::string& folder) {
    demoWidgetsWriteDots(folder);
    FileUtils::getInstance()->addSearchPath(folder);
    Scene* scene = Scene::create();
    ui::Layout* background = ui::Layout::create();
    background->setContentSize(size);
    background->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
    background->setBackGroundColor(Color3B(24, 28, 40));
    scene->addChild(background);

    ui::ScrollView* outer = ui::ScrollView::create();
    outer->setContentSize(size);
    outer->setBounceEnabled(true);
    const float listHeight = size.height * 0.35f;
    const float pageHeight = size.height * 0.6f;
    const float innerHeight = 40 + listHeight + 20 + pageHeight + 40;
    outer->setInnerContainerSize(Size(size.width, innerHeight));
    scene->addChild(outer);

    ui::Text* title = ui::Text::create("Widgets", "", 20);
    title->setPosition(Vec2(size.width / 2, innerHeight - 20));
    outer->addChild(title);

    // A horizontal list inside the vertical scroll view.
    ui::ListView* list = ui::ListView::create();
    list->setDirection(ui::ScrollView::Direction::HORIZONTAL);
    list->setContentSize(Size(size.width, listHeight));
    list->setPosition(Vec2(0, innerHeight - 40 - listHeight));
    list->setItemsMargin(8);
    list->setGravity(ui::ListView::Gravity::CENTER_VERTICAL);
    const Color3B colors[] = {{220, 80, 70}, {240, 170, 60}, {90, 180, 90}, {70, 140, 220}, {150, 90, 200}};
    for (int i = 0; i < 12; ++i)
        list->pushBackCustomItem(
            demoWidgetsTile(Size(listHeight * 0.8f, listHeight * 0.8f), colors[i % 5], std::to_string(i + 1)));
    outer->addChild(list);

    // A page view with its dots below it.
    ui::PageView* pages = ui::PageView::create();
    pages->setContentSize(Size(size.width - 40, pageHeight));
    pages->setPosition(Vec2(20, 40));
    pages->setIndicatorEnabled(true);
    const char* names[] = {"Page one", "Page two", "Page three"};
    for (int i = 0; i < 3; ++i)
        pages->addPage(demoWidgetsTile(Size(size.width - 40, pageHeight), colors[(i + 2) % 5], names[i]));
    outer->addChild(pages);

    // What a finger would do, on the scheduler's clock (the background's cleanup ends it; the
    // scroll views keep their own updates).
    auto elapsed = std::make_shared<float>(0.0f);
    Director::getInstance()->getScheduler()->schedulePerFrame(
        [=](float dt) {
            float before = *elapsed;
            *elapsed += dt;
            auto passes = [&](float at) { return before < at && *elapsed >= at; };
            if (passes(0.2f)) list->scrollToItem(5, Vec2::ANCHOR_MIDDLE, Vec2::ANCHOR_MIDDLE);
            if (passes(0.3f)) outer->startAutoScroll(Vec2(0, 120), 1.0f, true);
            if (passes(0.4f)) pages->scrollToPage(1);
        },
        background, 0, false);
    return scene;
}
