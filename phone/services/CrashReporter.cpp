/*
 * Two halves joined by a small text file. While the process dies, onFatalSignal prints its state
 * line by line to the path that start() left in gRawPath. In a later process collect() reads such
 * files, and parseRaw, symbolise and describe turn each into a readable .txt beside it. The two
 * halves share nothing in memory, so the line format written by the handler and read by parseRaw
 * must change together.
 */
#include "phone/services/CrashReporter.h"

#define UNW_LOCAL_ONLY
#include <cxxabi.h>
#include <elfutils/libdwfl.h>
#include <fcntl.h>
#include <libunwind.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"

namespace phone {

namespace {

// --- the signal handler's side: fixed buffers, write(2) only ---

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
// Bounds the walk: runaway recursion can leave thousands of frames, of which the innermost 64 are
// kept.
constexpr int kMaxFrames = 64;
constexpr size_t kAltStackSize = 64 * 1024;

// Filled by start() before the handlers go in, because the handler must not build strings or
// allocate.
char gRawPath[4096];
// Set by the first fatal signal and not cleared again. A later one, such as a fault inside the
// handler itself, skips the report and goes straight to the default action.
std::atomic<bool> gCrashing{false};

// write may take fewer bytes than asked, so the loop advances by what was taken. EINTR is retried;
// another error or a zero result ends the attempt silently, and the file simply stays shorter.
void writeAll(int fd, const char* s, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, s, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        s += w;
        n -= static_cast<size_t>(w);
    }
}

void writeText(int fd, const char* s) { writeAll(fd, s, std::strlen(s)); }

// Formats by hand because snprintf is not async-signal-safe. The digits go highest first: i = 0
// shifts by 60 bits, i = 15 by none. The 19 bytes are "0x", 16 digits and the newline, with no
// terminator, so the length is passed explicitly.
void writeHex(int fd, std::uint64_t v) {
    char buf[19] = {'0', 'x'};
    for (int i = 0; i < 16; ++i) buf[2 + i] = "0123456789abcdef"[(v >> (60 - 4 * i)) & 0xf];
    buf[18] = '\n';
    writeAll(fd, buf, sizeof buf);
}

// Fills the buffer from its end, as the digits come out lowest first. For -42 it stores the
// newline, '2', '4' and '-', then writes the 4 bytes from i onwards.
void writeNumber(int fd, long long v) {
    char buf[24];
    int i = sizeof buf;
    buf[--i] = '\n';
    bool negative = v < 0;
    // Negates in unsigned arithmetic, since -v would overflow for the smallest long long.
    unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    // The body runs at least once, so zero is printed as "0" and not as an empty line.
    do {
        buf[--i] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u > 0);
    if (negative) buf[--i] = '-';
    writeAll(fd, buf + i, sizeof buf - static_cast<size_t>(i));
}

// Writes the header lines, the frames, the memory map and "end", in the order parseRaw expects.
// Whether or not a report could be written, the signal is then raised again with its default
// action.
void onFatalSignal(int sig, siginfo_t* info, void* context) {
    if (!gCrashing.exchange(true)) {
        // Created only here, so a run without a crash leaves no raw file. Mode 0600 keeps the
        // memory map readable by the owner alone.
        int fd = ::open(gRawPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            // No newline after "signal ": writeNumber and writeHex end the line themselves.
            writeText(fd, "zestrel-crash 1\nsignal ");
            writeNumber(fd, sig);
            writeText(fd, "fault ");
            writeHex(fd, reinterpret_cast<std::uintptr_t>(info ? info->si_addr : nullptr));
            struct timespec now {};
            ::clock_gettime(CLOCK_REALTIME, &now);
            writeText(fd, "time ");
            writeNumber(fd, static_cast<long long>(now.tv_sec));
            writeText(fd, "frames\n");
            unw_cursor_t cursor;
            // Unwinding starts from the interrupted context, so the handler's own frames do not
            // appear. UNW_INIT_SIGNAL_FRAME tells libunwind that the first address is the
            // interrupted instruction and not a return address.
            if (unw_init_local2(&cursor, static_cast<unw_context_t*>(context), UNW_INIT_SIGNAL_FRAME) == 0) {
                int n = 0;
                do {
                    unw_word_t ip = 0;
                    if (unw_get_reg(&cursor, UNW_REG_IP, &ip) != 0 || ip == 0) break;
                    writeHex(fd, ip);
                } while (++n < kMaxFrames && unw_step(&cursor) > 0);
            }
            writeText(fd, "maps\n");
            // Binaries may load at other addresses in the next run, so the frame addresses mean
            // nothing later without this copy of the map.
            int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
            if (maps >= 0) {
                char buf[4096];
                ssize_t r;
                while ((r = ::read(maps, buf, sizeof buf)) > 0) writeAll(fd, buf, static_cast<size_t>(r));
                ::close(maps);
            }
            writeText(fd, "end\n");
            ::close(fd);
        }
    }
    // The signal ends the process as it would have without us: the default action, raised
    // again (pending until this handler returns, so a fault is not run a second time).
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    ::sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
}

// --- the next start's side ---

const char* signalName(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGILL: return "SIGILL";
        case SIGFPE: return "SIGFPE";
        case SIGABRT: return "SIGABRT";
        case SIGTRAP: return "SIGTRAP";
        // describe() prints the number beside the name, so a signal outside the list can still be
        // told apart.
        default: return "SIGNAL";
    }
}

