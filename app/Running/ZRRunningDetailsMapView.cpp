/*
 * Builds the whole screen in the constructor and leaves it shrunk and transparent, so nothing
 * shows until pop() animates it to full size. The map lies at the bottom, with the top bar and the
 * bottom panel added over it. Taps on the toggles all arrive in operateBtnClick, which tells the
 * buttons apart by tag, changes the large map and then calls the owner's matching block if one is
 * set. hideDetailMapView reports the zoom level, fades the view out and shrinks it again, which
 * leaves it ready for another pop(). A null result is allowed and gives empty figures and a
 * distance of 0.00.
 */
#include "app/Running/ZRRunningDetailsMapView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/DateHelper.h"
#include "app/Category/FontHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Category/ZRTextFormat.h"
#include "app/Foundation/ZRColorGradientView.h"
#include "app/Foundation/ZRExpandButton.h"
#include "app/Running/ZRRunResultParts.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Running/ZRRunningResultMaMapView.h"
#include "phone/ui/Animation.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Label.h"
#include "phone/ui/Layer.h"
#include "phone/ui/Screen.h"

namespace {

// White panel text with the panel's soft shadow.
std::shared_ptr<phone::Label> detailsMapLabel(const phone::Rect& frame, const std::string& text, const phone::Font& font,
                                              const phone::Color& colour, phone::TextAlignment alignment) {
    auto label = ZRRunResultParts::label(frame, text, font, colour);
    label->setTextAlignment(alignment);
    label->layer()->setShadowColor(phone::Color(0, 0, 0, 1));
    label->layer()->setShadowOpacity(0.1);
    label->layer()->setShadowOffset(phone::Size(1, 1));
    label->layer()->setShadowRadius(0);
    return label;
}

}  // namespace

ZRRunningDetailsMapView::ZRRunningDetailsMapView(const phone::Rect& frame, std::shared_ptr<ZRRunningResult> result)
    : ZRResponderView(frame), result_(std::move(result)) {
    commitInit();
}

