// Gallery states of the beautify screen (its four panels, a filter at two strengths, smoothing
// and whitening, stickers, a frame), each filter and the smoothing levels before and after on
// one page, and the share screen. The photo is drawn here: a face with skin texture and noise
// against a sky, so that smoothing, whitening and every filter show.
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/Foundation/ZRNavigationController.h"
#include "app/Records/ZRCardResult.h"
#include "app/Shell/ZRGallery.h"
#include "app/photo/ZRBeautifyImageViewController.h"
#include "app/photo/ZRFilterService.h"
#include "app/photo/ZRPicBeautifyService.h"
#include "app/photo/ZRShareViewController.h"
#include "app/photo/ZRSkinDetailViewController.h"
#include "app/photo/ZRSkinListViewController.h"
#include "phone/foundation/AppFolders.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "phone/foundation/RunLoop.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/Label.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/Window.h"

namespace {

// Draws the photo on the first call and returns the same image afterwards, so that all states work
// on identical pixels. The areas are painted in order, each over the one before: sky, ground,
// face, eyes and mouth, clothes.
phone::ImagePtr beautifyGalleryPortrait() {
    static phone::ImagePtr photo;
    if (photo) return photo;
    const int n = 750;
    std::vector<uint8_t> px(size_t(n) * n * 4);
    // The fixed seed repeats the noise from run to run. Another standard library may still give
    // other pixels, as it is free in how normal_distribution uses the generator.
    std::mt19937 rng(5);
    std::normal_distribution<float> noise(0.f, 7.f);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Positions are fractions of the side, from 0 to just under 1, with y growing
            // downwards.
            const float fx = float(x) / n, fy = float(y) / n;
            // The sky fades from (200, 220, 230) at the top towards (110, 160, 210) at the bottom.
            float r = 110 + 90 * (1 - fy), g = 160 + 60 * (1 - fy), b = 230 - 20 * fy;
            if (fy > 0.78f) r = 70, g = 130, b = 80;
            // Stretching x by 1.15 makes the face narrower than it is tall: the limit of 0.27 is
            // reached about 176 pixels to the side but 202 pixels up or down.
            const float face = std::hypot((fx - 0.5f) * 1.15f, fy - 0.45f);
            if (face < 0.27f) {
                // Skin darkens slightly outwards: red goes from 226 in the middle to about 215 at
                // the edge, which gives smoothing a soft gradient to preserve.
                r = 226 - 40 * face;
                g = 176 - 40 * face;
                b = 150 - 40 * face;
                // Two dark discs of about 19 pixels radius, at equal distances from the middle:
                // hard edges that smoothing should not wash out.
                if (std::hypot(fx - 0.41f, fy - 0.4f) < 0.025f || std::hypot(fx - 0.59f, fy - 0.4f) < 0.025f) r = g = b = 40;
                if (std::fabs(fy - 0.56f) < 0.012f && std::fabs(fx - 0.5f) < 0.08f) r = 190, g = 80, b = 90;
            }
            // The last condition slopes the shoulders: the upper edge lies at 0.72 in the middle
            // and at 0.738 on the outside, 13.5 pixels lower. The face ends at 0.72 too, so the
            // two just meet.
            if (fy > 0.72f && std::fabs(fx - 0.5f) < 0.3f && fy > 0.72f + 0.3f * std::fabs(fx - 0.5f) * 0.2f) r = 60, g = 70, b = 130;
            // A fine pattern of at most 6 levels up or down, repeating about every 8 pixels across
            // and 7 down. It is the same for the three channels, so it changes brightness, whereas
            // the noise is drawn per channel and changes colour as well.
            const float texture = 6 * std::sin(x * 0.8f) * std::sin(y * 0.95f);
            uint8_t* p = &px[(size_t(y) * n + x) * 4];
            // The clamp is needed before the cast: blue starts at up to 230, so texture and noise
            // can carry it past 255, and converting an out-of-range float to uint8_t is undefined.
            p[0] = uint8_t(std::clamp(r + texture + noise(rng), 0.f, 255.f));
            p[1] = uint8_t(std::clamp(g + texture + noise(rng), 0.f, 255.f));
            p[2] = uint8_t(std::clamp(b + texture + noise(rng), 0.f, 255.f));
            p[3] = 255;
        }
    photo = phone::Image::fromRGBA(n, n, px.data());
    return photo;
}

