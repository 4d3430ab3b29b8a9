#pragma once
// The levelled logger. Sinks: console (stderr), the system log, a file rolled every 86,400
// seconds of the run loop's clock keeping at most 21 files, and callbacks (tests, the debug
// screens). A log call never throws and may come from any thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace phone {

class Logger {
public:
    enum class Level { Verbose = 0, Debug, Info, Warn, Error, Off };
    using Callback = std::function<void(Level, const std::string&)>;

    static constexpr double kRollSeconds = 86400;
    static constexpr int kMaxFiles = 21;

    // The app's logger: a console sink at Verbose until configured.
    static Logger& shared();

    Logger();
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // Messages below `level` are dropped.
    void setLevel(Level level);
    Level level() const;
    // The console sink's own threshold (Verbose until set): messages below it reach the other
    // sinks but not the terminal. Kept for a console sink added later.
    void setConsoleLevel(Level level);
    Level consoleLevel() const;
    // The level a person names: "all", "verbose" or "trace", "debug", "info", "warn" or
    // "warning", "error", "off"; nullopt for any other text.
    static std::optional<Level> levelNamed(const std::string& name);

    // Adding a sink throws phone::Exception when it cannot be opened; logging never does.
    // A second console sink is not added (each line would show twice).
    void addConsoleSink();
    void addSystemLogSink(const std::string& ident = "zestrel");
    // Log files "<prefix>-<yyyyMMdd-HHmmss>.log" in `folder`; a new file starts when the current
    // one is 86,400 s old, and the oldest beyond 21 are deleted.
    void addFileSink(const std::string& folder, const std::string& prefix = "zestrel");
    void addCallbackSink(Callback callback);
    void removeAllSinks();

    void log(Level level, const std::string& message) noexcept;
    void verbose(const std::string& m) noexcept { log(Level::Verbose, m); }
    void debug(const std::string& m) noexcept { log(Level::Debug, m); }
    void info(const std::string& m) noexcept { log(Level::Info, m); }
    void warn(const std::string& m) noexcept { log(Level::Warn, m); }
    void error(const std::string& m) noexcept { log(Level::Error, m); }
    void flush() noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace phone
