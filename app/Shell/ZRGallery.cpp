/*
 * Draws every registered screen state into a PNG and writes an HTML index that shows each picture
 * with its errors. A state is only a stored build function until renderAll reaches it; render then
 * resets the process-wide services, builds the screen in a new window, lets the run loop settle
 * and takes the picture. Logged errors, exceptions and clipped labels all end in the same error
 * list of the state's outcome. A fixed clock and a seeded random source make pictures repeatable.
 * Because the shared services are reset for each state, states have to be drawn one after another
 * and cannot rely on what an earlier one left.
 */
#include "app/Shell/ZRGallery.h"

#include "app/Shell/ZRAppDelegate.h"
#include "app/Shell/ZRShellWiring.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <filesystem>
#include <fstream>
#include <random>

#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRPopupQueue.h"
#include "app/Services/ZRValueMatchDescriptionService.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/Reachability.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/TimeZone.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/media/ImagePickerController.h"
#include "phone/media/CaptureSession.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/services/AnalyticsClient.h"
#include "phone/services/Pasteboard.h"
#include "phone/services/PushClient.h"
#include "phone/services/ShareKit.h"
#include "phone/services/UserNotificationCenter.h"
#include "phone/ui/ImageNamedAtScale.h"
#include "phone/ui/AnimationDriver.h"
#include "phone/ui/Application.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Label.h"
#include "phone/ui/Screen.h"
#include "phone/ui/StatusBar.h"
#include "phone/ui/UiState.h"
#include "phone/ui/ViewController.h"
#include "phone/ui/Window.h"

