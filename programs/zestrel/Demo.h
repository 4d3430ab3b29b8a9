#pragma once
// The host's demo: what the app can do so far, shown against an API server (the API double).
#include <cstdint>
#include <string>

// The steps the demo's pedometer counts today when the host is given no count of its own.
constexpr int64_t kDemoStepsToday = 6600;

// Feeds the stand-in pedometer `steps` steps walked today, spread over the hours from midnight up
// to now. Every process of a demo day is given the same count, so each reads the day's steps the
// first one checked in with.
void walkStepsToday(int64_t steps);

// Stores a demo login (or reopens the one stored by an earlier run), sends one call in the
// request envelope to `server` and prints the round trip as the app's API log kept it.
// Answers the process exit code.
int runDemo(const std::string& server);
