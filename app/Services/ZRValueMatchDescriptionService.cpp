/*
 * Turns calories, distances and punched cards into short sentences for the user. The calorie path
 * goes from a card id and value through a rule read from the resource database to the best
 * matching food, while distances and cards first yield a list of candidate texts from which one
 * index is drawn. A missing resource ends in a fixed text, an empty list or 0 rather than an error
 * to the caller. The only state shared between calls is the source of the random index.
 */
#include "app/Services/ZRValueMatchDescriptionService.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "app/Category/DictionaryHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRStatisticalService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardCalorie.h"
#include "app/Records/ZRCardResult.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Records/ZRWeightResult.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Category/ZRTextFormat.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Error.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/PropertyList.h"
#include "phone/store/SQLiteDatabase.h"

namespace {
using CardPtr = std::shared_ptr<ZRCalendarCard>;

// A missing key reads as 0, which the callers reject together with zero and negative amounts
// before they divide by it.
double numberOf(const phone::Json& entry, const char* key) {
    auto it = entry.find(key);
    if (it == entry.end()) return 0;
    return ZRStatisticalService::valueOf(*it);
}

std::string textOf(const phone::Json& entry, const char* key) {
    return DictionaryHelper::zr_stringForKey(entry, key).value_or("");
}

// The bundled list of distance comparisons; empty when the resource is missing or malformed.
phone::Json distanceList() {
    auto path = phone::AppFolders::pathForResource("distanceMatchDescription", "plist");
    if (path.empty()) return phone::Json::array();
    std::string error;
    auto list = phone::PropertyList::readFile(path, &error);
    if (!list || !list->is_array()) {
        phone::Logger::shared().error("distanceMatchDescription.plist 读取失败 " + error);
        return phone::Json::array();
    }
    return *list;
}

// The description text with its "%@" replaced by the count: the resource's text is never used
// as a format of its own.
std::string fillDescription(const std::string& description, const std::string& count) {
    // Only the first placeholder is replaced, and the 2 skips its two characters: "走了%@圈" with "3"
    // becomes "走了3圈".
    auto at = description.find("%@");
    if (at == std::string::npos) return description;
    return description.substr(0, at) + count + description.substr(at + 2);
}

bool isToday(phone::Date date) {
    return ZRDateHelper::sharedHelper().dateIsTheSameDayThan(date, phone::Date::now());
}

// A closed database, a missing record and a failed lookup all count as 0, so one unreadable run
// does not stop the sum over the other cards.
double runDistanceOf(const CardPtr& card) {
    auto& ds = ZRDataService::sharedService();
    if (!ds.isDatabaseOpen()) return 0;
    try {
        auto run = ds.database()->objectForPrimaryKey<ZRRunningResult>(card->resultId);
        return run ? run->distance : 0;
    } catch (const phone::Exception&) {
        return 0;  // run records not part of this database
    }
}
}  // namespace

ZRValueMatchDescriptionService& ZRValueMatchDescriptionService::sharedService() {
    static ZRValueMatchDescriptionService service;
    return service;
}

namespace {
// Held inside a function so that it is constructed on first use, whichever caller comes first. An
// empty function means a random draw.
std::function<size_t(size_t)>& valueMatchPickSource() {
    static std::function<size_t(size_t)> source;
    return source;
}
}  // namespace

void ZRValueMatchDescriptionService::setPickSource(std::function<size_t(size_t)> source) {
    valueMatchPickSource() = std::move(source);
}

size_t ZRValueMatchDescriptionService::pick(size_t count) {
    // An index past the end from the set source is clamped to the last entry. With a count of 0
    // the subtraction would wrap to a huge index, so callers must pass a list that is not empty.
    if (auto& source = valueMatchPickSource()) return std::min(source(count), count - 1);
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<size_t>(0, count - 1)(engine);
}