// Runs once, from the constructor. The map takes this view's own frame while the bar and the panel
// are measured from the screen, so the parts line up only when the view covers the screen from its
// origin.
void ZRRunningDetailsMapView::commitInit() {
    const auto screen = phone::Screen::main().bounds().size;
    const double w = screen.width, h = screen.height;
    temMapView_ = std::make_shared<ZRRunningResultMaMapView>(frame());
    temMapView_->scrollEnabled = true;
    temMapView_->rotateCameraEnabled = false;
    temMapView_->rotateEnabled = false;
    temMapView_->showsPointsOfInterest = false;
    // Without a result the map is still added, but with no run loaded. The result is handed over
    // before initMapData, which takes no argument.
    if (result_) {
        temMapView_->setResult(result_);
        temMapView_->initMapData();
    }
    addSubview(temMapView_);

    // The bar's height scales with the screen width: 60 points at 375 wide, about 66 at 414. The
    // back button is centred from that height, so at 375 it starts at y = 14.
    auto bar = std::make_shared<phone::View>(phone::Rect(0, 0, w, w * 60 / 375));
    bar->setBackgroundColor(phone::Color(0, 0, 0, 0));
    auto back = std::make_shared<ZRExpandButton>(phone::Rect(15, (bar->bounds().height() - 32) / 2, 32, 32));
    back->setExpandMargin(20);
    back->setImage(phone::imageNamed("running_back"));
    back->setAccessibilityLabel("返回");
    // Capturing this is enough: the view owns the bar, which holds the button and its action. A
    // shared pointer here would make a cycle and keep the view alive.
    back->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { hideDetailMapView(); });
    bar->addSubview(back);
    auto date = std::make_shared<phone::Label>(bar->bounds());
    date->setTextAlignment(phone::TextAlignment::Center);
    date->setTextColor(ColorHelper::colorWithHexString("222222", 0.8f));
    date->setFont(phone::Font::systemFont(17));
    // endTime is in milliseconds and Date takes seconds.
    if (result_) date->setText(DateHelper::stringWithFormat(phone::Date(result_->endTime / 1000), "MM月dd日 HH:mm"));
    bar->addSubview(date);
    addSubview(bar);

    auto panel = std::make_shared<ZRColorGradientView>(phone::Rect(0, h - kPanelHeight, w, kPanelHeight));
    panel->setDirection(1);
    panel->setColors({phone::Color(0, 0, 0, 0), phone::Color(0, 0, 0, 0.3)});
    // The strip ends flush with the panel, as 227 + 5 = 232 = kPanelHeight. Its colours must keep
    // the order of the two captions, slowest at the left and fastest at the right.
    auto legend = std::make_shared<ZRColorGradientView>(phone::Rect(0, 227, w, 5));
    legend->setDirection(0);
    legend->setColors({ColorHelper::colorWithHexString("6adfa6"), ColorHelper::colorWithHexString("ffde00"),
                       ColorHelper::colorWithHexString("ff8366")});
    panel->addSubview(legend);
    const phone::Color soft = ColorHelper::colorWithHexString("ffffff", 0.7f);
    panel->addSubview(detailsMapLabel(phone::Rect(5, 212, 100, 10), "最慢", phone::Font::systemFont(10), soft,
                                      phone::TextAlignment::Left));
    panel->addSubview(detailsMapLabel(phone::Rect(w - 105, 212, 100, 10), "最快", phone::Font::systemFont(10), soft,
                                      phone::TextAlignment::Right));
    // Titles and values are matched by index, so a change in the order of one needs the same
    // change in the other. The values stay empty strings without a result.
    const char* titles[] = {"持续时间", "平均配速", "大卡"};
    std::string values[3];
    if (result_) {
        values[0] = DateHelper::timeFormatFromSeconds(int64_t(result_->totalTime));
        values[1] = result_->runPace();
        values[2] = zrTextFormat("%.0f", result_->kcal);
    }
    for (int i = 0; i < 3; ++i) {
        panel->addSubview(detailsMapLabel(phone::Rect(w * i / 3, 185, w / 3, 12), titles[i], phone::Font::systemFont(12),
                                          soft, phone::TextAlignment::Center));
        panel->addSubview(detailsMapLabel(phone::Rect(w * i / 3, 155, w / 3, 25), values[i],
                                          FontHelper::customFontOfSize(25), phone::Color::white(),
                                          phone::TextAlignment::Center));
    }
    // Two dividers between the three columns, at 125 and 250 on a 375 wide screen. The frame only
    // sets the size; the centre places the line at y = 15 + 155 + 7 = 177, so it spans 163.5 to
    // 190.5, beside both values and titles.
    for (int i = 1; i <= 2; ++i) {
        auto line = std::make_shared<phone::View>(phone::Rect(0, 0, 1, 27));
        line->setBackgroundColor(soft);
        line->setCenter(phone::Point(w * i / 3, (185.0 - 155.0) / 2 + 155 + 7));
        panel->addSubview(line);
    }
    const std::string km = result_ ? zrTextFormat("%.2f", result_->distance) : std::string("0.00");
    const phone::Font kmFont = FontHelper::customFontOfSize(50);
    // Rounded up so that a fractional text size doesn't leave the label slightly too small for its
    // digits. The unit label is then placed from this frame's right edge and so follows the
    // number's length.
    const phone::Size kmSize = StringHelper::textSizeWithFont(km, kmFont).ceiled();
    auto distance = detailsMapLabel(phone::Rect(25, (kPanelHeight - kmSize.height) / 2, kmSize.width, kmSize.height), km,
                                    kmFont, phone::Color::white(), phone::TextAlignment::Left);
    panel->addSubview(distance);
    panel->addSubview(detailsMapLabel(phone::Rect(distance->frame().maxX() + 5, distance->frame().y() + 32, 50, 12), "公里",
                                      phone::Font::systemFont(12), soft, phone::TextAlignment::Left));

    // The tag given here is what operateBtnClick switches on. The cast in the action holds because
    // it is attached to a phone::Button. The panel is captured by reference, so the helper must
    // not outlive this method.
    auto makeToggle = [this, &panel, w](int tag, double y, const char* image, const char* label) {
        auto b = std::make_shared<phone::Button>(phone::Rect(w - 50, y, 35, 35));
        b->setTag(tag);
        b->setImage(phone::imageNamed(image));
        b->setAccessibilityLabel(label);
        b->addAction(phone::ControlEventTouchUpInside, [this](phone::Control& c) { operateBtnClick(static_cast<phone::Button&>(c)); });
        panel->addSubview(b);
        return b;
    };
    textButton_ = makeToggle(kMapTextTag, 103, "running_details_map_location_name", "地名");
    locationButton_ = makeToggle(kLocationTag, 52, "running_details_map_location", "回到轨迹");
    // With no per-kilometre records kmButton_ stays null, and buttonWithTag passes that null on to
    // its caller.
    if (result_ && !result_->perKMRecords.empty()) kmButton_ = makeToggle(kKmTag, 1, "running_details_map_km_hide", "公里标记");
    addSubview(panel);

    // The hidden state that pop() starts from and hideDetailMapView returns to: at 0.01 a 375
    // point width becomes 3.75.
    setTransform(phone::AffineTransform::scale(0.01, 0.01));
    setAlpha(0);
}