namespace {

// Covers text and double-quoted attributes, the two places where writeIndex puts names and
// messages.
std::string htmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

void writeIndex(const std::string& folder, const std::vector<ZRGallery::Outcome>& outcomes) {
    std::ofstream html(phone::AppFolders::join(folder, "index.html"), std::ios::binary | std::ios::trunc);
    // The size in points and the scale are fixed text here, so a change of kScale or of the screen
    // has to be made in this line too.
    html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Zestrel gallery</title>\n"
            "<style>body{font-family:sans-serif;background:#eee;margin:16px}"
            "figure{display:inline-block;vertical-align:top;margin:8px;width:200px}"
            "img{width:188px;border:1px solid #999;background:#fff}"
            "figcaption{font-size:12px}.bad{color:#c00}</style></head><body>\n"
         << "<h1>Zestrel gallery</h1><p>" << outcomes.size() << " pictures, 375 &times; 667 points @2x</p>\n";
    for (const auto& o : outcomes) {
        html << "<figure>";
        // An outcome without a file still gets its caption and errors, so a failed state stays
        // visible in the index. The link is built from the name alone and relies on renderAll
        // saving the picture as name plus ".png" in the same folder.
        if (!o.file.empty()) html << "<a href=\"" << htmlEscaped(o.name) << ".png\"><img src=\"" << htmlEscaped(o.name) << ".png\"></a>";
        html << "<figcaption>" << htmlEscaped(o.name);
        if (o.blank) html << "<div class=\"bad\">blank picture</div>";
        for (const auto& e : o.errors) html << "<div class=\"bad\">" << htmlEscaped(e) << "</div>";
        html << "</figcaption></figure>\n";
    }
    html << "</body></html>\n";
}

// Labels that the screens' own design sizes too small for their text in this system's fonts:
// the start of the text and where it is. Keep this short; anything else that does not fit is a
// defect to fix.
struct KnownClip {
    const char* textStart;
    const char* where;
};
const KnownClip kKnownClips[] = {
    {"时间", "run screens' unit label: SW x 14 with the 16-point number font"},
    {"请选择单位", "custom card panel's prompt: 15 high in the default 17-point font"},
    {"皮肤", "timeline counters: 10 high in bold 11"},
    {"累计跑步", "timeline counters: 10 high in bold 11"},
    {"版本升级 ", "new version popup's title: 100 x 20 in system 18, a version name past 2 characters"},
    {"连续打卡", "ranking footer's text: 200 x 15 with its \"15\" in system 16"},
    {"打了一张体重卡，", "energy popup's headline: 16 high in bold 15, the full-width comma's tail 0.6 below"},
};

bool isKnownClip(const std::string& text) {
    // A search that may only start at position 0 is a "starts with" test: "连续打卡15天" matches the
    // entry "连续打卡". Only the text is compared, so a label on any other screen that begins the same
    // way is excused too, and an empty entry would excuse every label.
    for (const auto& k : kKnownClips)
        if (text.rfind(k.textStart, 0) == 0) return true;
    return false;
}

// Why the label cannot show its whole text, or "" when it can. Half a point is no visible cut.
std::string clipOf(const phone::Label& label) {
    constexpr double kSlack = 0.5;
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const phone::Rect b = label.bounds();
    phone::AttributedString text = label.displayedText();
    const int maxLines = label.numberOfLines();
    char why[160];
    if (label.adjustsFontSizeToFitWidth() && maxLines == 1) {
        const double w = text.size().width;
        // The text is cut only if it would have to shrink past the allowed scale. With a label 50
        // wide, text 120 wide and a smallest scale of 0.5, 50 / 120 is about 0.42, so it is
        // reported as needing 60.0 points. A smallest scale of 0 is not reported.
        if (w > b.width() + kSlack && label.minimumScaleFactor() > 0 && b.width() / w < label.minimumScaleFactor()) {
            std::snprintf(why, sizeof why, "%.1f points wide, %.1f even at the smallest scale", b.width(),
                          w * label.minimumScaleFactor());
            return why;
        }
        return "";  // drawn smaller until it fits
    }
    // Counted with no line limit (the 0), so that the result can exceed what the label allows; a
    // label whose own limit is 0 passes the next test whatever the count.
    const int needed = text.lineCount(phone::Size(b.width() + kSlack, kInfinity), 0);
    if (maxLines > 0 && needed > maxLines) {
        std::snprintf(why, sizeof why, "needs %d lines in %.1f points, has %d", needed, b.width(), maxLines);
        return why;
    }
    const phone::Size size = text.boundingSize(phone::Size(b.width() + kSlack, kInfinity), maxLines);
    if (size.height <= b.height() + kSlack) return "";
    // Asks how many lines the height holds. Three lines of 17 points need 51; a label 30 high
    // holds one of them, and the message reads "1 of 3 lines fit in 30.0 points (51.0 needed)".
    const int shown = text.lineCount(phone::Size(b.width() + kSlack, b.height() + kSlack), maxLines);
    if (needed > 1 && shown < needed) {
        // The count is raised to at least 1, for a label too low for even its first line.
        std::snprintf(why, sizeof why, "%d of %d lines fit in %.1f points (%.1f needed)", std::max(shown, 1), needed,
                      b.height(), size.height);
        return why;
    }
    // One line taller than its label is drawn centred on it and cut at both edges: what the
    // glyphs cover, descenders (g, p, y) included, must stay inside.
    const phone::Size first = text.boundingSize(phone::Size(b.width() + kSlack, kInfinity), 1);
    const phone::Rect ink = text.inkBounds(phone::Size(b.width() + kSlack, kInfinity), 1);
    // Negative when the line is taller than the label. For a label 10 high and a line of 14, top
    // is -2; ink from 3 to 12.8 then stays 1 point inside at the top and passes the bottom by 0.8,
    // which is more than the slack and is reported as cut below.
    const double top = b.height() / 2 - first.height / 2;
    const double above = -(top + ink.minY()), below = top + ink.maxY() - b.height();
    // Text without ink, such as spaces, has nothing that could be cut.
    if (!ink.isEmpty() && std::max(above, below) > kSlack) {
        // Serves the message only: with mixed fonts it names the largest.
        double em = 0;
        for (const auto& run : text.runs())
            if (run.attributes.font) em = std::max(em, run.attributes.font->pointSize());
        std::snprintf(why, sizeof why, "%.1f points high for the %.1f-point line of a %.0f-point font: glyphs cut "
                      "%.1f points %s", b.height(), first.height, em, std::max(above, below),
                      below >= above ? "below" : "above");
        return why;
    }
    return "";
}

void collectClips(const phone::View& view, std::vector<std::string>& out) {
    // Leaves out the whole subtree, since the children of a hidden or nearly transparent view do
    // not show either.
    if (view.isHidden() || view.alpha() < 0.01) return;
    if (const auto* label = dynamic_cast<const phone::Label*>(&view)) {
        const phone::Rect b = label->bounds();
        // A label with no text or no area shows nothing to cut, and the excused texts are dropped
        // before any measuring.
        if (!label->text().empty() && b.width() > 0 && b.height() > 0 && !isKnownClip(label->text())) {
            std::string why = clipOf(*label);
            if (!why.empty()) out.push_back("clipped label \"" + label->text() + "\": " + why);
        }
    }
    for (const auto& sub : view.subviews()) collectClips(*sub, out);
}

}  // namespace

std::vector<std::string> ZRGallery::clippedLabels(const phone::View& root) {
    std::vector<std::string> out;
    collectClips(root, out);
    return out;
}

