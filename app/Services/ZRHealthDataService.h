#pragma once
// The app's one door to the phone's step counter: availability, permission, whole-day queries
// and the live step updates. No records, no lock, no queue of its own.
//
// Handlers run on the pedometer's own queue, never on the main queue: callers that touch records
// or views move to the main queue themselves. Day bounds are those of ZRDateHelper (00:00:00 and
// 23:59:59 of the day in the current calendar).
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/Foundation/ZRServiceAlert.h"
#include "phone/foundation/Date.h"
#include "phone/foundation/Error.h"
#include "phone/sensors/Pedometer.h"

class ZRHealthDataService {
public:
    using DataHandler = std::function<void(const std::optional<phone::PedometerData>& data,
                                           const std::optional<phone::Error>& error)>;
    using ListHandler = std::function<void(const std::vector<phone::PedometerData>& list,
                                           const std::optional<phone::Error>& error)>;

    // How long a caller blocked on the pedometer waits before it goes on without an answer.
    static constexpr double kDefaultAnswerWaitSeconds = 3;

    static ZRHealthDataService& sharedService();

    // Whether the device counts steps.
    bool isDeviceSupportM7() const;
    // NO without step counting (nothing is asked); otherwise asks for today's steps so far and
    // blocks the caller for the answer: NO only for the "not authorised" error (105). Any other
    // answer, other errors and no answer within the wait included, gives YES.
    bool isAuthorizeM7();
    // Queues the permission alert on the main queue: "您的设备不支持计步哦~" on a device without
    // step counting; otherwise the hint to allow motion data, whose "前往设置" opens the app's
    // page in the system settings.
    void showAuthorizeM7Alert();
    // Where the alert goes (the shell's alert view); without a hook no alert shows.
    void setAlertHook(ZRServiceAlertHook hook) { alertHook_ = std::move(hook); }

    // One query from 00:00:00 to 23:59:59 of the date's day.
    void requestCMPedometerDataWithDate(phone::Date date, DataHandler handler);
    // The same query, the caller blocked until the answer comes or answerWaitSeconds() pass.
    struct Answer {
        bool answered = false;  // false: the pedometer stayed silent past the wait
        std::optional<phone::PedometerData> data;
        std::optional<phone::Error> error;
    };
    Answer requestCMPedometerDataWaitingWithDate(phone::Date date);

    // `days` queries, newest first: the newest runs from the start of endDate's day to endDate,
    // each older one a whole day up to the start of the next. Answers without an error are
    // collected in arrival order; an error reports the list so far with it at once; the oldest
    // day's answer reports the list. No days, no query and no call of the handler.
    void requestCMPedometerDataWithDays(int64_t days, phone::Date endDate, ListHandler handler);
    // The days from startDate's day to endDate's day, through the operation above (ending at
    // 23:59:59 of endDate's day).
    void requestCMPedometerDatasStartDate(phone::Date startDate, phone::Date endDate, ListHandler handler);

    // Stops any live updates and starts new ones from today's 00:00:00 / from `startDate`. The
    // handler gets every cumulative update and every error.
    void updatePedometerCurrentDateWithHandler(DataHandler handler);
    void requestPedometerWithStartDate(phone::Date startDate, DataHandler handler);
    void requestStopPedometerUpdates();

    double answerWaitSeconds() const { return answerWait_; }
    void setAnswerWaitSeconds(double seconds) { answerWait_ = seconds; }

private:
    ZRHealthDataService() = default;
    // Blocks until the query of [from, to] answers or the wait is over.
    Answer waitForAnswer(phone::Date from, phone::Date to);

    double answerWait_ = kDefaultAnswerWaitSeconds;
    ZRServiceAlertHook alertHook_;
};