// Chooses the food whose whole portions come closest to the calories, looking only at foods that
// need at most five portions. Entries without a positive calorie value are dropped first, because
// each remaining value is used as a divisor.
std::string ZRValueMatchDescriptionService::calorieMatchDescriptionWithCalorie(int64_t calorie) {
    auto food = DictionaryHelper::dictionaryWithName("food");
    std::optional<phone::Json> list;
    if (food) list = DictionaryHelper::zr_arrayForKey(*food, "foodList");
    std::vector<phone::Json> entries;
    if (list)
        for (const auto& e : *list)
            if (e.is_object() && numberOf(e, "calorie") > 0) entries.push_back(e);
    if (entries.empty()) return kPeanut;

    const double c = static_cast<double>(calorie);
    const phone::Json* chosen = nullptr;
    double best = 0;
    for (const auto& e : entries) {
        double portion = numberOf(e, "calorie");
        if (!(c <= 5 * portion)) continue;
        // For 250 calories, a food of 90 rounds to 3 portions and misses by 20, while one of 60
        // rounds to 4 and misses by 10, so the second wins. On a tie the earlier food stays.
        double remainder = std::fabs(c - portion * std::round(c / portion));
        if (!chosen || remainder < best) {
            chosen = &e;
            best = remainder;
        }
    }
    // The calories exceed five portions of every food, so the last entry of the list is used with
    // however many portions it takes: 1000 at 90 each gives 11.
    if (!chosen) chosen = &entries.back();
    long long n = std::llround(c / numberOf(*chosen, "calorie"));
    // Reached with 0 when the amount is under half a portion, such as 10 calories against a food
    // of 300, and with a negative count for negative calories.
    if (n <= 0) return kPeanut;
    return zrTextFormat("约等于%lld%s%s", n, textOf(*chosen, "unit").c_str(), textOf(*chosen, "name").c_str());
}

std::vector<std::string> ZRValueMatchDescriptionService::perWeekTotalDistanceCandidatesWithValue(double kilometres) {
    std::vector<std::string> out;
    for (const auto& e : distanceList()) {
        if (!e.is_object()) continue;
        double one = numberOf(e, "distanceWithOne");
        if (!(one > 0)) continue;
        double r = kilometres / one;
        // With 4.2 km, an entry of 0.5 km gives 8.4 and prints "8", one of 5 km gives 0.84 and is
        // left out, and one of 0.1 km gives 42 and is left out too.
        if (r >= 1 && r <= 20) out.push_back(fillDescription(textOf(e, "description"), zrTextFormat("%.0lf", r)));
    }
    return out;
}

std::optional<std::string> ZRValueMatchDescriptionService::perWeekTotalDistanceMatchDescriptionWithValue(
    double kilometres) {
    auto candidates = perWeekTotalDistanceCandidatesWithValue(kilometres);
    // Tested before the draw because pick needs at least one candidate.
    if (candidates.empty()) return std::nullopt;
    return candidates[pick(candidates.size())];
}

int64_t ZRValueMatchDescriptionService::calorieWithCardId(const std::string& cardId, int64_t value) {
    return calorieRuleWithCardId(cardId)(value);
}

