#pragma once
// The calendar skin: the colours of the home screen and its calendar, and the city picture at
// the top, from the skins of the bundled database (table CALENDAR_STYLE; row 0 is the default).
// Unless the user chose a skin (stored per user in "calendar_style_info"), the skin follows the
// city the game route reached. This is the part the home screen uses; the skin list comes with
// the skin screens. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "phone/graphics/Color.h"
#include "phone/graphics/Image.h"

// Posted by the skin detail screen with the chosen ZRCalendarStyle as object.
inline constexpr const char* kZRCalendarChangeStyleNotification = "ZRCalendarChangeStyleNotification";

// One row of CALENDAR_STYLE.
struct ZRCalendarStyle {
    int64_t styleId = 0;          // column id: the game map's city id; 0 is the default style
    std::string cityName;
    std::string cityPinyin;
    std::string cityBuilding;     // the city's landmark
    std::string cityDescription;
    std::string cityImage;        // image name of the city picture
    std::string cityCardImage;    // base name of the city card JPEG in the resource folder
    std::string calendarBackground;
    std::string backgroundColor;  // hex texts
    std::string monthColor;
    std::string dayColor;
    // The city id as the style's files and the game map write it ("12").
    std::string cityId() const { return std::to_string(styleId); }
};

class ZRCalendarStyleService {
public:
    static constexpr const char* kChoiceFileName = "calendar_style_info";

    static ZRCalendarStyleService& sharedService();

    // The logged-in user chose a skin (the per-user choice file exists).
    bool useCustomStyle() const;
    // Makes the chosen skin current again; without a choice the default skin ("0").
    void loadCacheStyle();
    // Makes that city's skin current unless it already is; an unknown city changes nothing.
    // Not stored as the user's choice.
    void setCityId(const std::string& cityId);
    // Makes the style current and stores it as the logged-in user's choice.
    void setCalendarStyle(const ZRCalendarStyle& style);
    const ZRCalendarStyle& currentStyle();
    // Whether a style of the table is current (not the plain skin of a missing table).
    bool hasCurrentStyle();
    // Every style whose id is 0 or more, in the table's order; empty when it cannot be read.
    std::vector<ZRCalendarStyle> allCalendarStyles() const;
    // The style of that city (bound as a parameter); nothing for an unknown or malformed id.
    std::optional<ZRCalendarStyle> styleWithCityId(const std::string& cityId) const;

    phone::Color calendarBackgroundColor();
    phone::Color calendarMonthColor();
    phone::Color calendarDayColor();
    phone::ImagePtr cityImage();

    // Back to the default skin (tests, logout).
    void reset() { loaded_ = false; }

private:
    ZRCalendarStyleService() = default;
    bool styleWithId(const std::string& id, ZRCalendarStyle& out) const;
    ZRCalendarStyle current_;
    bool loaded_ = false;
    bool fromTable_ = false;
};
