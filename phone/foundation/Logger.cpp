/*
 * Sends levelled messages to a changeable set of spdlog sinks. Impl holds the sink list, both
 * thresholds and the current spdlog logger under one mutex. Adding or clearing sinks builds a new
 * spdlog logger instead of altering the one in use, and log() and flush() copy the pointer under
 * the lock, then work outside it. The rolling file sink and the callback sink are defined here,
 * and each is guarded by its own base_sink mutex while it handles a message.
 */
#include "phone/foundation/Logger.h"

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Error.h"
#include "phone/foundation/RunLoop.h"

#include <spdlog/details/file_helper.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/sinks/syslog_sink.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace phone {

namespace {
// The return after the switch serves values outside the enumeration; they count as Info.
spdlog::level::level_enum toSpd(Logger::Level l) {
    switch (l) {
        case Logger::Level::Verbose: return spdlog::level::trace;
        case Logger::Level::Debug: return spdlog::level::debug;
        case Logger::Level::Info: return spdlog::level::info;
        case Logger::Level::Warn: return spdlog::level::warn;
        case Logger::Level::Error: return spdlog::level::err;
        case Logger::Level::Off: return spdlog::level::off;
    }
    return spdlog::level::info;
}

// spdlog's critical has no counterpart here and falls to Error with the default.
Logger::Level fromSpd(spdlog::level::level_enum l) {
    switch (l) {
        case spdlog::level::trace: return Logger::Level::Verbose;
        case spdlog::level::debug: return Logger::Level::Debug;
        case spdlog::level::info: return Logger::Level::Info;
        case spdlog::level::warn: return Logger::Level::Warn;
        default: return Logger::Level::Error;
    }
}

const char* kPattern = "%Y-%m-%d %H:%M:%S.%e [%l] %v";

class CallbackSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit CallbackSink(Logger::Callback cb) : cb_(std::move(cb)) {}

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // Passes the bare message without the pattern, copied because the payload is only a view.
        // The sink's mutex is held during the call and is not recursive, so the callback must not
        // log to the same logger.
        cb_(fromSpd(msg.level), std::string(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}

private:
    Logger::Callback cb_;
};

// A file sink that starts a new file once the current one is kRollSeconds old on the run
// loop's clock, keeping the newest kMaxFiles.
class RollingFileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    // Carries on with the newest file when it is young enough, so a restart five hours after a
    // file began appends to it. A start time later than now, as after the clock was set back,
    // begins a new file instead.
    RollingFileSink(std::string folder, std::string prefix) : folder_(std::move(folder)), prefix_(std::move(prefix)) {
        AppFolders::createDirectories(folder_);
        ::chmod(folder_.c_str(), 0700);
        double now = RunLoop::main().now();
        auto files = logFiles();
        if (!files.empty()) {
            double started = startOf(files.back());
            if (started <= now && now - started < Logger::kRollSeconds) {
                open(files.back(), started);
                return;
            }
        }
        roll(now);
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        double now = RunLoop::main().now();
        // Checked for every message, as no timer rolls the file: an idle logger keeps its old file
        // until the next line. The second test catches a clock that moved back behind the file's
        // start.
        if (now - started_ >= Logger::kRollSeconds || now < started_) roll(now);
        spdlog::memory_buf_t buf;
        formatter_->format(msg, buf);
        file_.write(buf);
    }
    void flush_() override { file_.flush(); }

private:
    std::vector<std::string> logFiles() const {
        std::vector<std::string> out;
        // With the error code given, a folder that cannot be opened yields an empty list instead
        // of throwing.
        std::error_code ec;
        for (auto& e : fs::directory_iterator(folder_, ec)) {
            std::string name = e.path().filename().string();
            // The 20 characters after the prefix are a dash, the 15 of the stamp and ".log". The
            // exact length keeps out files of a longer prefix that begins the same way.
            if (name.size() == prefix_.size() + 20 && name.compare(0, prefix_.size() + 1, prefix_ + "-") == 0 &&
                name.compare(name.size() - 4, 4, ".log") == 0)
                out.push_back(e.path().string());
        }
        std::sort(out.begin(), out.end());  // names carry the start time, so this is oldest first
        return out;
    }