// One line of the memory map, covering start up to but not including end. The offset is where in
// the file the mapping begins; the path is empty for anonymous memory.
struct Mapping {
    std::uint64_t start = 0, end = 0, offset = 0, inode = 0;
    std::string path;
};

// The raw file's contents, with frames innermost first as the handler wrote them.
struct RawCrash {
    int signal = 0;
    std::uint64_t fault = 0;
    long long time = 0;
    std::vector<std::uint64_t> frames;
    std::vector<Mapping> maps;
};

// Reads line by line, with the marker lines switching the section. A file cut short, without
// "end", still counts as long as its signal line is there; a missing or zero signal makes the
// result false.
bool parseRaw(const std::string& bytes, RawCrash& out) {
    std::istringstream in(bytes);
    std::string line;
    if (!std::getline(in, line) || line != "zestrel-crash 1") return false;
    enum { Header, Frames, Maps } part = Header;
    while (std::getline(in, line)) {
        if (line == "frames") { part = Frames; continue; }
        if (line == "maps") { part = Maps; continue; }
        if (line == "end") break;
        if (part == Header) {
            auto space = line.find(' ');
            // Header lines without a space, and keys not known below, are passed over.
            if (space == std::string::npos) continue;
            std::string key = line.substr(0, space), value = line.substr(space + 1);
            if (key == "signal") out.signal = std::atoi(value.c_str());
            else if (key == "fault") out.fault = std::strtoull(value.c_str(), nullptr, 16);
            else if (key == "time") out.time = std::atoll(value.c_str());
        } else if (part == Frames) {
            out.frames.push_back(std::strtoull(line.c_str(), nullptr, 16));
        } else {
            // start-end perms offset dev inode path
            Mapping m;
            // The widths 7 and 15 in the format leave one byte of each array for the terminator.
            char perms[8] = {}, dev[16] = {};
            unsigned long long start = 0, end = 0, offset = 0, inode = 0;
            int consumed = 0;
            // %n is not counted in sscanf's result, so six fields are a complete line. The blank
            // before it skips the padding, which leaves consumed at the first character of the
            // path; taking the rest of the line keeps a path with spaces whole.
            if (std::sscanf(line.c_str(), "%llx-%llx %7s %llx %15s %llu %n", &start, &end, perms, &offset, dev, &inode,
                            &consumed) < 6)
                continue;
            m.start = start;
            m.end = end;
            m.offset = offset;
            m.inode = inode;
            if (consumed > 0 && static_cast<size_t>(consumed) < line.size()) m.path = line.substr(static_cast<size_t>(consumed));
            out.maps.push_back(std::move(m));
        }
    }
    return out.signal != 0;
}

// A name that does not demangle, such as C's main, comes back unchanged. __cxa_demangle allocates
// its result with malloc, hence the free, which does nothing for null.
std::string demangle(const char* name) {
    int status = 0;
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : name;
    std::free(d);
    return out;
}

