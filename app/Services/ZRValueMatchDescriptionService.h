#pragma once
// Friendly comparisons for numbers: calories as a food equivalent (resource "food"), a walked
// distance as a distance equivalent (resource "distanceMatchDescription"), a card value as
// calories (table CARD_CALORIE of the resource database) and a punched card as one
// encouragement text. Keeps no state; every call reads its resource anew. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZRCalendarCard;

class ZRValueMatchDescriptionService {
public:
    static constexpr const char* kPeanut = "约等于1颗花生";

    static ZRValueMatchDescriptionService& sharedService();

    // "约等于%d%@%@" (portions, unit, food) of the food nearest a whole number of portions;
    // kPeanut for no portion or no food list.
    std::string calorieMatchDescriptionWithCalorie(int64_t calorie);
    // One of the fitting distance texts (1 to 20 units of an entry) at random; nothing when none fits.
    std::optional<std::string> perWeekTotalDistanceMatchDescriptionWithValue(double kilometres);
    // Every fitting distance text, in list order.
    std::vector<std::string> perWeekTotalDistanceCandidatesWithValue(double kilometres);
    // value × calorie_value / unit_value of the card's row (64-bit, truncating); 0 without a row
    // or with a unit of 0.
    int64_t calorieWithCardId(const std::string& cardId, int64_t value);
    // calorieWithCardId of the card for any value, its row read once: for many check-ins of one
    // card (a merge of the history) without opening the resource database for each.
    std::function<int64_t(int64_t value)> calorieRuleWithCardId(const std::string& cardId);
    std::string calorieMatchDescriptionWithCardId(const std::string& cardId, int64_t value);
    // One encouragement text for a punched card (its result attached) at random.
    std::string encourageDescriptionWithCard(const std::shared_ptr<ZRCalendarCard>& card);
    // The encouragement texts to choose from, in order (one text when the card decides it alone).
    std::vector<std::string> encourageCandidatesWithCard(const std::shared_ptr<ZRCalendarCard>& card);

    // Where the random choices come from: a function giving an index below its argument (> 0);
    // none (the default) draws at random. The gallery sets a seeded one so its pictures repeat.
    static void setPickSource(std::function<size_t(size_t)> source);

private:
    ZRValueMatchDescriptionService() = default;
    // A uniform index below `count` (> 0).
    static size_t pick(size_t count);
};
