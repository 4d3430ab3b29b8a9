/*
 * Filters mixed lists of card records by name and keeps their order: one filter takes names
 * containing the text, the other names equal to it. Both read the name through nameOf and pass
 * over null elements and objects it doesn't recognise.
 */
#include "app/cards/ZRScreenCard.h"

#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCommonCard.h"
#include "app/Records/ZRCustomCard.h"

namespace {

// The result points into the object itself and is valid only while that object lives; null means
// no card record, which differs from an empty name.
const std::string* nameOf(const phone::Object& object) {
    if (auto c = dynamic_cast<const ZRCalendarCard*>(&object)) return &c->name;
    if (auto c = dynamic_cast<const ZRCustomCard*>(&object)) return &c->name;
    if (auto c = dynamic_cast<const ZRCommonCard*>(&object)) return &c->name;
    return nullptr;
}

}  // namespace

std::vector<std::shared_ptr<phone::Object>> ZRScreenCard::screenCard(
    const std::vector<std::shared_ptr<phone::Object>>& cards, const std::string& text) {
    std::vector<std::shared_ptr<phone::Object>> out;
    for (const auto& c : cards) {
        const std::string* n = c ? nameOf(*c) : nullptr;
        if (n && nameContains(*n, text)) out.push_back(c);
    }
    return out;
}

std::vector<std::shared_ptr<phone::Object>> ZRScreenCard::preciseScreenCard(
    const std::vector<std::shared_ptr<phone::Object>>& cards, const std::string& name) {
    std::vector<std::shared_ptr<phone::Object>> out;
    for (const auto& c : cards) {
        const std::string* n = c ? nameOf(*c) : nullptr;
        // Unlike the containing filter, an empty name here matches cards whose name is empty.
        if (n && *n == name) out.push_back(c);
    }
    return out;
}