std::string hex(std::uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Gives one CrashFrame for each raw frame, in the same order. What cannot be resolved stays empty,
// so even without a Dwfl session the addresses, modules and offsets are filled in.
std::vector<CrashFrame> symbolise(const RawCrash& raw) {
    static const Dwfl_Callbacks callbacks = {nullptr, dwfl_standard_find_debuginfo, dwfl_offline_section_address, nullptr};
    Dwfl* dwfl = dwfl_begin(&callbacks);
    // Where each binary was loaded: the lowest mapping of its file; binaries changed since
    // the crash (another inode now) are left out, their frames named by module and offset.
    std::map<std::string, const Mapping*> lowest;
    // The leading slash leaves out entries such as [stack] and [vdso], which have no file to open.
    for (const auto& m : raw.maps)
        if (!m.path.empty() && m.path[0] == '/' && (!lowest.count(m.path) || m.start < lowest[m.path]->start))
            lowest[m.path] = &m;
    std::map<std::string, Dwfl_Module*> modules;
    if (dwfl) {
        dwfl_report_begin(dwfl);
        for (const auto& [path, m] : lowest) {
            struct stat st {};
            if (::stat(path.c_str(), &st) != 0 || static_cast<std::uint64_t>(st.st_ino) != m->inode) continue;
            std::string name = path.substr(path.rfind('/') + 1);
            // The base is where the file's first byte would lie: a mapping at 0x7f0000001000 with
            // offset 0x1000 gives 0x7f0000000000. With -1 as descriptor, libdwfl opens the path
            // itself.
            if (Dwfl_Module* mod = dwfl_report_elf(dwfl, name.c_str(), path.c_str(), -1, m->start - m->offset, false))
                modules[path] = mod;
        }
        // Ends the reporting phase; the address lookups below need the finished module list.
        dwfl_report_end(dwfl, nullptr, nullptr);
    }
    std::vector<CrashFrame> frames;
    for (size_t i = 0; i < raw.frames.size(); ++i) {
        CrashFrame f;
        f.address = raw.frames[i];
        // A return address points after its call: look the call itself up.
        std::uint64_t lookup = i == 0 ? f.address : f.address - 1;
        const Mapping* in = nullptr;
        for (const auto& m : raw.maps)
            if (lookup >= m.start && lookup < m.end) in = &m;
        if (in) {
            f.module = in->path;
            auto low = lowest.find(in->path);
            // Measured from the binary's lowest mapping, not from the segment hit, and from the
            // address shown, not the lookup. With the lowest at 0x7f0000000000, address
            // 0x7f0000001234 gives 0x1234.
            f.offset = f.address - (low != lowest.end() ? low->second->start : in->start);
        }
        auto mod = in ? modules.find(in->path) : modules.end();
        if (mod != modules.end()) {
            if (const char* name = dwfl_module_addrname(mod->second, lookup)) f.function = demangle(name);
            if (Dwfl_Line* line = dwfl_module_getsrc(mod->second, lookup)) {
                int lineNo = 0;
                if (const char* file = dwfl_lineinfo(line, nullptr, &lineNo, nullptr, nullptr, nullptr)) {
                    f.file = file;
                    f.line = lineNo;
                }
            }
        }
        frames.push_back(std::move(f));
    }
    // Frees the names and paths libdwfl handed out; the frames hold their own string copies by
    // now.
    if (dwfl) dwfl_end(dwfl);
    return frames;
}

std::string describe(const CrashReport& r) {
    // Stays "?" when gmtime_r cannot express the time.
    char when[64] = "?";
    std::time_t t = static_cast<std::time_t>(r.time);
    std::tm tm {};
    if (::gmtime_r(&t, &tm)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &tm);
    std::ostringstream out;
    out << "Crash report\n"
        << "Time: " << when << "\n"
        << "Signal: " << r.signal << " (" << r.signalName << ")\n"
        << "Fault address: " << hex(r.faultAddress) << "\n"
        << "Stack:\n";
    for (size_t i = 0; i < r.frames.size(); ++i) {
        const CrashFrame& f = r.frames[i];
        // A complete line reads "#0 0x0000000000401136 main (/bin/demo + 0x0000000000001136) at
        // demo.cpp:12"; the module and source parts drop out when unknown.
        out << "#" << i << " " << hex(f.address) << " " << (f.function.empty() ? "???" : f.function);
        if (!f.module.empty()) out << " (" << f.module << " + " << hex(f.offset) << ")";
        if (!f.file.empty()) out << " at " << f.file << ":" << f.line;
        out << "\n";
    }
    return out.str();
}

}  // namespace

