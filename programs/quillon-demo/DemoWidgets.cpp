/*
 * Builds one scene of nested scrolling widgets and then plays it without any touch input. The
 * images are drawn to PNG files first, because the button and the slider load them by bare name
 * through the search paths. Positions inside the outer view are measured in an inner container
 * whose height is the sum of its parts. Once everything is in place, a per-frame callback tied to
 * the background moves the list, the outer view, the pages and the slider at set times.
 */
#include "DemoWidgets.h"
#include "DemoAssets.h"

#include <memory>
#include <string>

#include "phone/graphics/GraphicsContext.h"
#include "phone/graphics/Path.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLScheduler.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/ui/UIButton.h"
#include "quillon/ui/UIListView.h"
#include "quillon/ui/UIPageView.h"
#include "quillon/ui/UIScrollView.h"
#include "quillon/ui/UISlider.h"
#include "quillon/ui/UIText.h"

using namespace quillon;

namespace {

// Serves both the list's items and the pages. The caption is a child of the tile, so half the
// tile's size puts it in the middle wherever the tile ends up.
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

// A filled rounded rectangle of `size` points written as a PNG.
void demoWidgetsWriteBox(const std::string& path, phone::Size size, phone::Color color, double radius) {
    phone::GraphicsContext g(size, 1.0, false);
    g.setFillColor(color);
    g.fillPath(phone::Path::roundedRect(phone::Rect(0, 0, size.width, size.height), radius));
    g.makeImage()->writeToFile(path);
}

// The button's and the slider's images (the page dots are the engine's own resources).
void demoWidgetsWriteImages(const std::string& folder) {
    // The sizes and radii here decide the cap insets set in makeWidgetDemoScene, so both have to
    // change together. The ball's radius of 10 is half its side, which makes it a circle.
    demoWidgetsWriteBox(folder + "/demo-button.png", phone::Size(40, 40), phone::Color(0.25, 0.55, 0.95), 8);
    demoWidgetsWriteBox(folder + "/demo-button-pressed.png", phone::Size(40, 40), phone::Color(0.15, 0.35, 0.7), 8);
    demoWidgetsWriteBox(folder + "/demo-bar.png", phone::Size(40, 8), phone::Color(0.35, 0.38, 0.45), 4);
    demoWidgetsWriteBox(folder + "/demo-progress.png", phone::Size(40, 8), phone::Color(0.95, 0.65, 0.2), 4);
    demoWidgetsWriteBox(folder + "/demo-ball.png", phone::Size(20, 20), phone::Color(1, 1, 1), 10);
}

}  // namespace

