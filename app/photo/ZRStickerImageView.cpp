/*
 * Builds a sticker view from a JSON description and turns it into a picture. The constructor takes
 * its size from the description and buildElements() adds the entries of "tips_list": images by
 * name, and texts whose content getLabeltextWithDataType() draws from the run data, the calendar
 * card or the services. getNeedFrameWithDic() places them inside the sticker's bounds. An entry
 * for the running track hands over to makeTrackSticker(), which drops what was added so far and
 * resizes the sticker, so the order of entries matters.
 */
#include "app/photo/ZRStickerImageView.h"

#include <algorithm>
#include <cmath>

#include "app/Category/ColorHelper.h"
#include "app/Category/FontHelper.h"
#include "app/Category/ImageHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Category/ZRTextFormat.h"
#include "app/Records/ZRCardResult.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Records/ZRWeightResult.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRStatisticalService.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Layer.h"
#include "phone/ui/Screen.h"

namespace {

// Accepts numbers, numeric text and booleans: 12.5 and "12.5" give the same result, true gives 1.
// The fallback serves for a missing key, a null or another kind of value, but text that is no
// number gives 0 and not the fallback.
double stickerNumber(const phone::Json& d, const char* key, double fallback = 0) {
    if (!d.is_object()) return fallback;
    auto it = d.find(key);
    if (it == d.end()) return fallback;
    if (it->is_number()) return it->get<double>();
    if (it->is_string()) return std::atof(it->get<std::string>().c_str());
    if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
    return fallback;
}

// Unlike stickerNumber this does not convert: a value that is not text counts as missing and gives
// an empty string.
std::string stickerText(const phone::Json& d, const char* key) {
    if (!d.is_object()) return {};
    auto it = d.find(key);
    return it != d.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Goes through stickerNumber, so 1, "1" and true are set, while a missing key, 0 and "0" are not.
bool stickerFlag(const phone::Json& d, const char* key) { return stickerNumber(d, key) != 0; }

void stickerShadow(phone::Label& label) {
    label.layer()->setShadowColor(phone::Color(0, 0, 0, 1));
    label.layer()->setShadowOpacity(0.2);
    label.layer()->setShadowOffset(phone::Size(1.5, 1.5));
    // Without blur the shadow is a sharp copy of the letters, 1.5 points to the right and down.
    label.layer()->setShadowRadius(0);
}

std::string stickerRemoveAll(std::string text, const std::string& what) {
    // Each search starts again from the front, so a match formed by joining the two sides of a
    // removed piece goes as well. The text to remove must not be empty: it would be found at 0 for
    // ever and the loop would not end.
    for (size_t at; (at = text.find(what)) != std::string::npos;) text.erase(at, what.size());
    return text;
}

}  // namespace

ZRStickerImageView::ZRStickerImageView(phone::Json params, std::optional<ZRShareRunningData> shareRunningData,
                                       std::shared_ptr<ZRCalendarCard> calendarCard)
    : phone::View(phone::Rect(0, 0, stickerNumber(params, "width"), stickerNumber(params, "height"))),
      params_(std::move(params)), shareRunningData_(std::move(shareRunningData)), calendarCard_(std::move(calendarCard)) {
    setBackgroundColor(phone::Color(0, 0, 0, 0));
    // Comes last because the elements need the bounds and the stored data.
    buildElements();
}

// In this description -1 has a special meaning: as a width or height it fills the container on
// that axis, as a margin it centres the element. The two axes are worked out independently. In a
// container of 300 by 200, an element of 100 by 40 with margins 10 and 20 and place_type 3 lands
// at (190, 140); with marginX -1 its x becomes 100.
phone::Rect ZRStickerImageView::getNeedFrameWithDic(const phone::Json& dic, double width, double height) {
    const float CW = static_cast<float>(width), CH = static_cast<float>(height);
    const float w = static_cast<float>(stickerNumber(dic, "width")), h = static_cast<float>(stickerNumber(dic, "height"));
    const float mx = static_cast<float>(stickerNumber(dic, "marginX")), my = static_cast<float>(stickerNumber(dic, "marginY"));
    const int p = static_cast<int>(stickerNumber(dic, "place_type"));
    float x = 0, y = 0, fw = w, fh = h;
    float cornerX = 0, cornerY = 0;
    // The place types count the corners: top left, top right, bottom left, bottom right, with the
    // margins measured inwards from that corner. Another value leaves the corner at 0, 0 and so
    // ignores the margins, except for -1, which still centres.
    switch (p) {
        case 0: cornerX = mx; cornerY = my; break;
        case 1: cornerX = CW - w - mx; cornerY = my; break;
        case 2: cornerX = mx; cornerY = CH - h - my; break;
        case 3: cornerX = CW - w - mx; cornerY = CH - h - my; break;
        default: break;
    }
    // Filling wins over the margin: with a width of -1, marginX is not used.
    if (w == -1) {
        fw = CW;
        x = 0;
    } else {
        x = mx == -1 ? (CW - w) / 2 : cornerX;
    }
    if (h == -1) {
        fh = CH;
        y = 0;
    } else {
        y = my == -1 ? (CH - h) / 2 : cornerY;
    }
    return phone::Rect(x, y, fw, fh);
}

// Shortens an address to province and city without their suffixes: "广东省深圳市南山区" becomes "广东 深圳",
// and "北京市朝阳区", which has no province part, becomes "北京". Text with neither suffix comes back
// unchanged. Offsets are in bytes, so the suffix's own length is added to cut after the whole
// character.
std::string ZRStickerImageView::placeText(const std::string& address) {
    std::string province, city = address;
    if (auto at = address.find("省"); at != std::string::npos) {
        province = address.substr(0, at + std::string("省").size());
        city = address.substr(at + std::string("省").size());
    }
    if (auto at = city.find("市"); at != std::string::npos) city = city.substr(0, at + std::string("市").size());
    province = stickerRemoveAll(province, "省");
    city = stickerRemoveAll(city, "市");
    return province.empty() ? city : zrTextFormat("%s %s", province.c_str(), city.c_str());
}

// Returns no value when the type is unknown or the card it needs is missing. Types 0 and -1 also
// end there; buildElements() deals with them before calling this.
std::optional<std::string> ZRStickerImageView::getLabeltextWithDataType(int64_t type) const {
    // A named local, because run refers to it for the rest of the method when there is no run
    // data.
    const ZRShareRunningData empty;
    const ZRShareRunningData& run = shareRunningData_ ? *shareRunningData_ : empty;
    const ZRCalendarCard* card = calendarCard_.get();
    switch (type) {
        case 1: return run.distance + "km";
        case 2: return run.totalTimeCost;
        case 3: return run.speed;
        case 4:
            // An indoor run is named as such, whatever address the run data holds.
            if (card && card->runResult && card->runResult->type == ZRRunningResult::kIndoor) return std::string("室内跑步");
            return placeText(run.mapAdressComponent);
        case 5: return run.calorie + "kcal";
        case 6: return card ? std::optional<std::string>(card->name) : std::nullopt;
        case 7:
            if (!card) return std::nullopt;
            // A result is used only if the card's kind and the matching result are both there;
            // otherwise the later tests go on, down to the general result. Distance and weight
            // keep two decimals (5 becomes "5.00 公里"), the general value is rounded to a whole
            // number (2.6 becomes "3").
            if (card->isRunCard() && card->runResult) return zrTextFormat("%.2f %s", card->runResult->distance, "公里");
            if (card->isWalkCard() && card->walkResult) return zrTextFormat("%ld %s", long(card->walkResult->currentValue), "步");
            if (card->isWeightCard() && card->weightResult) return zrTextFormat("%.2f %s", card->weightResult->currentValue, "kg");
            if (card->cardResult) return zrTextFormat("%.f %s", card->cardResult->value, card->cardResult->unit.c_str());
            return std::nullopt;
        case 8: return std::to_string(ZRCardService::sharedService().allCalendarPunchedCardsCount());
        case 9: return std::to_string(ZRStatisticalService::shareInstance().continuePunchDays());
        default: return std::nullopt;
    }
}

std::shared_ptr<phone::Label> ZRStickerImageView::setLabelStyle(std::shared_ptr<phone::Label> label, const std::string& style,
                                                                double fontSize, const std::string& textFontName) {
    if (style == "italic") {
        // A 15° slant of the named font; without a name the system font is slanted.
        auto named = textFontName.empty() ? std::nullopt : phone::Font::named(textFontName, fontSize);
        label->setFont(named.value_or(phone::Font::systemFont(fontSize)).withItalic());
    } else if (style == "bold") {
        // Bold replaces a named font with the system's bold one. A style that is neither italic
        // nor bold leaves the label's font as it was.
        label->setFont(phone::Font::boldSystemFont(fontSize));
    }
    return label;
}

void ZRStickerImageView::buildElements() {
    const phone::Json& list = params_.is_object() && params_.contains("tips_list") ? params_["tips_list"] : phone::Json();
    if (!list.is_array()) return;
    for (const auto& e : list) {
        // The fallback matches no known type, so an entry without one is skipped and not taken for
        // an image, which is type 0.
        const int64_t type = static_cast<int64_t>(stickerNumber(e, "type", -99));
        // The grade is the position among the subviews, higher ones lying in front. A negative
        // value is raised to 0 before the conversion to an unsigned type.
        const size_t grade = static_cast<size_t>(std::max(0.0, stickerNumber(e, "grade")));
        // Read again for each entry, since makeTrackSticker() may have changed the sticker's size
        // in the meantime.
        const double CW = bounds().size.width, CH = bounds().size.height;
        if (type == 0) {
            auto iv = std::make_shared<phone::ImageView>(getNeedFrameWithDic(e, CW, CH));
            iv->setImage(phone::imageNamed(stickerText(e, "image_name")));
            insertSubviewAtIndex(iv, grade);
        } else if (type == 1) {
            const int64_t dataType = static_cast<int64_t>(stickerNumber(e, "data_type"));
            // A text entry without a data_type also reads as 0 and becomes the track. Entries
            // before this one are removed by the call; later ones are added to the resized
            // sticker.
            if (dataType == 0) {
                makeTrackSticker();
                continue;
            }
            // This entry describes the distance caption under the track, which makeTrackSticker()
            // looks up for itself.
            if (dataType == -1) continue;
            const std::string text = getLabeltextWithDataType(dataType).value_or("");
            const double size = stickerNumber(e, "text_font_size", 14);
            const std::string fontName = stickerText(e, "text_font_name");
            const phone::Font font = fontName.empty() ? phone::Font::systemFont(size)
                                                      : phone::Font::named(fontName, size).value_or(phone::Font::systemFont(size));
            const bool centred = stickerNumber(e, "text_alignment") == 1;
            auto label = std::make_shared<phone::Label>();
            label->setText(text);
            label->setTextColor(ColorHelper::colorWithHexString(stickerText(e, "text_color")));
            label->setFont(font);
            label->setTextAlignment(centred ? phone::TextAlignment::Center : phone::TextAlignment::Left);
            if (stickerFlag(e, "text_need_shadow")) stickerShadow(*label);
            setLabelStyle(label, stickerText(e, "text_font_style"), size, fontName);
            // Sized to its text in the font it is drawn with: a bold or slanted text measured in
            // the plain font would be cut at its end.
            phone::Json sized = e;
            // A centred text keeps the box from the description and is centred within it.
            // Otherwise the measured size replaces the given one, even a -1, so that margins count
            // from the text's real edge: a text 80 wide in a sticker of 300, 10 from the right,
            // starts at 210.
            if (!centred) {
                const phone::Size t = StringHelper::textSizeWithFont(text, label->font());
                sized["width"] = t.width;
                sized["height"] = t.height;
            }
            label->setFrame(getNeedFrameWithDic(sized, CW, CH));
            insertSubviewAtIndex(label, grade);
        }
    }
}

void ZRStickerImageView::makeTrackSticker() {
    while (!subviews().empty()) {
        // A copy of the pointer, so the view lives until it has been taken out.
        auto last = subviews().back();
        last->removeFromSuperview();
    }
    const phone::ImagePtr trace = shareRunningData_ ? shareRunningData_->traceImage : nullptr;
    auto picture = std::make_shared<phone::ImageView>(trace);
    // Without a trace picture the size is 0 by 0 and the caption moves up to the top.
    picture->setFrame(phone::Rect(0, 0, trace ? trace->size().width : 0, trace ? trace->size().height : 0));
    std::shared_ptr<phone::Label> distance;
    for (const auto& e : params_["tips_list"]) {
        // Fallback 99 keeps entries without a data_type from being taken for the caption. If
        // several entries match, the last one is shown, as each replaces the label before it.
        if (stickerNumber(e, "data_type", 99) != -1) continue;
        const double size = stickerNumber(e, "text_font_size", 14);
        const phone::Font font = FontHelper::customFontOfSize(size);
        const std::string text = zrTextFormat("%s %s", shareRunningData_ ? shareRunningData_->distance.c_str() : "", "km");
        const phone::Size t = StringHelper::textSizeWithFont(text, font);
        distance = std::make_shared<phone::Label>(phone::Rect(0, picture->frame().size.height, t.width, t.height));
        distance->setText(text);
        distance->setFont(font);
        distance->setTextColor(ColorHelper::colorWithHexString(stickerText(e, "text_color")));
        distance->setTextAlignment(phone::TextAlignment::Center);
        distance->setBackgroundColor(phone::Color(0, 0, 0, 0));
        stickerShadow(*distance);
        if (stickerText(e, "text_font_style") == "italic") distance->setFont(font.withItalic());
    }
    const double lw = distance ? distance->frame().size.width : 0, lh = distance ? distance->frame().size.height : 0;
    // The sticker gives up the size from its description and wraps its content: a trace of 200 by
    // 150 with a caption of 90 by 20 makes it 200 by 170.
    setFrame(phone::Rect(0, 0, std::max(picture->frame().size.width, lw), picture->frame().size.height + lh));
    addSubview(picture);
    if (distance) addSubview(distance);
}

phone::ImagePtr ZRStickerImageView::needImage() { return ImageHelper::imageFromView(*this, false); }

// Centres the sticker in a square as wide as the screen, at the top left, since the width serves
// for both axes. On a screen 375 wide, a sticker of 100 by 40 gets the origin (137.5, 167.5).
phone::Rect ZRStickerImageView::defaultFrame() const {
    const double w = static_cast<float>(bounds().size.width), h = static_cast<float>(bounds().size.height);
    const double V = phone::Screen::main().bounds().size.width;
    return phone::Rect((V - w) / 2, (V - h) / 2, w, h);
}
