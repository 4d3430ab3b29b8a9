/*
 * Pieces shared by the run screens: a countdown that pops one outlined digit after another, and
 * functions for panels, tips, pausing, spoken distances and the end of a run. Much of the work
 * finishes after the call returns, so completions and delayed calls carry the screen's Watch and
 * check it before touching what the screen owns. The countdown keeps its place in `digits`; the
 * functions keep nothing and work on references such as `tip` and `said`. A run ends through
 * openResult when there is a result to show, or through endTooShort.
 */
#include "app/Running/ZRRunScreenParts.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/Category/ColorHelper.h"
#include "app/Category/DateHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRExpandButton.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Services/ZRRunAVAudioPlayer.h"
#include "app/Services/ZRRunConfigService.h"
#include "app/Services/ZRRunService.h"
#include "app/Running/ZRRunningButtomView.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Running/ZRRunningResultViewController2.h"
#include "app/Services/ZRAnalysisService.h"
#include "app/Services/ZRCardService.h"
#include "app/Records/ZRCalendarCard.h"
#include "phone/foundation/RunLoop.h"
#include "phone/ui/Animation.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Label.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/Screen.h"
#include "phone/ui/SpringAnimation.h"

namespace {

// The picture's light strokes with an outline: their coverage grown by `width` points, in
// `ink`, under them. Its faint drop shadow is left out: it would reach past the outline.
phone::ImagePtr runCountdownOutlined(const phone::Image& digit, double width, const phone::Color& ink) {
    const int w = digit.pixelWidth(), h = digit.pixelHeight();
    // The outline in whole pixels, rounded up. The canvas grows by r on each side: a width of 2
    // points at scale 3 gives r = 6, and 100 pixels become 112.
    const int r = static_cast<int>(std::ceil(width * digit.scale()));
    const int W = w + 2 * r, H = h + 2 * r;
    const std::vector<uint8_t> src = digit.rgbaPixels();
    std::vector<float> stroke(static_cast<size_t>(W) * H, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &src[(static_cast<size_t>(y) * w + x) * 4];
            // Takes pixels whose average brightness is above 128, with their alpha as coverage.
            // White sums to 765 and passes 384; dark pixels such as the shadow stay 0. Positions
            // are shifted by r to suit the larger canvas.
            if (p[0] + p[1] + p[2] > 3 * 128) stroke[static_cast<size_t>(y + r) * W + x + r] = p[3] / 255.0f;
        }
    // Grown by a disc of radius r, its rim smoothed over a pixel.
    std::vector<std::pair<int, int>> disc;
    std::vector<float> weight;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            // Full weight up to half a pixel inside the radius, none from half a pixel outside.
            // With r = 6, a distance of 5.5 gives 1, 6 gives 0.5 and 6.5 gives 0.
            const double k = std::clamp(r + 0.5 - std::hypot(dx, dy), 0.0, 1.0);
            if (k <= 0) continue;
            disc.emplace_back(dx, dy);
            weight.push_back(static_cast<float>(k));
        }
    std::vector<uint8_t> out(static_cast<size_t>(W) * H * 4, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            float outline = 0;
            // Stops once the outline is full, as no later neighbour could raise it.
            for (size_t i = 0; i < disc.size() && outline < 1; ++i) {
                const int sx = x + disc[i].first, sy = y + disc[i].second;
                if (sx < 0 || sy < 0 || sx >= W || sy >= H) continue;
                // The strongest neighbour counts, not the sum, or many faint ones together would
                // make the edge solid.
                outline = std::max(outline, stroke[static_cast<size_t>(sy) * W + sx] * weight[i]);
            }
            float c[3] = {static_cast<float>(ink.red), static_cast<float>(ink.green), static_cast<float>(ink.blue)};
            float a = outline * static_cast<float>(ink.alpha);
            // The strokes over their outline (the shadow, which would reach past it, left out).
            if (const float sa = stroke[static_cast<size_t>(y) * W + x]; sa > 0) {
                // Coverage above 0 exists only where a source pixel was copied, so x - r and y - r
                // fall inside the source.
                const uint8_t* p = &src[(static_cast<size_t>(y - r) * w + x - r) * 4];
                // Lays the stroke over the ink and divides by the joint alpha, which leaves the
                // colour unmultiplied. With sa = 0.5 over full ink, total is 1 and the colour is
                // an even mix. As sa is above 0, the divisor is too.
                const float total = sa + a * (1 - sa);
                for (int k = 0; k < 3; ++k) c[k] = (p[k] / 255.0f * sa + c[k] * a * (1 - sa)) / total;
                a = total;
            }
            uint8_t* o = &out[(static_cast<size_t>(y) * W + x) * 4];
            for (int k = 0; k < 3; ++k) o[k] = static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255));
            o[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
        }
    // The source's scale is kept, so the picture gets larger in points by the outline and its
    // strokes keep their size.
    return phone::Image::fromRGBA(W, H, out.data(), 0, false, digit.scale());
}

}  // namespace

