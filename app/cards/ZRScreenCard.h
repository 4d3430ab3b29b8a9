#pragma once
// The name filter of card lists (the category on arrays of card records): calendar, custom and
// common cards alike, or a mixed list of them such as the card search gives.
#include <memory>
#include <string>
#include <vector>

namespace phone {
class Object;
}

class ZRScreenCard {
public:
    // The elements whose name contains `text` (case and accents count), in their order. An empty
    // text is found in no name, as the platform's CONTAINS filter answers.
    template <class Card>
    static std::vector<std::shared_ptr<Card>> screenCard(const std::vector<std::shared_ptr<Card>>& cards,
                                                         const std::string& text) {
        std::vector<std::shared_ptr<Card>> out;
        for (const auto& c : cards)
            if (c && nameContains(c->name, text)) out.push_back(c);
        return out;
    }
    // The same over a mixed list; elements that are no card record are left out.
    static std::vector<std::shared_ptr<phone::Object>> screenCard(const std::vector<std::shared_ptr<phone::Object>>& cards,
                                                                  const std::string& text);
    // The elements whose name equals `name` exactly (case and accents count), in their order.
    template <class Card>
    static std::vector<std::shared_ptr<Card>> preciseScreenCard(const std::vector<std::shared_ptr<Card>>& cards,
                                                                const std::string& name) {
        std::vector<std::shared_ptr<Card>> out;
        for (const auto& c : cards)
            if (c && c->name == name) out.push_back(c);
        return out;
    }
    // The same over a mixed list; elements that are no card record are left out.
    static std::vector<std::shared_ptr<phone::Object>> preciseScreenCard(
        const std::vector<std::shared_ptr<phone::Object>>& cards, const std::string& name);

private:
    static bool nameContains(const std::string& name, const std::string& text) {
        return !text.empty() && name.find(text) != std::string::npos;
    }
};
