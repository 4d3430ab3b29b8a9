#pragma once
// What every benchmark with an anchor (the same work done the plain way: SQLite by hand, libcurl,
// libpng, GLM, ...) shares: after the usual table it prints each subject's ratio to its anchor,
// taken from the medians of repetitions that ran interleaved with the anchor's, so that the load
// of a shared machine falls on both sides alike. A single run of each side, or a mean pulled by
// one slow repetition, is not a figure to compare.
//
//   int main(int argc, char** argv) {
//       return zestrel::bench::runAnchored(argc, argv, "store vs hand-written SQLite",
//                                          {{"BM_StoreInsert", "BM_SQLiteInsert", "insert 10k"}});
//   }
//
// Unless the command line says otherwise, runAnchored turns on
// --benchmark_enable_random_interleaving and asks for kDefaultRepetitions repetitions.
// Wall and CPU time are both printed: a side that waits by spinning shows it in its CPU time.
// With ZESTREL_BENCH_SUMMARY naming a file, each line of the summary is also appended to it,
// tab-separated (scripts/bench.sh gathers them): title, what, subject, anchor, repetitions, wall,
// anchor wall, cpu, anchor cpu (seconds).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zestrel::bench {

constexpr int kDefaultRepetitions = 9;
// A benchmark whose work runs in other processes puts their CPU time in this counter (seconds
// per iteration, benchmark::Counter::kAvgIterations); the summary takes it as the CPU time.
constexpr const char* kCpuCounter = "cpu_s";

struct AnchorPair {
    AnchorPair(std::string subject_, std::string anchor_, std::string label_ = {}, std::string delivered_ = {})
        : subject(std::move(subject_)), anchor(std::move(anchor_)), label(std::move(label_)),
          delivered(std::move(delivered_)) {}

    std::string subject;  // a benchmark's name, with its arguments: "BM_Scan/100000"
    // The anchor's name; several names parted by '|' are the anchor's setups, and the one with
    // the lowest median CPU time in this run (see `delivered`) is the anchor (its name is printed
    // after the line).
    std::string anchor;
    std::string label;    // what the line compares; empty: the subject's name
    // A counter of what each side delivered (pictures shown, say: more is more work done), when
    // a setup that delivers less also costs less: only the setups that deliver at least as much
    // as the subject are candidates (all of them when none does: then the one that delivers the
    // most). Empty: every setup is.
    std::string delivered;
};

inline double medianOf(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline std::string machineLoad() {
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) != 3) return "unknown";
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %.1f %.1f", load[0], load[1], load[2]);
    return text;
}

// The console table, plus the side-by-side summary in Finalize.
class AnchorReporter : public benchmark::ConsoleReporter {
public:
    AnchorReporter(std::string title, std::vector<AnchorPair> pairs)
        : title_(std::move(title)), pairs_(std::move(pairs)), loadAtStart_(machineLoad()) {}

    // The key of a run: its function name and arguments ("BM_Scan/100000").
    static std::string keyOf(const Run& run) {
        const auto& n = run.run_name;
        return n.args.empty() ? n.function_name : n.function_name + "/" + n.args;
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
            Samples& s = samples_[keyOf(run)];
            s.wall.push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
            auto counted = run.counters.find(kCpuCounter);
            s.cpu.push_back(counted != run.counters.end() ? double(counted->second)
                                                          : run.cpu_accumulated_time / static_cast<double>(run.iterations));
            for (const auto& c : run.counters) s.counters[c.first].push_back(double(c.second));
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Seconds per iteration, the median of the repetitions; 0 when the benchmark did not run.
    double wall(const std::string& key) const { return medianIn(key, &Samples::wall); }
    double cpu(const std::string& key) const { return medianIn(key, &Samples::cpu); }
    // A counter's median over the repetitions (as the run reported it); 0 when it has none.
    double counter(const std::string& key, const std::string& name) const {
        auto it = samples_.find(key);
        if (it == samples_.end()) return 0;
        auto c = it->second.counters.find(name);
        return c == it->second.counters.end() ? 0 : medianOf(c->second);
    }
    size_t repetitions(const std::string& key) const {
        auto it = samples_.find(key);
        return it == samples_.end() ? 0 : it->second.wall.size();
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%s: medians of interleaved repetitions (machine load %s at the start, %s at the end)\n",
                    title_.c_str(), loadAtStart_.c_str(), machineLoad().c_str());
        std::printf("  %-34s %4s %12s %12s %8s %12s %12s %8s\n", "what", "reps", "wall", "anchor", "ratio", "cpu",
                    "anchor cpu", "ratio");
        const char* summaryPath = std::getenv("ZESTREL_BENCH_SUMMARY");
        FILE* summary = summaryPath && *summaryPath ? std::fopen(summaryPath, "a") : nullptr;
        for (const auto& p : pairs_) {
            const std::string anchor = fastestSetup(p.anchor, p.subject, p.delivered);
            const double sw = wall(p.subject), aw = wall(anchor);
            if (sw <= 0 || aw <= 0) continue;
            const double sc = cpu(p.subject), ac = cpu(anchor);
            std::printf("  %-34s %4zu %12s %12s %8.3f %12s %12s %8s%s\n",
                        (p.label.empty() ? p.subject : p.label).c_str(),
                        std::min(repetitions(p.subject), repetitions(anchor)), duration(sw).c_str(),
                        duration(aw).c_str(), sw / aw, duration(sc).c_str(), duration(ac).c_str(),
                        ac > 0 ? format("%.3f", sc / ac).c_str() : "-",
                        setupNote(p, anchor).c_str());
            if (summary)
                std::fprintf(summary, "%s\t%s\t%s\t%s\t%zu\t%.9g\t%.9g\t%.9g\t%.9g\n", title_.c_str(),
                             (p.label.empty() ? p.subject : p.label).c_str(), p.subject.c_str(), anchor.c_str(),
                             std::min(repetitions(p.subject), repetitions(anchor)), sw, aw, sc, ac);
        }
        if (summary) std::fclose(summary);
        std::fflush(stdout);
    }

