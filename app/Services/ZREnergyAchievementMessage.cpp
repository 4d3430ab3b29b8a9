/*
 * Turns one server line into a popup line; when "message" yields no text, the line stays with
 * empty text.
 */
#include "app/Services/ZREnergyAchievementMessage.h"

#include "app/Category/DictionaryHelper.h"

ZREnergyAchievementMessage ZREnergyAchievementMessage::fromJson(const phone::Json& line) {
    ZREnergyAchievementMessage m;
    m.achieved = DictionaryHelper::zr_boolForKey(line, "mark");
    m.text = DictionaryHelper::zr_stringForKey(line, "message").value_or("");
    return m;
}
