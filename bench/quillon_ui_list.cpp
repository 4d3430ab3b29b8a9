// A list view of 1,000 items (each a row with a text and an image) scrolled by a fling that is
// started again whenever the last one came to rest, drawn into a headless ES 2 frame buffer at
// 375 x 667: the main thread's CPU time of one frame of the Director's loop (update, visit and
// render, the GL calls issued), and the draw calls per frame ("draws"). Two cases: 1,000 row
// widgets pushed into the list, and 1,000 logical rows drawn from one model with item reuse
// (only the rows in view live, filled again as they come in; "live" is their number). Goal:
// under 4 ms per frame with reuse.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/EngineFrameBench.h"
#include "quillon/2d/QLScene.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/ui/UIListView.h"
#include "quillon/ui/UIText.h"
#include "tests/quillon/2d/GLFrame.h"

using namespace quillon;

namespace {

constexpr int kWidth = 375;
constexpr int kHeight = 667;
constexpr int kItems = 1000;
constexpr float kRowHeight = 60;

// A 24 x 24 icon texture, one colour per row kind.
Texture2D* uiListIcon() {
    std::vector<unsigned char> px(24 * 24 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = 230;
        px[i + 1] = 120;
        px[i + 2] = 40;
        px[i + 3] = 255;
    }
    auto* texture = new Texture2D();
    texture->initWithData(px.data(), static_cast<ssize_t>(px.size()), Texture2D::PixelFormat::RGBA8888, 24, 24,
                          Size(24, 24));
    return texture;
}

// A row as the rows are built: the icon at the left, the text beside it.
ui::Layout* uiListRow(Texture2D* icon, ui::Text** textOut) {
    ui::Layout* row = ui::Layout::create();
    row->setContentSize(Size(kWidth, kRowHeight));
    Sprite* image = Sprite::createWithTexture(icon);
    image->setPosition(Vec2(30, kRowHeight / 2));
    row->addChild(image);
    ui::Text* text = ui::Text::create("Item", "", 18);
    text->setAnchorPoint(Vec2(0, 0.5f));
    text->setPosition(Vec2(60, kRowHeight / 2));
    text->setName("text");
    row->addChild(text);
    if (textOut) *textOut = text;
    return row;
}

void uiListFling(benchmark::State& state, bool reuse) {
    quillon::testing::GLFrame target(kWidth, kHeight);
    static double now = 0;
    DisplayLinkDirector* director = zestrel::bench::benchDirector(&now);
    target.install(director);
    director->setProjection(Director::Projection::_2D);

    Texture2D* icon = uiListIcon();
    Scene* scene = Scene::create();
    ui::ListView* list = ui::ListView::create();
    list->setContentSize(Size(kWidth, kHeight));
    list->setScrollBarEnabled(false);
    if (reuse) {
        // The model's widget children are cloned with it; the icon, a plain sprite, is added
        // to each row the first time it is filled.
        ui::Layout* model = ui::Layout::create();
        model->setContentSize(Size(kWidth, kRowHeight));
        ui::Text* text = ui::Text::create("Item", "", 18);
        text->setAnchorPoint(Vec2(0, 0.5f));
        text->setPosition(Vec2(60, kRowHeight / 2));
        text->setName("text");
        model->addChild(text);
        list->setItemModel(model);
        list->setFillItemCallback([icon](ui::Widget* row, ssize_t index) {
            if (!row->getChildByTag(1)) {
                Sprite* image = Sprite::createWithTexture(icon);
                image->setPosition(Vec2(30, kRowHeight / 2));
                row->addChild(image, 0, 1);
            }
            static_cast<ui::Text*>(row->getChildByName("text"))->setString("Item " + std::to_string(index));
        });
        list->setTotalItemCount(kItems);
    } else {
        for (int i = 0; i < kItems; ++i) {
            ui::Text* text = nullptr;
            ui::Layout* row = uiListRow(icon, &text);
            text->setString("Item " + std::to_string(i));
            list->pushBackCustomItem(row);
        }
    }
    scene->addChild(list);
    director->runWithScene(scene);
    for (int i = 0; i < 3; ++i) {  // the switch to the scene and the first layout
        now += 1 / 60.0;
        director->mainLoop();
    }
    glFinish();

    bool down = true;
    double frameSeconds = 0;
    double draws = 0;
    double live = 0;
    for (auto _ : state) {
        if (!list->isAutoScrolling()) {
            // A fling of 3,000 points per second, towards the other end each time.
            list->startAutoScroll(Vec2(0, down ? 2100.0f : -2100.0f), 2.0f, true);
            down = !down;
        }
        const double start = zestrel::bench::threadSeconds();
        now += 1 / 60.0;
        director->mainLoop();
        const double seconds = zestrel::bench::threadSeconds() - start;
        draws += static_cast<double>(director->getRenderer()->getDrawnBatches());
        live += static_cast<double>(list->getItems().size());
        glFinish();
        frameSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["draws"] = draws / iterations;
    state.counters["cpu_ms"] = frameSeconds * 1000 / iterations;
    state.counters["live"] = live / iterations;
    director->end();
    director->mainLoop();
    icon->release();
}

void BM_ListViewFling1000Items(benchmark::State& state) { uiListFling(state, false); }

void BM_ListViewFling1000ItemsReused(benchmark::State& state) { uiListFling(state, true); }

}  // namespace

BENCHMARK(BM_ListViewFling1000Items)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ListViewFling1000ItemsReused)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