    // Of the anchor's setups ("A|B"), the one with the lowest median CPU time that ran; with a
    // `delivered` counter, among those that delivered at least what `subject` did (or, when none
    // did, the one that delivered the most).
    std::string fastestSetup(const std::string& anchor, const std::string& subject = {},
                             const std::string& delivered = {}) const {
        std::vector<std::string> ran;
        for (size_t begin = 0; begin <= anchor.size();) {
            size_t end = anchor.find('|', begin);
            if (end == std::string::npos) end = anchor.size();
            const std::string name = anchor.substr(begin, end - begin);
            if (repetitions(name) > 0) ran.push_back(name);
            begin = end + 1;
        }
        if (!delivered.empty() && !ran.empty()) {
            const double need = counter(subject, delivered);
            std::vector<std::string> enough;
            for (const auto& name : ran)
                if (counter(name, delivered) >= need) enough.push_back(name);
            if (enough.empty()) {
                auto most = std::max_element(ran.begin(), ran.end(), [&](const std::string& a, const std::string& b) {
                    return counter(a, delivered) < counter(b, delivered);
                });
                return *most;
            }
            ran = enough;
        }
        std::string best;
        for (const auto& name : ran)
            if (best.empty() || cpu(name) < cpu(best)) best = name;
        return best.empty() ? anchor : best;
    }

    // After a line: the setup that counted, when the anchor has several, and what each side
    // delivered, when that decides.
    std::string setupNote(const AnchorPair& p, const std::string& anchor) const {
        std::string note = anchor == p.anchor ? "" : "  (" + anchor + ")";
        if (!p.delivered.empty())
            note += "  " + p.delivered + " " + format("%.0f", counter(p.subject, p.delivered)) + " / " +
                    format("%.0f", counter(anchor, p.delivered));
        return note;
    }

private:
    struct Samples {
        std::vector<double> wall, cpu;
        std::map<std::string, std::vector<double>> counters;
    };

    double medianIn(const std::string& key, std::vector<double> Samples::*which) const {
        auto it = samples_.find(key);
        return it == samples_.end() ? 0 : medianOf(it->second.*which);
    }

    static std::string format(const char* f, double v) {
        char text[32];
        std::snprintf(text, sizeof text, f, v);
        return text;
    }
    static std::string duration(double seconds) {
        if (seconds >= 1) return format("%.3f s", seconds);
        if (seconds >= 1e-3) return format("%.3f ms", seconds * 1e3);
        if (seconds >= 1e-6) return format("%.3f us", seconds * 1e6);
        return format("%.3f ns", seconds * 1e9);
    }

    std::string title_;
    std::vector<AnchorPair> pairs_;
    std::string loadAtStart_;
    std::map<std::string, Samples> samples_;
};

// The command line with interleaving on and kDefaultRepetitions repetitions unless it sets them.
class AnchoredArguments {
public:
    AnchoredArguments(int argc, char** argv) {
        bool repetitions = false, interleaving = false;
        for (int i = 0; i < argc; ++i) {
            const char* a = argv[i];
            repetitions = repetitions || std::strncmp(a, "--benchmark_repetitions", 23) == 0;
            interleaving = interleaving || std::strncmp(a, "--benchmark_enable_random_interleaving", 38) == 0;
            args_.push_back(a);
        }
        if (!repetitions) args_.push_back("--benchmark_repetitions=" + std::to_string(kDefaultRepetitions));
        if (!interleaving) args_.push_back("--benchmark_enable_random_interleaving=true");
        for (auto& a : args_) argv_.push_back(a.data());
        argv_.push_back(nullptr);
        argc_ = static_cast<int>(args_.size());
    }
    int& argc() { return argc_; }
    char** argv() { return argv_.data(); }

private:
    std::vector<std::string> args_;
    std::vector<char*> argv_;
    int argc_ = 0;
};

// Runs the program's benchmarks with `reporter` (after AnchoredArguments); 1 for an unknown flag.
inline int runWith(AnchorReporter& reporter, int argc, char** argv) {
    AnchoredArguments args(argc, argv);
    benchmark::Initialize(&args.argc(), args.argv());
    if (benchmark::ReportUnrecognizedArguments(args.argc(), args.argv())) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

inline int runAnchored(int argc, char** argv, std::string title, std::vector<AnchorPair> pairs) {
    AnchorReporter reporter(std::move(title), std::move(pairs));
    return runWith(reporter, argc, argv);
}

}  // namespace zestrel::bench
