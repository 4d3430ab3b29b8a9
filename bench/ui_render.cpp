// Rendering a screen of 200 views (rounded cards, round avatars, labels) to an image at scale 2:
// the time per frame, whose goal is a 60 Hz frame (under 16 ms); and a label given a megabyte of
// words, measured and drawn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

using namespace phone;

namespace {

ImagePtr avatarPicture() {
    GraphicsContext ctx(Size(40, 40), 2);
    ctx.drawLinearGradient(Gradient({Color(1, 0.5, 0.4, 1), Color(0.3, 0.4, 1, 1)}), Point(0, 0), Point(40, 40),
                           GradientDrawsBoth);
    ctx.setFillColor(Color(1, 1, 1, 0.8));
    ctx.fillEllipse(Rect(12, 8, 16, 16));
    return ctx.makeImage();
}

// 50 cards of four views each: the card (rounded, clipped), an avatar (round, clipped) and two
// labels, one of them Chinese.
std::shared_ptr<View> makeScreen() {
    auto screen = std::make_shared<View>(Rect(0, 0, 375, 667));
    screen->setBackgroundColor(Color(0.95, 0.95, 0.96, 1));
    ImagePtr picture = avatarPicture();
    for (int i = 0; i < 49; ++i) {
        int col = i % 2, row = i / 2;
        auto card = std::make_shared<View>(Rect(10 + col * 182, 10 + row * 26.5, 173, 24));
        card->setBackgroundColor(Color::white());
        card->layer()->setCornerRadius(8);
        card->setClipsToBounds(true);
        auto avatar = std::make_shared<ImageView>(Rect(2, 2, 20, 20));
        avatar->setImage(picture);
        avatar->setContentMode(ContentMode::ScaleAspectFill);
        avatar->layer()->setCornerRadius(10);
        avatar->setClipsToBounds(true);
        auto title = std::make_shared<Label>(Rect(26, 1, 140, 12));
        title->setText("Morning run " + std::to_string(i + 1));
        title->setFont(Font::boldSystemFont(10));
        auto detail = std::make_shared<Label>(Rect(26, 12, 140, 11));
        detail->setText("已完成 5.2 公里 · 32 分钟");
        detail->setFont(Font::systemFont(9));
        detail->setTextColor(Color(0.5, 0.5, 0.5, 1));
        card->addSubview(avatar);
        card->addSubview(title);
        card->addSubview(detail);
        screen->addSubview(card);
    }
    // 1 + 49 × 4 = 197 views, plus a bar of three: 200.
    auto bar = std::make_shared<View>(Rect(0, 617, 375, 50));
    bar->setBackgroundColor(Color(1, 1, 1, 0.9));
    auto left = std::make_shared<Label>(Rect(20, 15, 100, 20));
    left->setText("首页");
    auto right = std::make_shared<Label>(Rect(255, 15, 100, 20));
    right->setText("我的");
    bar->addSubview(left);
    bar->addSubview(right);
    screen->addSubview(bar);
    return screen;
}

int countViews(const View& v) {
    int n = 1;
    for (auto& s : v.subviews()) n += countViews(*s);
    return n;
}

}  // namespace

static void BM_RenderScreenOf200ViewsAtScale2(benchmark::State& state) {
    auto screen = makeScreen();
    if (countViews(*screen) != 200) state.SkipWithError("the screen does not hold 200 views");
    for (auto _ : state) {
        ImagePtr img = screen->snapshotImage(2, true);
        benchmark::DoNotOptimize(img);
    }
    state.counters["views"] = countViews(*screen);
}
BENCHMARK(BM_RenderScreenOf200ViewsAtScale2)->Unit(benchmark::kMillisecond);

// The drawing alone: the same tree into one reused bitmap (no new image per frame).
static void BM_DrawScreenOf200ViewsIntoAReusedContext(benchmark::State& state) {
    auto screen = makeScreen();
    GraphicsContext ctx(screen->bounds().size, 2, true);
    for (auto _ : state) {
        ctx.clearRect(screen->bounds());
        screen->drawViewHierarchy(ctx);
    }
}
BENCHMARK(BM_DrawScreenOf200ViewsIntoAReusedContext)->Unit(benchmark::kMillisecond);
// A label of several lines (or any number) given 1 MB of words from a reply, measured for its
// height and drawn as a table cell does, on the main thread: a new text each time, as the
// layout caches keep a text they have laid out.
static void BM_LabelOfAMegabyteOfWordsMeasuredAndDrawn(benchmark::State& state) {
    std::string words;
    for (int i = 0; words.size() < (1u << 20); ++i) words += i % 7 == 0 ? "跑步的人 " : "runner ";
    int round = 0;
    for (auto _ : state) {
        auto label = std::make_shared<Label>(Rect(0, 0, 335, 40));
        label->setNumberOfLines(static_cast<int>(state.range(0)));
        label->setFont(Font::systemFont(14));
        label->setText(std::to_string(round++) + words);
        const Size fits = label->sizeThatFits(Size(335, 1e9));
        // A cell no taller than a screen's worth, as a table shows it.
        label->setFrame(Rect(0, 0, 335, std::min(fits.height, 1334.0)));
        benchmark::DoNotOptimize(label->snapshotImage(2, false));
    }
}
BENCHMARK(BM_LabelOfAMegabyteOfWordsMeasuredAndDrawn)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
