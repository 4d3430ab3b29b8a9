#pragma once
// The statistics fixture with a fresh UI: a visible key window on the virtual clock, no
// animations, popups or HUD left over, the bundled images found, and helpers that move the
// clock, tap and find views.
#include <functional>
#include <memory>
#include <string>

#include "app/Foundation/ZRPopupQueue.h"
#include "phone/ui/Label.h"
#include "phone/ui/TextLayer.h"
#include "phone/ui/UiState.h"
#include "phone/ui/Window.h"
#include "tests/app/Foundation/WindowTestSupport.h"
#include "tests/app/Services/StatisticsFixture.h"

namespace zestrel::testing {

class StatsScreenTest : public StatisticsTest {
protected:
    void SetUp() override {
        StatisticsTest::SetUp();
        phone::UiState::shared().reset();
        ZRPopupQueue::sharedQueue().reset();
        window = std::make_shared<phone::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window.reset();
        ZRPopupQueue::sharedQueue().reset();
        phone::UiState::shared().reset();
        StatisticsTest::TearDown();
    }
    static void advance(double seconds) { advanceUI(seconds); }
    void tap(phone::Point p) { tapWindow(*window, p); }
    void tapView(const phone::View& v) { tapWindow(*window, v); }

    // Every view under `root` (itself included) that passes the test, depth first.
    static void collect(phone::View& root, const std::function<bool(phone::View&)>& test, std::vector<phone::View*>& out) {
        if (test(root)) out.push_back(&root);
        for (auto& v : root.subviews()) collect(*v, test, out);
    }
    // The visible label showing exactly this text, or nullptr.
    static phone::Label* labelWithText(phone::View& root, const std::string& text) {
        std::vector<phone::View*> found;
        collect(root, [&](phone::View& v) {
            auto* l = dynamic_cast<phone::Label*>(&v);
            return l && l->text() == text && !l->isHidden();
        }, found);
        return found.empty() ? nullptr : static_cast<phone::Label*>(found.front());
    }
    // The strings of the text layers directly in the view's layer, in order.
    static std::vector<std::string> layerTexts(phone::View& v) {
        std::vector<std::string> out;
        for (auto& l : v.layer()->sublayers())
            if (auto* t = dynamic_cast<phone::TextLayer*>(l.get())) out.push_back(t->string());
        return out;
    }

    std::shared_ptr<phone::Window> window;
};

}  // namespace zestrel::testing