Scene* makeWidgetDemoScene(const Size& size, const std::string& folder) {
    demoWidgetsWriteImages(folder);
    FileUtils::getInstance()->addSearchPath(folder);
    // Looks up the same bare names the widgets use, so it has to follow both the writing and
    // addSearchPath. A file that isn't found reaches demoAsset as null.
    for (const char* image : {"demo-button.png", "demo-button-pressed.png", "demo-bar.png", "demo-progress.png", "demo-ball.png"})
        demoAsset(FileUtils::getInstance()->isFileExist(image) ? image : nullptr, image);
    Scene* scene = Scene::create();
    ui::Layout* background = ui::Layout::create();
    background->setContentSize(size);
    background->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
    background->setBackGroundColor(Color3B(24, 28, 40));
    scene->addChild(background);

    ui::ScrollView* outer = ui::ScrollView::create();
    outer->setContentSize(size);
    outer->setBounceEnabled(true);
    const float listHeight = size.height * 0.3f;
    const float controlsHeight = 50;
    const float pageHeight = size.height * 0.5f;
    // From the top: title strip, list, gap, controls, gap, pages, bottom margin. A scene 240 high
    // gives 40 + 72 + 10 + 50 + 10 + 120 + 40 = 342, which is 102 more than the view shows.
    const float innerHeight = 40 + listHeight + 10 + controlsHeight + 10 + pageHeight + 40;
    outer->setInnerContainerSize(Size(size.width, innerHeight));
    scene->addChild(outer);

    ui::Text* title = ui::Text::create("Widgets", "", 20);
    title->setPosition(Vec2(size.width / 2, innerHeight - 20));
    outer->addChild(title);

    // A horizontal list inside the vertical scroll view.
    ui::ListView* list = ui::ListView::create();
    list->setDirection(ui::ScrollView::Direction::HORIZONTAL);
    list->setContentSize(Size(size.width, listHeight));
    // y counts upwards from the container's bottom: with a height of 342 the list runs from 230 to
    // 302, right below the title strip.
    list->setPosition(Vec2(0, innerHeight - 40 - listHeight));
    list->setItemsMargin(8);
    list->setGravity(ui::ListView::Gravity::CENTER_VERTICAL);
    const Color3B colors[] = {{220, 80, 70}, {240, 170, 60}, {90, 180, 90}, {70, 140, 220}, {150, 90, 200}};
    for (int i = 0; i < 12; ++i)
        list->pushBackCustomItem(
            demoWidgetsTile(Size(listHeight * 0.8f, listHeight * 0.8f), colors[i % 5], std::to_string(i + 1)));
    outer->addChild(list);

    // A button and a slider in a row under the list.
    const float controlsY = innerHeight - 40 - listHeight - 10 - controlsHeight / 2;
    ui::Button* button = ui::Button::create("demo-button.png", "demo-button-pressed.png");
    button->setScale9Enabled(true);
    // Keeps 10 points on each side of the 40 x 40 image unstretched, enough to hold the corners of
    // radius 8 when the button grows to 100 x 36.
    button->setCapInsets(Rect(10, 10, 20, 20));
    button->setContentSize(Size(100, 36));
    button->setTitleText("Button");
    button->setTitleFontSize(16);
    button->setPosition(Vec2(70, controlsY));
    outer->addChild(button);
    ui::Slider* slider = ui::Slider::create();
    slider->loadBarTexture("demo-bar.png");
    slider->loadProgressBarTexture("demo-progress.png");
    slider->loadSlidBallTextureNormal("demo-ball.png");
    slider->setScale9Enabled(true);
    // The 4 points kept at each end match the bar's corner radius, so only the straight middle 32
    // stretch.
    slider->setCapInsetsBarRenderer(Rect(4, 2, 32, 4));
    slider->setCapInsetsProgressBarRenderer(Rect(4, 2, 32, 4));
    // The button covers x 20 to 120. In a scene 320 wide the slider is 150 wide and centred at
    // 215, so it runs from 140 to 290.
    slider->setContentSize(Size(size.width - 170, 8));
    slider->setPosition(Vec2(140 + (size.width - 170) / 2, controlsY));
    slider->setPercent(30);
    outer->addChild(slider);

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
    // The time is held in a shared float because the lambda's own captures are const, and copies
    // of the callback then share one clock. The widgets are captured as plain pointers, so they
    // must live as long as the callback runs.
    Director::getInstance()->getScheduler()->schedulePerFrame(
        [=](float dt) {
            float before = *elapsed;
            *elapsed += dt;
            // True only in the one call whose step crosses `at`: going from 0.19 to 0.21 starts
            // the 0.2 action, and the next call begins past it. A long step may cross several
            // times at once, and they then run in order.
            auto passes = [&](float at) { return before < at && *elapsed >= at; };
            if (passes(0.2f)) list->scrollToItem(5, Vec2::ANCHOR_MIDDLE, Vec2::ANCHOR_MIDDLE);
            if (passes(0.3f)) outer->startAutoScroll(Vec2(0, 120), 1.0f, true);
            if (passes(0.4f)) pages->scrollToPage(1);
            if (passes(0.5f)) slider->setPercent(70);
        },
        background, 0, false);
    return scene;
}