phone::ImagePtr ZRRunCountdown::digitPicture(const std::string& name) {
    // By name, for the picture the name gives now (a new bundle gives new pictures).
    static std::map<std::string, std::pair<std::weak_ptr<phone::Image>, phone::ImagePtr>> made;
    phone::ImagePtr digit = phone::imageNamed(name);
    if (!digit) return nullptr;
    auto& entry = made[name];
    // Outlining visits a whole disc for each pixel, so the result is reused while the name gives
    // the same image object. The source is held weakly: once it is freed or replaced the
    // comparison fails and the outline is made anew.
    if (entry.first.lock() != digit || !entry.second) {
        entry.first = digit;
        entry.second = runCountdownOutlined(*digit, kOutlineWidth, ColorHelper::rgbColorWithRed(68, 68, 68));
    }
    // If no outlined picture could be made, the plain digit serves, and the next call tries again.
    return entry.second ? entry.second : digit;
}

// Shows the first of `digits` and starts its animation, whose end calls this again for the rest.
// `host` must live as long as the screen `alive` watches.
void ZRRunCountdown::showNext(phone::View& host, phone::Point centre, ZRObserverGuard::Watch alive,
                              std::function<bool()> stopped, std::function<void()> done) {
    if (digits.empty()) return;  // ended early: the run has started
    if (image_) image_->removeFromSuperview();
    image_ = std::make_shared<phone::ImageView>(digitPicture(digits.front()));
    image_->setCenter(centre);
    // Starts at a fifth of its size; the spring then brings the scale to 1.
    image_->setTransform(phone::AffineTransform::scale(0.2, 0.2));
    auto& voice = ZRRunAVAudioPlayer::sharedAudioPlayer();
    // The voice follows the number of digits left, not their names, so this must come before the
    // erase. With three left it says three, then two, then one.
    switch (digits.size()) {
    case 3: voice.playThree(); break;
    case 2: voice.playTwo(); break;
    default: voice.playOne(); break;
    }
    image_->layer()->removeAnimationForKey("Animation");
    // Removed before the animation starts, so after the last digit its completion finds the list
    // empty and calls `done`.
    digits.erase(digits.begin());
    host.addSubview(image_);
    countdownPopAnimation(&host, centre, std::move(alive), std::move(stopped), std::move(done));
}

void ZRRunCountdown::countdownPopAnimation(phone::View* host, phone::Point centre, ZRObserverGuard::Watch alive, std::function<bool()> stopped,
                         std::function<void()> done) {
    // A copy for the callbacks, so they act on this picture even after image_ has moved on to the
    // next.
    auto digit = image_;
    auto spring = phone::SpringAnimation::create("transform.scale");
    spring->toValue = 1.0;
    spring->springBounciness = 20;
    spring->springSpeed = 15;
    spring->friction = 12;
    // The countdown belongs to the screen: `this` and `host` are used only while the screen lives.
    spring->onStop = [this, host, centre, alive, stopped, done, digit](bool finished) {
        // The watch is tested first, because stopped() may itself use the screen. An animation
        // that did not finish breaks the chain here, and `done` is not called.
        if (!alive || !finished || stopped()) return;  // stopped: the run started meanwhile
        phone::animateWithDuration(
            kBurstSeconds,
            [digit] {
                digit->setAlpha(0);
                digit->setTransform(phone::AffineTransform::scale(2, 2));
            },
            [this, host, centre, alive, stopped, done, digit](bool) {
                // Asked again, since the screen may have closed or the run started during the
                // burst.
                if (!alive || stopped()) return;
                digit->removeFromSuperview();
                if (!digits.empty()) return showNext(*host, centre, alive, stopped, done);
                done();
            });
    };
    popView()->addAnimation(spring, "Animation");
}

// With `digits` empty, a later showNext returns at once. A burst under way depends on stopped()
// instead: it must be true by then, as a completion that finds no digits left goes on to call
// `done`.
void ZRRunCountdown::cancel() {
    digits.clear();
    if (image_) {
        image_->layer()->removeAllAnimations();
        image_->removeFromSuperview();
    }
}

