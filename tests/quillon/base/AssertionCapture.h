#pragma once
// Test support: engine assertions become exceptions, reports are recorded.
#include <stdexcept>
#include <string>
#include <vector>

#include "quillon/base/QLMacros.h"

namespace quillon_test {

struct AssertionFailure : std::runtime_error {
    explicit AssertionFailure(const std::string& message) : std::runtime_error(message) {}
};

// While alive, a failed QLASSERT throws AssertionFailure (its what() is the message, or the
// condition for a plain check) and a QLREPORT is recorded in reports. With throwOnFatal false,
// failed assertions are recorded in failures and the code after them runs (the path a caller
// takes when the stop does not happen).
class AssertionCapture {
public:
    explicit AssertionCapture(bool throwOnFatal = true) {
        quillon::setAssertionHook([this, throwOnFatal](const quillon::AssertionInfo& info) {
            const std::string text = info.message ? info.message : info.condition;
            if (!info.fatal) {
                reports.push_back(text);
            } else if (throwOnFatal) {
                throw AssertionFailure(text);
            } else {
                failures.push_back(text);
            }
        });
    }
    ~AssertionCapture() { quillon::setAssertionHook(nullptr); }
    AssertionCapture(const AssertionCapture&) = delete;
    AssertionCapture& operator=(const AssertionCapture&) = delete;

    std::vector<std::string> reports;
    std::vector<std::string> failures;
};

}  // namespace quillon_test

// Expects statement to fail an engine assertion whose message is exactly text.
#define EXPECT_QLASSERT(statement, text)                                        \
    do {                                                                        \
        try {                                                                   \
            statement;                                                          \
            ADD_FAILURE() << "no assertion failed, expected: " << (text);       \
        } catch (const ::quillon_test::AssertionFailure& failure) {             \
            EXPECT_EQ(std::string(failure.what()), std::string(text));          \
        }                                                                       \
    } while (0)