CrashReporter& CrashReporter::shared() {
    static CrashReporter reporter;
    return reporter;
}

std::vector<CrashReport> CrashReporter::collect(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<CrashReport> made;
    std::error_code ec;
    std::vector<fs::path> raws;
    // Paths are gathered first because the loop below removes and adds files in this same folder.
    // With the error code, a missing folder yields no entries instead of an exception.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".raw") raws.push_back(entry.path());
    std::sort(raws.begin(), raws.end());
    for (const auto& path : raws) {
        RawCrash raw;
        std::string bytes;
        // A failed read leaves bytes empty, which parseRaw then rejects.
        try {
            bytes = AppFolders::readFile(path.string());
        } catch (const std::exception&) {
        }
        // Removed before parsing, so a file that brought this process down would not be met again
        // at the next start.
        AppFolders::removeItem(path.string());
        if (!parseRaw(bytes, raw)) {
            Logger::shared().error("CrashReporter: dropped an unreadable crash file");
            continue;
        }
        CrashReport r;
        r.signal = raw.signal;
        r.signalName = signalName(raw.signal);
        r.faultAddress = raw.fault;
        r.time = static_cast<double>(raw.time);
        r.frames = symbolise(raw);
        r.text = describe(r);
        char name[64];
        std::time_t t = static_cast<std::time_t>(raw.time);
        std::tm tm {};
        ::gmtime_r(&t, &tm);
        std::strftime(name, sizeof name, "crash-%Y%m%d-%H%M%S", &tm);
        std::string stem = AppFolders::join(folder, name);
        r.path = stem + ".txt";
        // Crashes within the same second share a stem: the first gets stem.txt, the next
        // stem-2.txt, then stem-3.txt.
        for (int n = 2; AppFolders::fileExists(r.path); ++n) r.path = stem + "-" + std::to_string(n) + ".txt";
        try {
            // A failed write is only logged; the report is still returned with its text and
            // frames.
            AppFolders::writeFileAtomically(r.path, r.text, 0600);
        } catch (const std::exception& e) {
            Logger::shared().error(std::string("CrashReporter: cannot keep the report: ") + e.what());
        }
        made.push_back(std::move(r));
    }
    return made;
}

// started_ is set only at the very end, so a call that failed on the folder or the path length can
// be repeated.
void CrashReporter::start(const std::string& folder) {
    if (started_) return;
    folder_ = folder.empty() ? AppFolders::join(AppFolders::caches(), "CrashReports") : folder;
    try {
        AppFolders::createDirectories(folder_);
    } catch (const std::exception& e) {
        Logger::shared().error(std::string("CrashReporter: cannot make its folder: ") + e.what());
        return;
    }
    // Must come before the handlers are installed: process ids are reused, and a new crash under
    // the same id would truncate the old raw file.
    std::vector<CrashReport> previous = collect(folder_);
    if (!previous.empty()) {
        pending_ = previous.back();
        Logger::shared().warn("CrashReporter: the previous run crashed (" + pending_->signalName + "), report kept in " +
                              pending_->path);
    }
    std::string raw = AppFolders::join(folder_, "crash-" + std::to_string(::getpid()) + ".raw");
    // The terminator needs a byte too, so the longest path that fits has 4095 characters.
    if (raw.size() >= sizeof gRawPath) {
        Logger::shared().error("CrashReporter: the report folder's path is too long");
        return;
    }
    std::memcpy(gRawPath, raw.c_str(), raw.size() + 1);

    // The handler runs on a stack of its own, so an overflowed stack can still be reported.
    // One for the life of the process, however often the reporter starts.
    static void* altStack = std::malloc(kAltStackSize);
    stack_t alt {};
    alt.ss_sp = altStack;
    alt.ss_size = kAltStackSize;
    // sigaltstack applies to the calling thread. Without the memory the handlers are still
    // installed and run on the ordinary stack.
    if (alt.ss_sp) ::sigaltstack(&alt, nullptr);
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    // SA_SIGINFO selects the three-argument handler, which supplies the fault address and context;
    // without SA_ONSTACK the alternate stack would be ignored.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    ::sigemptyset(&action.sa_mask);
    // Comes last, since from here on the handler can run and needs gRawPath and its stack ready.
    for (int sig : kSignals) ::sigaction(sig, &action, nullptr);
    started_ = true;
}

}  // namespace phone