// The database is open only during this call. The returned function carries its own copies of the
// two numbers, so it can be kept and called after the connection is gone. A missing file, a
// missing row, a zero unit or a failed query all give a function that returns 0.
std::function<int64_t(int64_t)> ZRValueMatchDescriptionService::calorieRuleWithCardId(const std::string& cardId) {
    auto none = [](int64_t) -> int64_t { return 0; };
    auto path = phone::AppFolders::pathForResource("database", "db");
    if (path.empty()) {
        phone::Logger::shared().error("资源数据库 database.db 不存在");
        return none;
    }
    try {
        phone::SQLiteDatabase database(path);
        auto rows = database.query("SELECT * FROM CARD_CALORIE WHERE card_id = ? LIMIT 1", {cardId});
        auto row = rows.empty() ? nullptr : ZRCardCalorie::fromRow(rows[0]);
        if (!row || row->unitValue == 0) return none;
        const int64_t calorie = row->calorieValue, unit = row->unitValue;
        // Values come from the server's history too: a product past 64 bits clamps.
        return [calorie, unit](int64_t value) {
            // Multiplies before dividing to keep the fraction until the end: 2500 at 35 per 1000
            // gives 87500 / 1000 = 87, whereas dividing first would give 2 * 35 = 70.
            int64_t product = 0;
            // On overflow neither factor is 0, so differing signs mean a product below the range
            // and equal signs one above it.
            if (__builtin_mul_overflow(value, calorie, &product))
                product = (value < 0) != (calorie < 0) ? INT64_MIN : INT64_MAX;
            // The one quotient that does not fit in 64 bits: the smallest value divided by -1.
            if (unit == -1 && product == INT64_MIN) return INT64_MAX;
            return product / unit;
        };
    } catch (const phone::Exception& e) {
        phone::Logger::shared().error("CARD_CALORIE 查询失败: " + e.error().description());
        return none;
    }
}

std::string ZRValueMatchDescriptionService::calorieMatchDescriptionWithCardId(const std::string& cardId, int64_t value) {
    return calorieMatchDescriptionWithCalorie(calorieWithCardId(cardId, value));
}