ZRGallery& ZRGallery::shared() {
    static ZRGallery gallery;
    return gallery;
}

// Nothing is built here. The function is kept and called by render, and states are drawn in the
// order they were added, which is also their order in the index.
void ZRGallery::add(std::string screen, std::string state, std::function<void(phone::Window&)> build,
                    double settleSeconds) {
    states_.push_back({std::move(screen), std::move(state), std::move(build), settleSeconds});
}

void ZRGallery::registerAll() {
    // Keeps a second renderAll from adding every state again, which would draw each one twice
    // under the same file name.
    if (registered_) return;
    registered_ = true;
    registerShellGalleryStates(*this);
    registerCardGalleryStates(*this);
    registerStatsGalleryStates(*this);
    registerRunningGalleryStates(*this);
    registerAccountGalleryStates(*this);
    registerCalendarGalleryStates(*this);
    registerSocialGalleryStates(*this);
    registerRunResultGalleryStates(*this);
    registerRunAchievementGalleryStates(*this);
    registerPhotoGalleryStates(*this);
    registerBeautifyGalleryStates(*this);
    registerGameGalleryStates(*this);
}

bool ZRGallery::isBlank(const phone::Image& image) {
    const std::vector<uint8_t> px = image.rgbaPixels();
    // The system's status bar is drawn over every screen: a screen is blank when all below it is
    // one colour.
    const size_t width = static_cast<size_t>(image.pixelWidth());
    // Points become pixel rows, rounded to the nearest: a bar of 20 points at scale 2 gives 40
    // rows. Each pixel is 4 bytes, so at 750 pixels wide the comparison would start at byte
    // 120000.
    const size_t barRows = static_cast<size_t>(phone::kStatusBarHeight * image.scale() + 0.5);
    // A picture no taller than the bar leaves start at the end of the data, the loop does not run
    // and the picture counts as blank.
    const size_t start = std::min(px.size(), barRows * width * 4);
    // Every later pixel is compared with the first one below the bar, alpha included, and the
    // first difference settles it.
    for (size_t i = start + 4; i + 3 < px.size(); i += 4) {
        if (px[i] != px[start] || px[i + 1] != px[start + 1] || px[i + 2] != px[start + 2] ||
            px[i + 3] != px[start + 3])
            return false;
    }
    return true;
}

// Deletes the given folder with all its contents and makes it anew, so it must be a scratch
// folder. The order matters: the services let go of the last state first, then the folder is
// replaced, and only then are preferences and wiring set up on the new one.
void ZRGallery::resetEnvironment(const std::string& folder) {
    // Absolute, as the host makes --data-dir: the engine puts a relative search path under its
    // own resource root, where the game map would find none of its state.
    const std::string dataFolder = std::filesystem::absolute(folder).lexically_normal().string();
    phone::RunLoop& loop = phone::RunLoop::main();
    loop.reset();
    // Time stands at kTime and moves only when the loop is advanced, so dates and animations come
    // out the same in each run.
    loop.useVirtualClock(kTime);
    phone::UiState::shared().reset();
    phone::resetImageNamedCache();
    ZRPopupQueue::sharedQueue().reset();
    // The HUD is one view shared by all states; one left on screen or half faded out would show up
    // in the next picture.
    ZRHUD::sharedView()->removeFromSuperview();
    ZRHUD::sharedView()->setAlpha(1);
    phone::TimeZone::setDefaultTimeZone(phone::TimeZone("Asia/Shanghai"));
    phone::Reachability::shared().setStatus(std::nullopt);
    // The user is dropped while the old files still exist, so that no user is set when the folder
    // is removed below.
    ZRDataService::sharedService().setUser(nullptr);
    std::error_code ec;
    // With an error code these calls do not throw, and a folder that does not exist yet is no
    // error.
    std::filesystem::remove_all(dataFolder, ec);
    std::filesystem::create_directories(dataFolder, ec);
    phone::AppFolders::setDataRoot(dataFolder);
    phone::UserDefaults::resetStandard(phone::AppFolders::join(dataFolder, "prefs"));
    // The outside services start over too: no registration, analytics, shares, pushes or copied
    // text (an analytics log left in an earlier data folder would fail to write).
    phone::AnalyticsClient::shared().reset();
    phone::ShareKit::shared().reset();
    phone::PushClient::shared().reset();
    phone::UserNotificationCenter::current().reset();
    phone::Pasteboard::general().reset();
    phone::PhotoLibrary::shared().reset();
    phone::ImagePickerController::reset();
    phone::CaptureDevice::reset();
    // Texts picked at random repeat from picture to picture and run to run.
    // The shell's routes and hooks, as at start-up.
    ZRShellWiring::install();
    // The engine lives inside the closure and goes on from pick to pick, but each reset starts it
    // again from seed 1, so a picture's texts do not depend on the states drawn before it. The
    // count must be at least 1, as it is the divisor.
    ZRValueMatchDescriptionService::setPickSource([engine = std::minstd_rand(1)](size_t count) mutable {
        return static_cast<size_t>(engine() % count);
    });
}