// Builds the screen with a card result of 30 分钟, and with `run` also the figures of a run, which
// the sticker states use to show both kinds. All of it is set before the screen goes into the
// window, so that it is there when the view loads.
std::shared_ptr<ZRBeautifyImageViewController> beautifyGalleryScreen(phone::Window& w, bool run = false) {
    auto screen = std::make_shared<ZRBeautifyImageViewController>();
    screen->tailoredImage = beautifyGalleryPortrait();
    auto card = std::make_shared<ZRCalendarCard>();
    card->cardId = "99";
    card->name = "太极";
    card->cardResult = std::make_shared<ZRCardResult>();
    card->cardResult->value = 30;
    card->cardResult->unit = "分钟";
    screen->calendarCard = card;
    if (run) {
        // The figures agree with each other: 5.20 at a pace of 6'00" makes 31.2 minutes, that is
        // 00:31:12.
        ZRShareRunningData data;
        data.distance = "5.20";
        data.totalTimeCost = "00:31:12";
        data.speed = "6'00\"";
        data.calorie = "312";
        data.mapAdressComponent = "浙江省杭州市西湖区";
        screen->shareRunningData = data;
    }
    auto nav = std::make_shared<ZRNavigationController>(screen);
    nav->setNavigationBarHidden(true);
    w.setRootViewController(nav);
    w.layoutIfNeeded();
    return screen;
}

// Runs the main loop until no beautify request is pending, with a limit so that a request that
// never ends cannot hang the page. The loop is then moved on a little, to let what the finished
// requests set off settle.
void beautifyGalleryWait(ZRBeautifyImageViewController& s) {
    phone::RunLoop::main().runUntil([&] { return s.pendingBeautifyRequests() == 0; }, 60);
    phone::RunLoop::main().advance(2);
}

// Goes through the click handler with the tab's own button, as a tap would. The states below use 1
// for filters, 2 for stickers and 3 for frames; the screen opens on smoothing.
void beautifyGalleryTab(ZRBeautifyImageViewController& s, int index) {
    s.beautifyOperationView()->functionBtnClick(*s.beautifyOperationView()->functionButton(index));
}

// One page of before/after pairs: the photo's face on the left, the result on the right.
void beautifyGalleryComparison(phone::Window& w, const std::string& title,
                               const std::vector<std::pair<std::string, phone::ImagePtr>>& rows) {
    auto root = std::make_shared<phone::View>(w.bounds());
    root->setBackgroundColor(phone::Color(0.08, 0.08, 0.09, 1));
    auto heading = std::make_shared<phone::Label>(phone::Rect(0, 24, 375, 24));
    heading->setText(title);
    heading->setTextAlignment(phone::TextAlignment::Center);
    heading->setTextColor(phone::Color(1, 1, 1, 0.9));
    root->addSubview(heading);
    const phone::Rect face(180, 120, 390, 390);  // pixels of the 750 photo
    auto before = beautifyGalleryPortrait()->cropped(face);
    double y = 60;
    // Shares the height below the heading among the rows, up to 150 a side. Three rows would allow
    // 177 and get 150; four get 597 / 4 - 22 = 127.25. Without rows the floating-point division
    // gives infinity, the limit applies, and the page shows its heading alone.
    const double side = std::min(150.0, (667 - 70) / double(rows.size()) - 22);
    for (const auto& [name, after] : rows) {
        auto label = std::make_shared<phone::Label>(phone::Rect(0, y, 375, 18));
        label->setText(name);
        label->setTextAlignment(phone::TextAlignment::Center);
        label->setTextColor(phone::Color(1, 0.73, 0.26, 1));
        root->addSubview(label);
        // The pair is centred on 187.5: the left picture ends 4 before it and the right one starts
        // 4 after it, at 191.5.
        auto l = std::make_shared<phone::ImageView>(phone::Rect(187.5 - side - 4, y + 20, side, side));
        l->setImage(before);
        auto r = std::make_shared<phone::ImageView>(phone::Rect(191.5, y + 20, side, side));
        // A result that could not be made leaves the right side blank, and the row keeps its name
        // and its left picture.
        r->setImage(after ? after->cropped(face) : nullptr);
        root->addSubview(l);
        root->addSubview(r);
        // 20 for the name above the pictures and 4 below them. With four rows the step is 151.25
        // and the last row ends at 665, inside the page's 667.
        y += side + 24;
    }
    auto vc = std::make_shared<phone::ViewController>();
    vc->view()->addSubview(root);
    w.setRootViewController(vc);
    w.layoutIfNeeded();
}

}  // namespace