namespace ZRRunScreenParts {

// Moves the panels from wherever the caller placed them. alsoAnimate runs inside the animation
// block, so its changes move along with the panels; settled runs once they are in place. Either
// may be empty.
void slideInPanels(const Panels& p, double topHeight, double bottomHeight, ZRObserverGuard::Watch alive,
                   std::function<void()> alsoAnimate, std::function<void()> settled) {
    const phone::Rect screen = phone::Screen::main().bounds();
    const double w = screen.width(), h = screen.height();
    phone::animateWithDuration(
        kShowPanelsSeconds,
        [p, w, h, topHeight, bottomHeight, alsoAnimate] {
            p.top->setFrame({0, 0, w, topHeight});
            p.middle->setAlpha(1);
            if (alsoAnimate) alsoAnimate();
            p.bottom->setFrame({0, h - bottomHeight, w, bottomHeight});
            // The background slides up at full height and is cut to its final size afterwards.
            // With h = 667 and a bottom panel of 200, its lower edge is at 467 in both frames, so
            // the switch does not shift it.
            p.background->setFrame({0, -bottomHeight, w, h});
        },
        [background = p.background, alive, w, h, bottomHeight, settled](bool) {
            if (!alive) return;
            background->setFrame({0, 0, w, h - bottomHeight});
            if (settled) settled();
        });
}

std::shared_ptr<ZRExpandButton> addSettingButton(phone::View& top, std::function<void(phone::Button&)> tap) {
    // Placed from the width of `top`, which must have its final size by now; the right margin is
    // 20.
    auto button = std::make_shared<ZRExpandButton>(phone::Rect{top.bounds().width() - 40, 15, 20, 20});
    button->setExpandMargin(10);
    button->setImage(phone::imageNamed("running_setting"));
    button->setAccessibilityLabel("设置");
    // A plain pointer, because a shared one inside the button's own action would keep the button
    // alive for good.
    ZRExpandButton* raw = button.get();
    button->addAction(phone::ControlEventTouchUpInside, [raw, tap](phone::Control&) { tap(*raw); });
    top.addSubview(button);
    return button;
}

std::shared_ptr<phone::View> showTip(phone::View& host, const std::string& text, double y, int tag) {
    const double sw = phone::Screen::main().bounds().width();
    const phone::Font font = phone::Font::systemFont(15);
    // Leaves 14 on each side of the text. On a screen 375 wide, a text of 92 gives tw = 120 and x
    // = 375 - 120 - 10 = 245.
    const double tw = StringHelper::textSizeWithFont(text, font).width + 28;
    auto tip = std::make_shared<phone::View>(phone::Rect{sw - tw - 10, y, tw, 42});
    tip->setTag(tag);
    tip->setBackgroundColor(phone::Color::clear());
    // The arrow takes the top 7 points and the label the 35 below, which add up to the tip's 42.
    auto arrow = std::make_shared<phone::ImageView>(phone::Rect{tw - 24, 0, 11, 7});
    arrow->setImage(phone::imageNamed("arrow_top"));
    tip->addSubview(arrow);
    auto label = std::make_shared<phone::Label>(phone::Rect{0, 7, tw, 35});
    label->setText(text);
    label->setFont(font);
    label->setTextColor(ColorHelper::colorWithHexString("515a5f"));
    label->setTextAlignment(phone::TextAlignment::Center);
    label->setBackgroundColor(phone::Color(1, 1, 1, 0.8));
    label->layer()->setCornerRadius(4);
    label->setClipsToBounds(true);
    tip->addSubview(label);
    tip->setAlpha(0);
    tip->setTransform(phone::AffineTransform::scale(0.7, 0.7));
    host.addSubview(tip);
    phone::animateWithDuration(kTipSeconds, kTipSeconds, 0, [tip] {
        tip->setAlpha(1);
        tip->setTransform(phone::AffineTransform::identity());
    });
    return tip;
}

void hideTip(std::shared_ptr<phone::View>& tip, ZRObserverGuard::Watch alive) {
    // A copy, so both blocks have the view even if the caller clears or replaces its tip
    // meanwhile.
    auto shown = tip;
    if (!shown) return;
    phone::animateWithDuration(
        kTipSeconds,
        [shown] {
            shown->setAlpha(0.7);
            shown->setTransform(phone::AffineTransform::scale(0.7, 0.7));
        },
        [&tip, alive, shown](bool) {
            shown->setHidden(true);
            shown->removeFromSuperview();
            // `tip` refers to the caller's own variable, so it is read only while the screen
            // lives. The comparison spares a newer tip put there during the animation.
            if (alive && tip == shown) tip.reset();
        });
}

// The lock state picks between two forms of each change, so callers need not know which one the
// panel is showing.
void showPaused(ZRRunningButtomView& bottom, bool paused) {
    const bool locked = bottom.isLockSereen();
    if (paused) {
        if (locked)
            bottom.pauseWhenIsLockScreen();
        else
            bottom.puase();
    } else {
        if (locked)
            bottom.startWhenIsLockScreen();
        else
            bottom.start();
    }
}

// Returns true for a pause made by hand and false for an automatic one.
bool announcePause(bool automatic) {
    auto& voice = ZRRunAVAudioPlayer::sharedAudioPlayer();
    if (automatic)
        voice.playAutoPause();
    else
        voice.playPause();
    return !automatic;
}

// Speaks each multiple of `frequency` once, shortly after it is passed. With 1000, a reading of
// 3050 says 3 km and records it, and 3060 stays silent. Exactly 1000 is silent too; 1001 speaks.
void announceDistance(int metres, int frequency, double totalTime, std::vector<float>& said) {
    // Integer division drops the part beyond the last mark. `frequency` must not be 0, as this
    // comes before any test.
    const float km = float(metres / frequency * frequency) / 1000;
    if (metres <= frequency) return;
    // Exact comparison works, because the same mark gives the same float each time.
    if (!said.empty() && said.back() == km) return;
    // A mark first noticed more than 100 m late is skipped, so 3150 says nothing.
    if (metres % frequency > 100) return;
    ZRRunAVAudioPlayer::sharedAudioPlayer().playDistance(km, totalTime);
    said.push_back(km);
}

void lockAfterStart(ZRObserverGuard::Watch alive, std::function<void()> lock) {
    // The setting is read now; changing it during the delay has no effect on this start.
    if (!ZRRunConfigService::sharedService().lock()) return;
    phone::RunLoop::main().postAfter(kLockDelay, alive.wrap(std::move(lock)));
}

void confirmStop(const std::string& question, ZRObserverGuard::Watch alive, std::function<void()> stop) {
    // Returns once the alert is up. The answer comes later, so `stop` is wrapped in the watch in
    // case the screen has gone.
    auto alert = std::make_shared<ZRAlertView>(question, "确定", std::string("继续跑步"), alive.wrap(std::move(stop)));
    alert->present();
}

void openResult(phone::ViewController& screen, const std::shared_ptr<ZRRunningResult>& result) {
    ZRRunAVAudioPlayer::sharedAudioPlayer().playOver();
    auto card = ZRCardService::sharedService().getRunCard();
    // There may be no card, and the result is then shown without one. Otherwise the card is
    // completed before the next screen gets it; calories lose their fraction, 215.7 becoming 215.
    if (card) {
        card->resultId = result->resultId;
        card->calories = static_cast<int64_t>(result->kcal);
        card->date = DateHelper::dayFormatString(phone::Date::now());
        card->timeIntervalSince1970 = phone::Date::now().timeIntervalSince1970();
        card->runResult = result;
    }
    auto next = std::make_shared<ZRRunningResultViewController2>();
    next->setFromRunning(true);
    next->setResult(result);
    next->setCalendarCard(card);
    if (auto* nav = screen.navigationController()) nav->pushViewController(next, false);
    // Outside the test above, so the run is handed to the service even when no navigation
    // controller could show it.
    ZRRunService::sharedService().addRunningResult(result);
}

// The other way out of a run: it takes no result and adds none to the run service, and just says
// so, shows `message` and closes the screen.
void endTooShort(phone::ViewController& screen, const std::string& message, std::function<void()> dismissed) {
    ZRRunAVAudioPlayer::sharedAudioPlayer().playOverPity();
    ZRAnalysisService::sharedService().recordEvent(ZRAnalysisEvent::RunningDistanceLessthan100);
    ZRHUD::showWithStatus(message);
    // An empty function becomes one that does nothing, so the dismissal gets something it can
    // call.
    if (!dismissed) dismissed = [] {};
    if (auto* nav = screen.navigationController())
        nav->dismissViewControllerAnimated(true, dismissed);
    else
        screen.dismissViewControllerAnimated(true, dismissed);
}

}  // namespace ZRRunScreenParts