    // The start time in a name "<prefix>-yyyyMMdd-HHmmss.log" (UTC).
    double startOf(const std::string& path) const {
        // Skips the prefix and its dash, then takes the 15 stamp characters, such as
        // "20240305-070809".
        std::string stamp = fs::path(path).filename().string().substr(prefix_.size() + 1, 15);
        std::tm tm{};
        if (std::sscanf(stamp.c_str(), "%4d%2d%2d-%2d%2d%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                        &tm.tm_min, &tm.tm_sec) != 6)
            return -1;
        // tm counts years from 1900 and months from 0, so 2024 and 03 become 124 and 2. timegm
        // reads the fields as UTC, matching the gmtime_r that roll() names files with.
        tm.tm_year -= 1900;
        tm.tm_mon -= 1;
        return static_cast<double>(timegm(&tm));
    }

    void open(const std::string& path, double started) {
        file_.close();
        // Lines may name the user's requests: the file is made for its owner alone before
        // anything is written (and a file left from before is narrowed the same way).
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        // The descriptor served only to create the file with its mode. A failure here is passed
        // over because file_.open below throws if the file cannot be opened.
        if (fd >= 0) ::close(fd);
        ::chmod(path.c_str(), 0600);
        // false means no truncation, so a file taken up again keeps its lines.
        file_.open(path, false);
        // Set last: if opening throws during a roll, the old start time stays and the next message
        // tries again.
        started_ = started;
    }

    void roll(double now) {
        std::time_t t = static_cast<std::time_t>(std::floor(now));
        std::tm tm{};
        gmtime_r(&t, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
        // The start is kept in whole seconds, the same value startOf() reads back from the name
        // after a restart.
        open(AppFolders::join(folder_, prefix_ + "-" + stamp + ".log"), static_cast<double>(t));
        auto files = logFiles();
        // The new file is already in the list and counts towards the limit: with 23 files, indexes
        // 0 and 1 are deleted and 21 remain.
        for (std::size_t i = 0; i + Logger::kMaxFiles < files.size(); ++i) AppFolders::removeItem(files[i]);
    }

    std::string folder_, prefix_;
    spdlog::details::file_helper file_;
    double started_ = 0;
};
}  // namespace

struct Logger::Impl {
    mutable std::mutex m;
    std::vector<spdlog::sink_ptr> sinks;
    std::shared_ptr<spdlog::logger> logger;
    Level level = Level::Verbose;
    Level consoleLevel = Level::Verbose;

    void add(spdlog::sink_ptr sink) {
        sink->set_pattern(kPattern);
        std::lock_guard<std::mutex> lk(m);
        sinks.push_back(std::move(sink));
        rebuild();
    }
    // Call with m held, except from the constructor. A fresh spdlog logger starts with default
    // settings, so the level, the flush threshold and the error handler are set again each time.
    void rebuild() {
        logger = std::make_shared<spdlog::logger>("zestrel", sinks.begin(), sinks.end());
        logger->set_level(toSpd(level));
        // Lines below Warn may wait in the file's buffer until a warning, an error or flush().
        logger->flush_on(spdlog::level::warn);
        // A failing sink must not reach the caller; report it once where a person can see it.
        logger->set_error_handler([](const std::string& msg) { std::fprintf(stderr, "phone::Logger: %s\n", msg.c_str()); });
    }
};

Logger& Logger::shared() {
    // Built once, on first use, and never deleted, so code running during static destruction can
    // still log.
    static Logger* logger = [] {
        auto* l = new Logger();
        l->addConsoleSink();
        return l;
    }();
    return *logger;
}

Logger::Logger() : impl_(new Impl) { impl_->rebuild(); }
// Defined here because unique_ptr needs the complete Impl to delete it.
Logger::~Logger() = default;

void Logger::setLevel(Level level) {
    std::lock_guard<std::mutex> lk(impl_->m);
    // Remembered as well as applied, since the next rebuild() reads it from here.
    impl_->level = level;
    impl_->logger->set_level(toSpd(level));
}

Logger::Level Logger::level() const {
    std::lock_guard<std::mutex> lk(impl_->m);
    return impl_->level;
}

void Logger::setConsoleLevel(Level level) {
    std::lock_guard<std::mutex> lk(impl_->m);
    impl_->consoleLevel = level;
    for (const auto& sink : impl_->sinks)
        if (std::dynamic_pointer_cast<spdlog::sinks::stderr_sink_mt>(sink)) sink->set_level(toSpd(level));
}

Logger::Level Logger::consoleLevel() const {
    std::lock_guard<std::mutex> lk(impl_->m);
    return impl_->consoleLevel;
}

std::optional<Logger::Level> Logger::levelNamed(const std::string& name) {
    // Names are matched exactly, in lower case: "Info" gives nullopt.
    if (name == "all" || name == "verbose" || name == "trace") return Level::Verbose;
    if (name == "debug") return Level::Debug;
    if (name == "info") return Level::Info;
    if (name == "warn" || name == "warning") return Level::Warn;
    if (name == "error") return Level::Error;
    if (name == "off") return Level::Off;
    return std::nullopt;
}

void Logger::addConsoleSink() {
    // One console is enough: the shared logger starts with it, and the app adds it again at launch.
    {
        std::lock_guard<std::mutex> lk(impl_->m);
        for (const auto& sink : impl_->sinks)
            if (std::dynamic_pointer_cast<spdlog::sinks::stderr_sink_mt>(sink)) return;
    }
    auto console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    // consoleLevel() and add() lock m themselves, and std::mutex is not recursive, so the check
    // above must have released it by now.
    console->set_level(toSpd(consoleLevel()));
    impl_->add(console);
}

void Logger::addSystemLogSink(const std::string& ident) {
    // The last argument turns the sink's formatting off: the system log gets the message without
    // the pattern's time and level.
    impl_->add(std::make_shared<spdlog::sinks::syslog_sink_mt>(ident, LOG_PID, LOG_USER, false));
}

void Logger::addFileSink(const std::string& folder, const std::string& prefix) {
    std::shared_ptr<RollingFileSink> sink;
    try {
        // The folder and file work happens before m is taken, and if it throws, the sink list is
        // unchanged. A phone::Exception passes as it is; other standard exceptions are turned into
        // one.
        sink = std::make_shared<RollingFileSink>(folder, prefix);
    } catch (const Exception&) {
        throw;
    } catch (const std::exception& e) {
        throw Exception("phone.logger", 1, std::string("cannot open log file: ") + e.what());
    }
    impl_->add(sink);
}

void Logger::addCallbackSink(Callback callback) {
    if (callback) impl_->add(std::make_shared<CallbackSink>(std::move(callback)));
}

void Logger::removeAllSinks() {
    std::lock_guard<std::mutex> lk(impl_->m);
    impl_->sinks.clear();
    // Leaves a logger without sinks, which drops messages; the thresholds stay for sinks added
    // later. A log() call already under way may still reach the old sinks.
    impl_->rebuild();
}

void Logger::log(Level level, const std::string& message) noexcept {
    // Off is a threshold, not a message level. As spdlog's highest value it would pass every
    // threshold, even Off itself.
    if (level == Level::Off) return;
    try {
        std::shared_ptr<spdlog::logger> l;
        {
            std::lock_guard<std::mutex> lk(impl_->m);
            // The copy keeps this spdlog logger and its sinks alive if another thread replaces it
            // meanwhile, and slow output does not hold up callers waiting for m.
            l = impl_->logger;
        }
        l->log(toSpd(level), spdlog::string_view_t(message.data(), message.size()));
    } catch (...) {
        // Logging must never take the caller down.
    }
}

void Logger::flush() noexcept {
    try {
        std::shared_ptr<spdlog::logger> l;
        {
            std::lock_guard<std::mutex> lk(impl_->m);
            l = impl_->logger;
        }
        l->flush();
    } catch (...) {
    }
}

}  // namespace phone
