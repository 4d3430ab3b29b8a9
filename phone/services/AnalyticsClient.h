#pragma once
// The usage-analytics client: a real local implementation that appends every event to an event
// log file, one JSON object a line ({"time": seconds since 1970, "event": id}), so a test or a
// user can see what the app recorded. Thread-safe; never throws from event().
#include <mutex>
#include <string>
#include <vector>

#include "phone/foundation/Json.h"

namespace phone {

struct AnalyticsConfiguration {
    std::string appKey;     // identifies the app to the analytics service; never written to the log
    int reportPolicy = 0;   // the service's report policy (1: batch mode)
    std::string channelId;
};

class AnalyticsClient {
public:
    static AnalyticsClient& shared();

    // Starts the client; events recorded before it are written now, in their order.
    void start(const AnalyticsConfiguration& configuration);
    bool isStarted() const;
    AnalyticsConfiguration configuration() const;

    void setBackgroundSendingEnabled(bool enabled);
    bool backgroundSendingEnabled() const;
    void setCrashReportEnabled(bool enabled);
    bool crashReportEnabled() const;

    // The event log. Default: "analytics-events.log" in the app's caches folder, chosen at the
    // first write.
    void setLogPath(const std::string& path);
    std::string logPath() const;

    // Records one plain event (no attributes, no label). A failed write is reported through the
    // logger at error level; the event is then lost, the app goes on.
    void event(const std::string& eventId);

    // The events in the log, oldest first (empty when there is no log).
    std::vector<Json> loggedEvents() const;

    // Back to the state before start (tests).
    void reset();

private:
    AnalyticsClient() = default;
    void appendLocked(const Json& line);
    std::string logPathLocked() const;

    mutable std::mutex mutex_;
    AnalyticsConfiguration configuration_;
    bool started_ = false;
    bool backgroundSending_ = false;
    bool crashReport_ = true;
    mutable std::string logPath_;
    std::vector<Json> pending_;
};

}  // namespace phone
