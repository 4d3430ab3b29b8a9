#pragma once
// Demo history for the statistics gallery states and benchmarks: a logged-in demo user (170 cm)
// and, over the given number of days up to today, walk check-ins, catalogue check-ins with
// their calories, runs and weigh-ins, made from a fixed seed so every run stores the same days.
#include <cstdint>

class ZRStatsDemoData {
public:
    struct Options {
        int days = 3 * 365;
        bool walks = true, cards = true, runs = true, weighIns = true;
        // A weight target (from 76 to 68 kg, begun 40 days ago, ending in 50 days).
        bool target = true;
        // Above 0: today's walk counts these steps of its 10000 (the rest of the history as ever).
        int todaySteps = 0;
    };
    // Registers the records, logs the demo user in and stores the history.
    static void logInDemoUser(double profileWeight = 64.5, int64_t height = 170);
    static void store(const Options& options);
};
