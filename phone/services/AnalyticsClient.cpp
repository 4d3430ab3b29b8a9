/*
 * Records analytics events as lines of JSON in a local file. Events that arrive before the start
 * wait in memory; starting writes them out, and later events go straight to the file. One mutex
 * guards the settings, the waiting list and the writes, so lines from different threads do not
 * mix. The methods ending in Locked expect the caller to hold that mutex, which is not recursive.
 */
#include "phone/services/AnalyticsClient.h"

#include <fstream>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Date.h"
#include "phone/foundation/Error.h"
#include "phone/foundation/Logger.h"

namespace phone {

AnalyticsClient& AnalyticsClient::shared() {
    static AnalyticsClient client;
    return client;
}

void AnalyticsClient::start(const AnalyticsConfiguration& configuration) {
    std::lock_guard<std::mutex> lock(mutex_);
    configuration_ = configuration;
    started_ = true;
    // Written under the same lock that sets started_, so no new event can get into the file ahead
    // of the waiting ones. A second start finds the list empty and only replaces the
    // configuration.
    std::vector<Json> pending;
    pending.swap(pending_);
    for (const auto& line : pending) appendLocked(line);
}

bool AnalyticsClient::isStarted() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return started_;
}

AnalyticsConfiguration AnalyticsClient::configuration() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return configuration_;
}

void AnalyticsClient::setBackgroundSendingEnabled(bool enabled) {
    std::lock_guard<std::mutex> lock(mutex_);
    backgroundSending_ = enabled;
}

bool AnalyticsClient::backgroundSendingEnabled() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return backgroundSending_;
}

void AnalyticsClient::setCrashReportEnabled(bool enabled) {
    std::lock_guard<std::mutex> lock(mutex_);
    crashReport_ = enabled;
}

bool AnalyticsClient::crashReportEnabled() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return crashReport_;
}

void AnalyticsClient::setLogPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    logPath_ = path;
}

std::string AnalyticsClient::logPath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return logPathLocked();
}

std::string AnalyticsClient::logPathLocked() const {
    // The default is looked up on first need and then kept, so merely asking for logPath() fixes
    // it too. Setting an empty path brings the default back.
    if (logPath_.empty()) {
        logPath_ = AppFolders::join(AppFolders::caches(), "analytics-events.log");
    }
    return logPath_;
}

void AnalyticsClient::event(const std::string& eventId) {
    // The time is taken here, so an event that waits for the start keeps the moment it was
    // recorded, not the moment it was written.
    Json line = {{"time", Date::now().timeIntervalSince1970()}, {"event", eventId}};
    std::lock_guard<std::mutex> lock(mutex_);
    if (!started_) {
        pending_.push_back(std::move(line));
        return;
    }
    appendLocked(line);
}

void AnalyticsClient::appendLocked(const Json& line) {
    try {
        std::string path = logPathLocked();
        // Opened anew for each event in append mode, so a changed path takes effect with the next
        // line and earlier lines are kept.
        std::ofstream out(path, std::ios::app | std::ios::binary);
        out << line.dump() << '\n';
        out.flush();
        // A stream reports failure through its state rather than by throwing, so it is tested
        // after the flush, when buffered output has been handed on.
        if (!out) {
            Logger::shared().error("analytics: cannot write the event log " + path);
        }
    } catch (const std::exception& e) {
        Logger::shared().error(std::string("analytics: ") + e.what());
    }
}

std::vector<Json> AnalyticsClient::loggedEvents() const {
    std::string path;
    {
        // The lock covers only the path; the file is read without it, so recording is not held up
        // by a long log.
        std::lock_guard<std::mutex> lock(mutex_);
        try {
            path = logPathLocked();
        } catch (const std::exception&) {
            return {};
        }
    }
    std::vector<Json> events;
    std::ifstream in(path, std::ios::binary);
    std::string text;
    while (std::getline(in, text)) {
        Json parsed = parseJsonText(text);
        // Lines that do not parse as JSON are skipped, and the rest are still returned.
        if (!parsed.is_discarded()) events.push_back(std::move(parsed));
    }
    return events;
}

void AnalyticsClient::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    configuration_ = AnalyticsConfiguration();
    started_ = false;
    backgroundSending_ = false;
    crashReport_ = true;
    // Only the remembered path is dropped; the log file stays on disk with its events.
    logPath_.clear();
    pending_.clear();
}

}  // namespace phone