// A user who reached 杭州 on the game map, with the default skin in use.
void beautifyGallerySkinUser() {
    // The order matters: the user comes first, because the folder belongs to the current user,
    // then the city file, and last the style service, which is reset and loaded again so that
    // nothing from an earlier user remains. Without a folder the file is skipped.
    auto user = std::make_shared<ZRUser>();
    user->accountId = "gallery01";
    user->token = "gallery";
    ZRDataService::sharedService().setUser(user);
    if (auto folder = ZRDataService::sharedService().currentUserPath())
        phone::AppFolders::writeFileAtomically(phone::AppFolders::join(*folder, "game_map_city_info"),
                                               R"([{"cityId": 12, "cityName": "杭州"}])");
    ZRCalendarStyleService::sharedService().reset();
    ZRCalendarStyleService::sharedService().loadCacheStyle();
}

void beautifyGalleryPush(phone::Window& w, std::shared_ptr<phone::ViewController> screen) {
    auto nav = std::make_shared<ZRNavigationController>(std::make_shared<phone::ViewController>());
    nav->setNavigationBarHidden(true);
    w.setRootViewController(nav);
    nav->pushViewController(screen, false);
    w.layoutIfNeeded();
}

void registerBeautifyGalleryStates(ZRGallery& g) {
    g.add("skins", "list_default_in_use", [](phone::Window& w) {
        beautifyGallerySkinUser();
        beautifyGalleryPush(w, std::make_shared<ZRSkinListViewController>());
    });
    g.add("skins", "list_nothing_reached", [](phone::Window& w) {
        beautifyGallerySkinUser();
        // Takes away the file that beautifyGallerySkinUser() has just written, before the list
        // controller is made, leaving a user with no city reached.
        phone::AppFolders::removeItem(phone::AppFolders::join(*ZRDataService::sharedService().currentUserPath(), "game_map_city_info"));
        beautifyGalleryPush(w, std::make_shared<ZRSkinListViewController>());
    });
    // Down the list to the city reached, among the cities still locked around it.
    g.add("skins", "list_reached_city", [](phone::Window& w) {
        beautifyGallerySkinUser();
        auto list = std::make_shared<ZRSkinListViewController>();
        // Pushed and laid out before its data is read and scrolled, so that the table has rows to
        // scroll to. If no style has the city's id, the list stays at its top.
        beautifyGalleryPush(w, list);
        const auto& styles = list->dataArr();
        for (size_t i = 0; i < styles.size(); ++i)
            if (styles[i].cityId == "12")
                list->tableview()->scrollToRowAtIndexPath(phone::IndexPath(0, int(i)), phone::TableViewScrollPosition::Middle, false);
        // Lays out once more, so that the cells at the new scroll position are in place.
        w.layoutIfNeeded();
    });
    g.add("skins", "detail_hangzhou", [](phone::Window& w) {
        beautifyGallerySkinUser();
        auto detail = std::make_shared<ZRSkinDetailViewController>();
        // The lookup is dereferenced at once, so the style service must already know the city;
        // beautifyGallerySkinUser() has loaded the styles just before. The style is set before the
        // push, for the view to load with it.
        detail->style = *ZRCalendarStyleService::sharedService().styleWithCityId("12");
        beautifyGalleryPush(w, detail);
    });
    g.add("skins", "detail_in_use", [](phone::Window& w) {
        beautifyGallerySkinUser();
        auto detail = std::make_shared<ZRSkinDetailViewController>();
        detail->style = *ZRCalendarStyleService::sharedService().styleWithCityId("0");
        beautifyGalleryPush(w, detail);
        // Comes after the push, once the carousel has been laid out; item 1 is the second picture.
        detail->carouselView()->scrollToItemAtIndex(1, false);
    });
    g.add("beautify", "start_smoothing_panel", [](phone::Window& w) { beautifyGalleryScreen(w); });
    g.add("beautify", "smoothing_4_whitening_5", [](phone::Window& w) {
        auto s = beautifyGalleryScreen(w);
        auto* panel = s->beautifyOperationView()->grindingOperationView();
        panel->slider()->setValue(1);
        // The handler is called by hand after the value is set, so that the panel acts on it as
        // after a drag.
        panel->sliderDidChange(*panel->slider());
        panel->btnClick(*panel->button(4));
        // Smoothing and whitening finish through the run loop, so without this wait the page could
        // show the photo still untouched.
        beautifyGalleryWait(*s);
    });
    g.add("beautify", "filter_panel_warm", [](phone::Window& w) {
        auto s = beautifyGalleryScreen(w);
        beautifyGalleryTab(*s, 1);
        auto* panel = s->beautifyOperationView()->filterOperationView();
        panel->didSelectItemAtIndexPath(*panel->collectionView(), phone::IndexPath(1, 0));
    });
    g.add("beautify", "filter_mono_strength_1_5", [](phone::Window& w) {
        auto s = beautifyGalleryScreen(w);
        beautifyGalleryTab(*s, 1);
        auto* panel = s->beautifyOperationView()->filterOperationView();
        // The filter is chosen before the strength is moved, so that 1.5 applies to this filter.
        panel->didSelectItemAtIndexPath(*panel->collectionView(), phone::IndexPath(4, 0));
        panel->slider()->setValue(1.5);
        panel->sliderDidChange(*panel->slider());
    });
    g.add("beautify", "sticker_panel_run", [](phone::Window& w) {
        auto s = beautifyGalleryScreen(w, true);
        beautifyGalleryTab(*s, 2);
    });
    g.add("beautify", "sticker_panel_card", [](phone::Window& w) {
        auto s = beautifyGalleryScreen(w);
        beautifyGalleryTab(*s, 2);
    });
    g.add("beautify", "two_stickers_frame", [](phone::Window& w) {
        auto s = beautifyGalleryScreen(w, true);
        // The frame is chosen on its own tab first, then the stickers on theirs: each panel is
        // opened before an item in it is selected.
        beautifyGalleryTab(*s, 3);
        auto* frames = s->beautifyOperationView()->photoOperationView();
        frames->didSelectItemAtIndexPath(*frames->collectionView(), phone::IndexPath(2, 0));
        beautifyGalleryTab(*s, 2);
        auto* stickers = s->beautifyOperationView()->stickerOperationView();
        stickers->didSelectItemAtIndexPath(*stickers->collectionView(), phone::IndexPath(0, 0));
        stickers->didSelectItemAtIndexPath(*stickers->collectionView(), phone::IndexPath(1, 0));
        auto items = s->stickerView()->allStickerItems();
        // Guards the fixed indexes below: with any other number of stickers they stay where the
        // screen put them.
        if (items.size() == 2) {
            // The moves are relative to where each sticker was placed: the first goes up and to
            // the left, the second down and to the right, so that they do not cover each other.
            items[0]->setCenter(phone::Point(items[0]->center().x - 60, items[0]->center().y - 90));
            items[0]->setTransform(phone::AffineTransform::rotation(-0.3));
            items[1]->setCenter(phone::Point(items[1]->center().x + 70, items[1]->center().y + 100));
        }
    });
    g.add("beautify", "frame_panel", [](phone::Window& w) {
        auto s = beautifyGalleryScreen(w);
        beautifyGalleryTab(*s, 3);
    });
    g.add("beautify_filters", "before_after", [](phone::Window& w) {
        ZRFilterService service;
        std::vector<std::pair<std::string, phone::ImagePtr>> rows;
        // A list that cannot be read counts as empty, and the page then shows its heading without
        // rows.
        for (const auto& entry : service.getFilterList().value_or(phone::Json::array())) {
            const std::string table = entry.value("filter_lookup_table", std::string());
            // Entries without a lookup table have nothing to apply and take up no place; the first
            // four that have one fill this page.
            if (table.empty() || rows.size() == 4) continue;
            rows.emplace_back(entry.value("filter_name", table), service.createNewImage(beautifyGalleryPortrait(), table, 1.0));
        }
        beautifyGalleryComparison(w, "滤镜 前 / 后", rows);
    });
    g.add("beautify_filters", "before_after_more", [](phone::Window& w) {
        ZRFilterService service;
        std::vector<std::pair<std::string, phone::ImagePtr>> rows;
        int skipped = 0;
        for (const auto& entry : service.getFilterList().value_or(phone::Json::array())) {
            const std::string table = entry.value("filter_lookup_table", std::string());
            // Continues where the page above stops. The counter is reached only for entries with a
            // table, so with six of them the first page shows 1 to 4 and this one 5 and 6.
            if (table.empty() || skipped++ < 4) continue;
            rows.emplace_back(entry.value("filter_name", table), service.createNewImage(beautifyGalleryPortrait(), table, 1.0));
        }
        beautifyGalleryComparison(w, "滤镜 前 / 后", rows);
    });
    g.add("beautify_skin", "before_after", [](phone::Window& w) {
        ZRPicBeautifyService service(beautifyGalleryPortrait());
        std::vector<std::pair<std::string, phone::ImagePtr>> rows;
        // The lower the second argument, the stronger the smoothing: level 1 passes 0.4 and level
        // 4 passes 0.1.
        rows.emplace_back("磨皮 1", service.moPiWithDeviation(30, 0.4));
        rows.emplace_back("磨皮 4", service.moPiWithDeviation(30, 0.1));
        // Must follow the level 4 call on the same service, since this row shows whitening on top
        // of that smoothing. The next row takes a fresh service, to whiten the photo alone.
        rows.emplace_back("磨皮 4 + 美白", service.whiteWithBeta(5));
        rows.emplace_back("美白", ZRPicBeautifyService(beautifyGalleryPortrait()).whiteWithBeta(5));
        beautifyGalleryComparison(w, "磨皮 / 美白 前 / 后", rows);
        // The service's progress HUD belongs to the beautify screen, not to this page.
        phone::RunLoop::main().runPending();
        // Pending work has run by now; dismissed any earlier, a HUD still waiting in the loop
        // would come up afterwards.
        phone::ProgressHUD::dismiss();
    });
    g.add("share", "saved_picture", [](phone::Window& w) {
        auto share = std::make_shared<ZRShareViewController>();
        // At scale 2 the 750 pixels are 375 points wide, the page width used above.
        share->image = beautifyGalleryPortrait()->withScale(2);
        auto nav = std::make_shared<ZRNavigationController>(share);
        nav->setNavigationBarHidden(true);
        w.setRootViewController(nav);
        w.layoutIfNeeded();
    });
}
