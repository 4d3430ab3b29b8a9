#pragma once
// A sticker made from one template of "sticker2": a canvas of picture and text elements whose
// texts come from the run's summary (only for a run sticker) and the card, rendered into a
// transparent picture. A text element of data type 0 turns it into a route sticker: the run's
// track picture with its distance under it. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRShareRunningData.h"
#include "phone/foundation/Json.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRStickerImageView : public phone::View {
public:
    ZRStickerImageView(phone::Json params, std::optional<ZRShareRunningData> shareRunningData,
                       std::shared_ptr<ZRCalendarCard> calendarCard);

    const phone::Json& params() const { return params_; }
    // The canvas rendered, not opaque, at the screen's scale.
    phone::ImagePtr needImage();
    // The canvas centred in a square as wide as the screen (the beautify screen's picture area).
    phone::Rect defaultFrame() const;

    // The element's frame on a canvas of width x height (see the template format).
    static phone::Rect getNeedFrameWithDic(const phone::Json& dic, double width, double height);
    // The text a data type shows; nothing for a type without one.
    std::optional<std::string> getLabeltextWithDataType(int64_t type) const;
    // "italic" slants the font, "bold" makes it the bold system font, anything else keeps it.
    static std::shared_ptr<phone::Label> setLabelStyle(std::shared_ptr<phone::Label> label, const std::string& style,
                                                       double fontSize, const std::string& textFontName);
    // The province and city of an address with every "省" and "市" taken out, one blank between.
    static std::string placeText(const std::string& address);

private:
    void buildElements();
    void makeTrackSticker();
    phone::Json params_;
    std::optional<ZRShareRunningData> shareRunningData_;
    std::shared_ptr<ZRCalendarCard> calendarCard_;
};
