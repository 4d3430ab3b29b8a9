#pragma once
// The calendar skin: the colours of the home screen and its calendar, and the city picture at
// the top, from the skins of the bundled database (table CALENDAR_STYLE; row 0 is the default).
// Unless the user chose a skin (stored per user in "calendar_style_info"), the skin follows the
// city the game route reached. This is the part the home screen uses; the skin list comes with
// the skin screens. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Category/ZRTypedNotification.h"
#include "phone/graphics/Color.h"
#include "phone/graphics/Image.h"
#include "phone/store/Schema.h"

class ZRCalendarStyle;
// Posted by the skin detail screen with the chosen ZRCalendarStyle as object.
inline constexpr ZRTypedNotification<ZRCalendarStyle> kZRCalendarChangeStyleNotification{
    "ZRCalendarChangeStyleNotification"};

// One row of CALENDAR_STYLE, each column as text: a numeric column as its decimal text (an id
// of 12 is "12"), a missing or null one as no value. Filled by the JSON mapper from the row.
class ZRCalendarStyle {
public:
    std::optional<std::string> cityId;           // column id: the game map's city id; "0" is the default
    std::optional<std::string> cityName;         // city_name
    std::optional<std::string> cityPinyin;       // city_pinyin
    std::optional<std::string> cityBuilding;     // city_building: the city's landmark
    std::optional<std::string> cityDescription;  // city_description
    std::optional<std::string> cityImage;        // city_image: name of the city picture
    std::optional<std::string> cityCardImage;    // city_card_image: base name of the card JPEG
    std::optional<std::string> calendarBackground;       // calendar_background
    std::optional<std::string> calendarBackgroundColor;  // calendar_background_color: hex text
    std::optional<std::string> calendarMonthColor;       // month_color: hex text
    std::optional<std::string> calendarDayColor;         // day_color: hex text

    // For the JSON mapper only.
    static const phone::Schema& schema();
};

class ZRCalendarStyleService {
public:
    static constexpr const char* kChoiceFileName = "calendar_style_info";

    static ZRCalendarStyleService& sharedService();

    // The logged-in user chose a skin: the per-user choice file exists and names a city (a
    // damaged file counts as none, so the skin goes on following the route).
    bool useCustomStyle() const;
    // Makes the chosen skin current again; without a choice (or when the chosen city is not in
    // the table and no style is current) the default skin "0". Also clears the temporary files
    // a write stopped at its rename left beside the choice file.
    void loadCacheStyle();
    // Makes that city's style current unless it already is; an unknown id (or none) changes
    // nothing. Not stored as the user's choice: the route's city would stop the skin from
    // following the route from then on.
    void setCityId(const std::optional<std::string>& cityId);
    // Makes the style current and stores it as the logged-in user's choice. False when the
    // choice could not be written (a full disk): the style is current for this run only.
    bool setCalendarStyle(const ZRCalendarStyle& style);
    // The current style; nullptr until one was made current (no readable table).
    std::shared_ptr<const ZRCalendarStyle> currentStyle();
    // Whether `cityId` is the current style's id.
    bool isCurrentStyle(const std::optional<std::string>& cityId);
    // Every style whose id is 0 or more, in the table's order; empty when it cannot be read.
    std::vector<ZRCalendarStyle> allCalendarStyles() const;
    // The style of that city (bound as a parameter, negative ids too); nothing for an unknown
    // or malformed id.
    std::optional<ZRCalendarStyle> styleWithCityId(const std::optional<std::string>& cityId) const;

    // The current style's colours (clear without one, or for text that is not six hex digits)
    // and city picture (nullptr without one).
    phone::Color calendarBackgroundColor();
    phone::Color calendarMonthColor();
    phone::Color calendarDayColor();
    phone::ImagePtr cityImage();

    // No style current; the next use loads the choice again (tests, logout).
    void reset() {
        loaded_ = false;
        current_.reset();
    }

private:
    ZRCalendarStyleService() = default;
    std::shared_ptr<const ZRCalendarStyle> current_;
    bool loaded_ = false;
};
