/*
 * Offers the pedometer's callback queries as requests by day. Some pass the handler straight on;
 * isAuthorizeM7 and requestCMPedometerDataWaitingWithDate block in waitForAnswer until an answer
 * or the time limit. Day bounds come from ZRDateHelper, and a request for several days becomes one
 * query per day, newest first, whose results gather in a shared list under a lock. Live updates
 * are started and stopped on the one shared pedometer.
 */
#include "app/Services/ZRHealthDataService.h"

#include <cmath>
#include <memory>
#include <mutex>

#include "app/Category/ZRDateHelper.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/foundation/Logger.h"
#include "phone/ui/Application.h"

namespace {
constexpr double kDaySeconds = 86400;
}

ZRHealthDataService& ZRHealthDataService::sharedService() {
    static ZRHealthDataService service;
    return service;
}

bool ZRHealthDataService::isDeviceSupportM7() const { return phone::Pedometer::shared().isStepCountingAvailable(); }

// Blocks the caller for up to answerWait_ seconds. If the handler were delivered on the blocked
// thread, it could not run until the wait had given up.
ZRHealthDataService::Answer ZRHealthDataService::waitForAnswer(phone::Date from, phone::Date to) {
    // The handler may come after the wait gave up: it only touches state it shares ownership of.
    struct Shared {
        std::mutex mutex;
        Answer answer;
        phone::Semaphore done;
    };
    auto shared = std::make_shared<Shared>();
    phone::Pedometer::shared().queryPedometerData(from, to, [shared](const auto& data, const auto& error) {
        {
            std::lock_guard<std::mutex> lock(shared->mutex);
            shared->answer.answered = true;
            shared->answer.data = data;
            shared->answer.error = error;
        }
        // Signalled after the lock is released, so the woken thread does not run straight into a
        // held mutex.
        shared->done.signal();
    });
    // A silent pedometer must not freeze the calling (main) thread.
    if (!shared->done.wait(answerWait_)) {
        phone::Logger::shared().warn("pedometer did not answer within " + std::to_string(answerWait_) + " s");
        // An empty Answer stands for the timeout; a late answer lands in `shared`, which the
        // handler keeps alive.
        return Answer{};
    }
    std::lock_guard<std::mutex> lock(shared->mutex);
    return shared->answer;
}

void ZRHealthDataService::showAuthorizeM7Alert() {
    const bool supported = isDeviceSupportM7();
    phone::DispatchQueue::main().async([this, supported] {
        // Without a hook the request is dropped silently.
        if (!alertHook_) return;
        if (!supported) {
            alertHook_({"您的设备不支持计步哦~", "我知道了", std::nullopt, nullptr});
            return;
        }
        // Only this case passes a second label and an action; the action opens the system
        // settings.
        alertHook_({"打开运动与健身权限才能正常使用哟~", "前往设置", std::string("我知道了"), [] {
                        phone::Application::shared().openURL(phone::Application::kOpenSettingsURLString);
                    }});
    });
}

bool ZRHealthDataService::isAuthorizeM7() {
    if (!isDeviceSupportM7()) return false;
    auto now = phone::Date::now();
    // The query serves as a probe and its step data is ignored. Only the not-authorized error
    // gives false, so a timeout or another error still counts as authorized.
    auto answer = waitForAnswer(ZRDateHelper::sharedHelper().beginTimeCurrentDate(now), now);
    return !(answer.error && answer.error->domain == phone::Pedometer::kErrorDomain &&
             answer.error->code == phone::Pedometer::kNotAuthorized);
}

void ZRHealthDataService::requestCMPedometerDataWithDate(phone::Date date, DataHandler handler) {
    auto& helper = ZRDateHelper::sharedHelper();
    phone::Pedometer::shared().queryPedometerData(helper.beginTimeCurrentDate(date), helper.endTimeCurrentDate(date),
                                                  std::move(handler));
}

ZRHealthDataService::Answer ZRHealthDataService::requestCMPedometerDataWaitingWithDate(phone::Date date) {
    auto& helper = ZRDateHelper::sharedHelper();
    return waitForAnswer(helper.beginTimeCurrentDate(date), helper.endTimeCurrentDate(date));
}

void ZRHealthDataService::requestCMPedometerDataWithDays(int64_t days, phone::Date endDate, ListHandler handler) {
    // The handler is not called at all in this case, so a caller must not wait for it.
    if (days <= 0) return;
    struct Shared {
        std::mutex mutex;
        std::vector<phone::PedometerData> list;
    };
    auto shared = std::make_shared<Shared>();
    auto& helper = ZRDateHelper::sharedHelper();
    // The newest range ends at endDate itself, the older ones at midnight. For 3 days ending
    // Wednesday 15:00: Wednesday 00:00 to 15:00, then all of Tuesday, then all of Monday.
    phone::Date from = helper.beginTimeCurrentDate(endDate);
    phone::Date to = endDate;
    for (int64_t i = 0; i < days; ++i) {
        if (i > 0) {
            // Must come before `from` moves back, so that neighbouring ranges meet without a gap.
            to = from;
            from = helper.oneDayBeforeDate(from);  // a calendar day, whatever its length
        }
        // The oldest day is asked for last, and its success triggers the final call with what has
        // arrived by then.
        bool oldest = i == days - 1;
        phone::Pedometer::shared().queryPedometerData(
            from, to, [shared, handler, oldest](const auto& data, const auto& error) {
                std::vector<phone::PedometerData> list;
                {
                    std::lock_guard<std::mutex> lock(shared->mutex);
                    // A day without data adds no entry, so a position in the list does not tell
                    // the day.
                    if (!error && data) shared->list.push_back(*data);
                    // Copied under the lock so that the handler runs outside it.
                    list = shared->list;
                }
                // Each failing day reports its error with the partial list, so the handler can run
                // several times; if the oldest day fails, no error-free call follows from it.
                if (error) {
                    if (handler) handler(list, error);
                } else if (oldest) {
                    if (handler) handler(list, std::nullopt);
                }
            });
    }
}

void ZRHealthDataService::requestCMPedometerDatasStartDate(phone::Date startDate, phone::Date endDate,
                                                           ListHandler handler) {
    auto& helper = ZRDateHelper::sharedHelper();
    auto s = helper.beginTimeCurrentDate(startDate);
    auto e = helper.endTimeCurrentDate(endDate);
    // Rounding up counts a day that ends just short of midnight as whole: 259199 s / 86400 is
    // 2.99999 and gives 3. An end on a day before the start gives 0 or less, and then the handler
    // is not called.
    auto days = static_cast<int64_t>(std::ceil(e.timeIntervalSince(s) / kDaySeconds));
    requestCMPedometerDataWithDays(days, e, std::move(handler));
}

void ZRHealthDataService::updatePedometerCurrentDateWithHandler(DataHandler handler) {
    // The start is fixed at the time of the call, so counting from a new day needs another call
    // after midnight.
    requestPedometerWithStartDate(ZRDateHelper::sharedHelper().beginTimeCurrentDate(phone::Date::now()),
                                  std::move(handler));
}

void ZRHealthDataService::requestPedometerWithStartDate(phone::Date startDate, DataHandler handler) {
    auto& pedometer = phone::Pedometer::shared();
    // Stops running updates first, so the new start date and handler replace the earlier ones.
    pedometer.stopPedometerUpdates();
    pedometer.startPedometerUpdates(startDate, std::move(handler));
}

void ZRHealthDataService::requestStopPedometerUpdates() { phone::Pedometer::shared().stopPedometerUpdates(); }
