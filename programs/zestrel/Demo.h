#pragma once
// The host's demo: what the app can do so far, shown against an API server (the API double).
#include <string>

// Stores a demo login (or reopens the one stored by an earlier run), sends one call in the
// request envelope to `server` and prints the round trip as the app's API log kept it.
// Answers the process exit code.
int runDemo(const std::string& server);