phone::Button* ZRRunningDetailsMapView::buttonWithTag(int tag) const {
    switch (tag) {
        case kKmTag: return kmButton_.get();
        case kLocationTag: return locationButton_.get();
        case kMapTextTag: return textButton_.get();
        default: return nullptr;
    }
}

// A default AffineTransform is the identity, so this undoes the 0.01 scale while the view fades
// in.
void ZRRunningDetailsMapView::pop() {
    phone::animateWithDuration(kPopSeconds, [this] {
        setTransform(phone::AffineTransform());
        setAlpha(1);
    });
}

void ZRRunningDetailsMapView::hideDetailMapView() {
    if (zoomBlock) zoomBlock(temMapView_->zoomLevel());
    // The completion runs after the fade, when the view may already be gone, so it holds only a
    // weak reference. Shrinking waits until then because the view is transparent by that time and
    // the jump in size can't be seen.
    std::weak_ptr<phone::View> weak = weak_from_this();
    phone::animateWithDuration(kHideSeconds, [this] { setAlpha(0); }, [weak](bool) {
        if (auto self = weak.lock()) self->setTransform(phone::AffineTransform::scale(0.01, 0.01));
    });
}

// What selected means depends on the toggle, since place names start shown and kilometre marks
// start hidden. For names, selected means hidden; for kilometre marks, it means shown. The first
// tap on names therefore hides them, and the first tap on kilometres shows the marks.
void ZRRunningDetailsMapView::operateBtnClick(phone::Button& button) {
    const bool selected = button.isSelected();
    switch (button.tag()) {
        case kMapTextTag:
            if (selected) {
                button.setImage(phone::imageNamed("running_details_map_location_name"));
                temMapView_->showMapText();
                if (showMapText) showMapText();
            } else {
                button.setImage(phone::imageNamed("running_details_map_location_name_hide"));
                temMapView_->hideMapText();
                if (hideMapText) hideMapText();
            }
            break;
        // Re-centring is an action rather than a state: it runs on each tap, whatever selected
        // says, and no block is called.
        case kLocationTag:
            temMapView_->backLocation();
            break;
        case kKmTag:
            if (selected) {
                button.setImage(phone::imageNamed("running_details_map_km_hide"));
                temMapView_->hiddenKM();
                if (hideKM) hideKM();
            } else {
                button.setImage(phone::imageNamed("running_details_map_km"));
                temMapView_->showKM();
                if (showKM) showKM();
            }
            break;
        default:
            break;
    }
    // Flipped last, for the next tap; the cases above work from the value read on entry.
    button.setSelected(!selected);
}
