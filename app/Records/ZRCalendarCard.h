#pragma once
// One card on one day of the calendar: a punched record, a weekly target's entry of the day or a
// to-do entry (its `type`, a ZRCalendarCardType). Its results are linked by the shared resultId; the
// links below are filled by the card service's queries and are not stored.
#include <cstdint>
#include <memory>
#include <string>

#include "phone/foundation/Json.h"
#include "phone/store/Object.h"
#include "phone/store/Schema.h"

class ZRCardResult;
class ZRWalkResult;
class ZRRunningResult;
class ZRWeightResult;
class ZRCardTarget;
class ZRCardSchedule;

class ZRCalendarCard : public phone::Object {
    PHONE_RECORD(ZRCalendarCard)
public:
    static constexpr const char* kWalkCardId = "1";
    static constexpr const char* kRunCardId = "2";
    static constexpr const char* kWeightCardId = "50";
    static constexpr const char* kCustomTemplateId = "0";

    // What `type` holds; the numbers are stored and exchanged.
    enum ZRCalendarCardType : int64_t {
        ZRCalendarCardTypePunch = 0,
        ZRCalendarCardTypeTarget = 1,
        ZRCalendarCardTypeSchedule = 2,
    };

    // A new record id, today, now.
    ZRCalendarCard();
    // For the store's loading: the row gives the id and the day.
    explicit ZRCalendarCard(phone::RowLoad) {}

    std::string resultId;
    std::string cardId;
    std::string serverResultId;
    std::string name;
    std::string desc;
    std::string unit;
    std::string icon;
    std::string detailIcon;
    std::string timelineIcon;
    std::string timelineIconColor;
    int64_t type = ZRCalendarCardTypePunch;  // a ZRCalendarCardType
    int64_t style = 0;
    int64_t targetValue = 0;
    int64_t calories = 0;
    std::string date;  // "yyyy-MM-dd"
    double timeIntervalSince1970 = 0;
    bool punchSucceed = false;
    // The upload's request went out and what the server did with it is not known: its answer is
    // still to come, was lost, or came for a file a rebuild has set aside since. Only such a
    // check-in may be the server's copy of the same card, day and value that the history (or a
    // retry's look) finds; one the server refused or never got is the user's to send again.
    bool uploadAnswerUnknown = false;

    // Not stored.
    std::shared_ptr<ZRCardResult> cardResult;
    std::shared_ptr<ZRWalkResult> walkResult;
    std::shared_ptr<ZRRunningResult> runResult;  // with its track points and splits
    std::shared_ptr<ZRWeightResult> weightResult;
    std::shared_ptr<ZRCardTarget> target;
    std::shared_ptr<ZRCardSchedule> schedule;  // a to-do entry's to-do
    int64_t punchTimeCurrentWeek = 0;

    // Also sets timeIntervalSince1970 to the start of that day (rounded up to a whole second).
    void setDate(const std::string& day);

    bool isWalkCard() const { return cardId == kWalkCardId; }
    bool isRunCard() const { return cardId == kRunCardId; }
    bool isWeightCard() const { return cardId == kWeightCardId; }
    bool isCustomCard() const { return isCustomCardId(cardId); }
    static bool isCustomCardId(const std::string& cardId);
    // A catalogue card that is none of the walking, run and weight cards ("0" included).
    bool isNormalCard() const;
    // This week's check-ins reach the target's days per week (a missing target asks for none).
    bool isTargetComplete() const;

    // A catalogue row ("card_id", "card_name", ...) as a calendar card; nullptr for a non-object.
    static std::shared_ptr<ZRCalendarCard> fromCatalogueRow(const phone::Json& row);

    static const phone::Schema& schema();
};