// An unfinished walk or a reached weight target decides the text alone and returns early. Any
// other card, including a completed walk, collects general texts from its history, the punch
// streak and a fixed list, in that order. A null card skips the history and still gets the rest.
std::vector<std::string> ZRValueMatchDescriptionService::encourageCandidatesWithCard(const CardPtr& card) {
    std::vector<std::string> out;
    if (card && card->isWalkCard() && card->walkResult && !card->walkResult->complete()) {
        const auto& walk = *card->walkResult;
        // Only today's walk can still be finished, so only it names the steps left: a target of
        // 10000 with 7400 walked gives 2600.
        if (isToday(walk.beginDate))
            out.push_back(zrTextFormat("距离打卡还差%ld步", static_cast<long>(walk.targetValue - walk.currentValue)));
        else
            out.push_back("啊哦，这张卡没打成功...");
        return out;
    }
    if (card && card->isWeightCard() && card->weightResult && card->weightResult->isGetTarget()) {
        const auto& w = *card->weightResult;
        bool lost = w.isLostWeight();
        // Without a begin date the current date stands at both ends of the span.
        auto days = ZRDateHelper::sharedHelper().totalDaysFrom(w.beginDate.value_or(w.currentDate), w.currentDate);
        // The absolute difference serves both directions, with the sign expressed by the wording:
        // 62.5 to 58.0 prints a loss of 4.5 kg.
        out.push_back(zrTextFormat("%s%s%s", lost ? "哇哦，你好棒，你达成了减重目标！" : "哇哦，你好棒，你达成了增重目标！",
                                   zrTextFormat("用%ld天", static_cast<long>(days)).c_str(),
                                   zrTextFormat(lost ? "减重%0.1fkg" : "增重%0.1fkg",
                                                std::fabs(w.initValue - w.currentValue))
                                       .c_str()));
        return out;
    }
    if (card) {
        auto cards = ZRCardService::sharedService().getCardsWithCardId(card->cardId);
        long n = static_cast<long>(cards.size());
        const char* name = card->name.c_str();
        // These texts speak of repetition, so a single check-in gets none. Two of them take the
        // name first and two the count first, and the arguments must follow the order of %s and
        // %ld in each format.
        if (n >= 2) {
            out.push_back(zrTextFormat("坚持这个磨人的小妖精！已经打%s卡%ld次，继续努力咯。", name, n));
            out.push_back(zrTextFormat("嘿，你真棒！已经打%s卡%ld次，努力会让你遇见更好的自己。", name, n));
            out.push_back(zrTextFormat("我总共打了%ld次%s卡，减肥不是喊口号，不然跟咸鱼有什么区别？", n, name));
            out.push_back(zrTextFormat("我已经打了%ld次%s卡！不要问我为什么健身，要问你自己为什么不运动。", n, name));
        }
        // Weights are readings rather than amounts, so adding them up would mean nothing.
        if (!card->isWeightCard()) {
            std::string label = card->isWalkCard() ? "走路" : card->name;
            float total = 0;
            // The kind is tested on the given card because all cards in the list share its id.
            // Steps and plain values come from the attached results, with 0 for a card without
            // one, while each run's distance needs its own database lookup.
            for (const auto& c : cards) {
                if (card->isWalkCard()) total += c->walkResult ? static_cast<float>(c->walkResult->currentValue) : 0.f;
                else if (card->isRunCard()) total += static_cast<float>(runDistanceOf(c));
                else total += c->cardResult ? static_cast<float>(c->cardResult->value) : 0.f;
            }
            // For other cards the unit comes from the given card's own result and stays empty
            // without one.
            std::string unit = card->isWalkCard() ? "步"
                               : card->isRunCard() ? "公里"
                               : (card->cardResult ? card->cardResult->unit : std::string());
            double t = static_cast<double>(total);
            // Both pointers borrow from the strings above, which must stay unchanged until the
            // four texts are formatted.
            const char* l = label.c_str();
            const char* u = unit.c_str();
            out.push_back(zrTextFormat("啥,我总计%s%.0f%s了？体内洪荒之力被触发！", l, t, u));
            out.push_back(zrTextFormat("棒棒的！累计%s%.0f%s了，离 S 曲线又近了一步！", l, t, u));
            out.push_back(zrTextFormat("我累计%s%.0f%s了，至少超越了坐在沙发上的懒虫！", l, t, u));
            out.push_back(zrTextFormat("我总共%s%.0f%s，运动健身不看脸不拼爹，坚持就一定有收获。", l, t, u));
        }
    }
    long days = static_cast<long>(ZRStatisticalService::shareInstance().continuePunchDays());
    if (days >= 2) {
        out.push_back(zrTextFormat("你懂连续打卡%li天的滋味么？妈呀，嗯啊，太爽了。", days));
        out.push_back(zrTextFormat("报警了！我已经连续打卡%li天，感觉身体已掏空。", days));
        out.push_back(zrTextFormat("我已经连续打卡%li天，认真瘦起来我自己都害怕...", days));
        out.push_back(zrTextFormat("我已经累计打卡%li天！瘦不了的永远在骚动，吃不胖的都有恃无恐。", days));
        out.push_back(zrTextFormat("我连续打了%li天运动卡，我的身材一定是我最棒的一次作品。", days));
    }
    // Added whatever the card and the streak gave, so the list that leaves here has at least these
    // eight texts.
    for (const char* fixed : {"实际上，运动前吃Zestrel对咀嚼最好了~好好运动，天天Zestrel。",
                              "紧身裤 or 运动裤，这是一个问题。大胆相信你的直觉吧!",
                              "世界那么大，边动边看看。其实我只想做个安静的美男子。",
                              "胖子没前途！哪怕心灵再美，也只是个好心肠的胖子。",
                              "明明可以靠脸吃饭，为什么偏偏要努力？因为胖啊...",
                              "我不敢说跑步可以起死回生，但我敢说它可以修饰人性的毛边。",
                              "命运负责洗牌，但玩牌的是我们。在身材这件事上，你不想拿一手好牌？",
                              "如果杠铃杆没被压弯，那你就只是在装样子而已。"})
        out.push_back(fixed);
    return out;
}

std::string ZRValueMatchDescriptionService::encourageDescriptionWithCard(const CardPtr& card) {
    auto candidates = encourageCandidatesWithCard(card);
    // Needs no test for an empty list: each early return above has added one text first, and the
    // remaining path ends with the fixed ones. A new early return must keep to that.
    return candidates[pick(candidates.size())];
}
