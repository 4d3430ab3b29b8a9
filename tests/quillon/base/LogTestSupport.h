#pragma once
// What the engine log writes (to standard output) while a LogLines lives, for tests that look
// for a line.
#include <gtest/gtest.h>

#include <string>

namespace quillon::testing {

class LogLines {
public:
    LogLines() { ::testing::internal::CaptureStdout(); }
    ~LogLines() { text(); }
    // Everything written so far; the capture ends at the first call.
    const std::string& text() {
        if (!_done) {
            _text = ::testing::internal::GetCapturedStdout();
            _done = true;
        }
        return _text;
    }
    bool has(const std::string& line) { return text().find(line) != std::string::npos; }

private:
    std::string _text;
    bool _done = false;
};

}  // namespace quillon::testing
