// A relative layout of 200 widgets laid out: each placed against the parent or against the
// widget before it (a chain that needs one sweep per widget, the manager's worst case, and a
// grid of parent-relative ones), measured as one forced pass. Goal: under 1 ms per pass.
#include <benchmark/benchmark.h>

#include <string>

#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLDirector.h"
#include "quillon/ui/UILayout.h"
#include "quillon/ui/UILayoutParameter.h"
#include "quillon/ui/UIWidget.h"

using namespace quillon;
using namespace quillon::ui;

namespace {
using Align = RelativeLayoutParameter::RelativeAlign;

// Widget i sits below widget i - 1 when chained (listed last first, so every sweep places one),
// else in the parent at one of the nine parent alignments.
Layout* makeRelativeLayout(int count, bool chained) {
    Director::getInstance();
    Layout* layout = Layout::create();
    layout->setLayoutType(Layout::Type::RELATIVE);
    layout->setContentSize(Size(375, 667));
    for (int n = 0; n < count; ++n) {
        const int i = chained ? count - 1 - n : n;
        Widget* w = Widget::create();
        w->setContentSize(Size(40, 3));
        auto* parameter = RelativeLayoutParameter::create();
        parameter->setRelativeName("w" + std::to_string(i));
        if (chained && i > 0) {
            parameter->setAlign(Align::LOCATION_BELOW_CENTER);
            parameter->setRelativeToWidgetName("w" + std::to_string(i - 1));
        } else {
            parameter->setAlign(static_cast<Align>(1 + i % 9));
        }
        parameter->setMargin(Margin(1, 0, 0, 0));
        w->setLayoutParameter(parameter);
        layout->addChild(w);
    }
    layout->retain();
    PoolManager::getInstance()->getCurrentPool()->clear();
    return layout;
}

void BM_RelativeLayout(benchmark::State& state, bool chained) {
    Layout* layout = makeRelativeLayout(static_cast<int>(state.range(0)), chained);
    for (auto _ : state) {
        layout->forceDoLayout();
        PoolManager::getInstance()->getCurrentPool()->clear();  // the pass's manager
    }
    state.counters["ms_per_pass"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    layout->release();
}
}  // namespace

BENCHMARK_CAPTURE(BM_RelativeLayout, parent_aligned, false)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RelativeLayout, chained_siblings, true)->Arg(200)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
