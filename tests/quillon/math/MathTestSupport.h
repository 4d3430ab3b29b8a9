#pragma once
// Turns the engine's assertion stop into an exception for the duration of a test; reports
// (report-and-continue checks) are counted and the checked code goes on.
#include <stdexcept>
#include <string>

#include "quillon/base/QLMacros.h"

namespace quillon {
namespace test {

struct AssertionFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ThrowingAssertions {
public:
    ThrowingAssertions() {
        quillon::setAssertionHook([this](const quillon::AssertionInfo& info) {
            _message = info.message ? info.message : "";
            ++_count;
            if (info.fatal) {
                throw AssertionFailure(info.condition);
            }
        });
    }
    ~ThrowingAssertions() { quillon::setAssertionHook(nullptr); }
    ThrowingAssertions(const ThrowingAssertions&) = delete;
    ThrowingAssertions& operator=(const ThrowingAssertions&) = delete;

    const std::string& lastMessage() const { return _message; }
    int count() const { return _count; }

private:
    std::string _message;
    int _count = 0;
};

// Report-and-continue: records the failure and lets the checked code go on.
class RecordingAssertions {
public:
    RecordingAssertions() {
        quillon::setAssertionHook([this](const quillon::AssertionInfo& info) {
            _message = info.message ? info.message : "";
            ++_count;
        });
    }
    ~RecordingAssertions() { quillon::setAssertionHook(nullptr); }
    RecordingAssertions(const RecordingAssertions&) = delete;
    RecordingAssertions& operator=(const RecordingAssertions&) = delete;

    const std::string& lastMessage() const { return _message; }
    int count() const { return _count; }

private:
    std::string _message;
    int _count = 0;
};

}  // namespace test
}  // namespace quillon
