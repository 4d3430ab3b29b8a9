#pragma once
// The crash reporter: started once at launch, it catches the fatal signals (SIGSEGV, SIGBUS,
// SIGILL, SIGFPE, SIGABRT, SIGTRAP), writes what the crash left (the signal, the fault address,
// the stack as return addresses and the process's memory map) to a raw file with nothing but
// async-signal-safe calls, and lets the signal end the process as it would have. The next start
// turns that file into a report with a symbolised stack (function, source file and line, read
// with libdw from the binaries' symbols and debug information) and keeps it in the report
// folder. A report holds no memory contents, registers, environment or arguments, so no token
// or key of the app can be in it. A frame whose binary changed since the crash is shown by
// module and offset only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace phone {

struct CrashFrame {
    std::uint64_t address = 0;  // where the frame was running (a return address, but for the first)
    std::string module;         // the binary's path
    std::uint64_t offset = 0;   // the address in the binary
    std::string function;       // demangled; empty when unknown
    std::string file;           // source file; empty when unknown
    int line = 0;
};

struct CrashReport {
    std::string path;  // the report's text file
    int signal = 0;
    std::string signalName;  // "SIGSEGV"
    std::uint64_t faultAddress = 0;
    double time = 0;  // seconds since 1970
    std::vector<CrashFrame> frames;
    std::string text;  // the report as written
};

class CrashReporter {
public:
    static CrashReporter& shared();

    // Installs the handlers (on an alternate stack, so a stack overflow is caught too) and
    // turns a crash the previous run left in `folder` into a report (default: "CrashReports"
    // in the app's caches folder). Once per process: later calls do nothing.
    void start(const std::string& folder = std::string());
    bool isStarted() const { return started_; }
    std::string folder() const { return folder_; }

    // The report made from the previous run's crash at start(), if there was one.
    const std::optional<CrashReport>& pendingReport() const { return pending_; }

    // Turns every raw crash file in `folder` into a report (the raw file goes) and answers the
    // reports made, oldest first. start() calls it; tests call it for a crash of a child process.
    static std::vector<CrashReport> collect(const std::string& folder);

private:
    CrashReporter() = default;
    bool started_ = false;
    std::string folder_;
    std::optional<CrashReport> pending_;
};

}  // namespace phone
