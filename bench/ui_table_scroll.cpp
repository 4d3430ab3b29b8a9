// A table of 10,000 rows scrolled from top to bottom a screen at a time: the time per scrolled
// screen, and the cells made, which reuse must keep near the number visible (counters
// "cells_made" and "visible").
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "phone/ui/TableView.h"

using namespace phone;

namespace {

struct Source : TableViewDataSource {
    int made = 0;
    int numberOfRowsInSection(TableView&, int) override { return 10000; }
    TableViewCellPtr cellForRowAtIndexPath(TableView& t, const IndexPath& p) override {
        auto cell = t.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            cell = std::make_shared<TableViewCell>("row");
            ++made;
        }
        cell->textLabel()->setText("第 " + std::to_string(p.row) + " 行");
        return cell;
    }
};

void BM_TableScrollTopToBottom(benchmark::State& state) {
    Source source;
    auto table = std::make_shared<TableView>(Rect(0, 0, 375, 667));
    table->setDataSource(&source);
    table->layoutIfNeeded();
    double end = table->contentSize().height - 667;
    // Scrolled in steps of a fifth of a screen, as a finger would.
    const double step = 667.0 / 5;
    int64_t screens = 0;
    for (auto _ : state) {
        for (double y = 0; y <= end; y += step) {
            table->setContentOffset({0, y});
        }
        table->setContentOffset({0, 0});
        screens += int64_t(end / 667.0);
    }
    state.counters["cells_made"] = source.made;
    state.counters["visible"] = double(table->visibleCells().size());
    state.counters["time_per_screen"] = benchmark::Counter(double(screens), benchmark::Counter::kIsRate |
                                                                                 benchmark::Counter::kInvert);
    state.SetItemsProcessed(screens);
    table->setDataSource(nullptr);
}
BENCHMARK(BM_TableScrollTopToBottom)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