phone::ImagePtr ZRGallery::render(const State& state, const std::string& dataFolder, std::vector<std::string>& errors) {
    // Comes before the sinks are set, so errors logged during the reset are not charged to this
    // state.
    resetEnvironment(dataFolder);
    auto& logger = phone::Logger::shared();
    logger.removeAllSinks();
    // The terminal still shows what the console's level lets through; errors fail the picture.
    logger.addConsoleSink();
    // This sink refers to the caller's list, so it must be removed before that list goes away; the
    // removal near the end of the method sees to that, on the paths with a caught exception too.
    logger.addCallbackSink([&errors](phone::Logger::Level level, const std::string& message) {
        if (level >= phone::Logger::Level::Error) errors.push_back(message);
    });
    phone::ImagePtr picture;
    {
        // Window and root controller belong to this inner block, so this method's hold on them
        // ends before the last advance of the loop below.
        auto window = std::make_shared<phone::Window>(phone::Screen::main().bounds());
        auto root = std::make_shared<phone::ViewController>();
        root->view()->setBackgroundColor(phone::Color::white());
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        try {
            state.build(*window);
            // Work queued by the build runs first, because it may be what starts the image decodes
            // awaited next.
            phone::RunLoop::main().runPending();
            // Pictures decoded off the main thread (the skins list's skylines) are in the picture.
            phone::RunLoop::main().runUntil([] { return phone::imageDecodesInFlight() == 0; }, 30);
            phone::RunLoop::main().runPending();
            // Moves the virtual clock, so even a long settling time costs no real waiting. The
            // animations are then updated to that moment, before the picture is taken.
            if (state.settleSeconds > 0) phone::RunLoop::main().advance(state.settleSeconds);
            phone::AnimationDriver::shared().update();
            picture = phone::Window::renderScreen(kScale);
            // Goes through all visible windows and not just the one made here, so labels in popups
            // with a window of their own are checked too.
            for (phone::Window* w : phone::Application::shared().visibleWindowsBackToFront())
                for (auto& clip : clippedLabels(*w)) errors.push_back(std::move(clip));
        } catch (const Unreached& e) {
            // Kept apart from other exceptions so that the index tells a state that could not be
            // set up from a screen that failed. If either is thrown before the picture was taken,
            // the result stays null.
            errors.push_back(std::string("state not reached: ") + e.what());
        } catch (const std::exception& e) {
            errors.push_back(std::string("exception: ") + e.what());
        }
        ZRHUD::sharedView()->removeFromSuperview();
    }
    // A screen that ended its engine as it went (the game map) has it torn down at the engine's
    // next frame, before the next state starts one.
    phone::RunLoop::main().advance(0.1);
    logger.removeAllSinks();
    logger.addConsoleSink();
    return picture;
}

std::vector<ZRGallery::Outcome> ZRGallery::renderAll(const std::string& folder) {
    ZRAppDelegate::routeLogLines();
    registerAll();
    phone::AppFolders::createDirectories(folder);
    // Lies inside the output folder but apart from the pictures, so wiping it for each state
    // leaves the finished ones alone.
    const std::string data = phone::AppFolders::join(folder, ".data");
    std::vector<Outcome> outcomes;
    for (const State& s : states_) {
        Outcome o;
        // Names the file and the link in the index, so two states with the same name would
        // overwrite each other's picture.
        o.name = s.name();
        auto picture = render(s, data, o.errors);
        if (picture) {
            // A blank picture is still saved; it is only flagged in the index.
            o.blank = isBlank(*picture);
            o.file = phone::AppFolders::join(folder, o.name + ".png");
            try {
                picture->writeToFile(o.file);
            } catch (const std::exception& e) {
                o.errors.push_back(e.what());
                // Clearing the path keeps the index from showing a picture that was not written;
                // the error stays in its caption.
                o.file.clear();
            }
        }
        outcomes.push_back(std::move(o));
    }
    // Lets go of the last state's user and services before the data folder is deleted for good.
    // The process stays on the virtual clock afterwards, with its data root naming the removed
    // folder.
    resetEnvironment(data);
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    writeIndex(folder, outcomes);
    return outcomes;
}
