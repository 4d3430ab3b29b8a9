#pragma once
// The engine's common macros: namespaces, assertions, safe release.
//
// Every engine assertion is a contract on the caller. A failed one goes through one path
// (quillon::assertionFailed, QLScriptSupport.cpp): it is offered to the script engine, logged as
// "Assert failed: <message>" and then stops the program. Tests install a hook that throws
// instead of stopping, so a contract violation can be observed.
//
// A few checks only report (QLREPORT): the message is offered and logged the same way, the hook
// is called with fatal == false, and without a hook the program goes on; the caller then takes
// the neutral path it documents.
#include <functional>

#define NS_QL_BEGIN namespace quillon {
#define NS_QL_END }
#define USING_NS_QL using namespace quillon

namespace quillon {

struct AssertionInfo {
    const char* condition;  // text of the failed condition
    const char* message;    // nullptr for a plain assertion without a message
    const char* file;
    int line;
    const char* function;
    bool fatal = true;      // false for QLREPORT: the caller goes on when the hook returns
};

// Called for every failed QLASSERT / QLASSERT_PLAIN. Does not return unless a hook is installed
// that returns (report-and-continue is only for the few callers that ask for it).
void assertionFailed(const AssertionInfo& info);

// Offered to the script engine and logged like assertionFailed, then handed to the hook with
// fatal == false; returns (without a hook, or when the hook returns) so the caller can go on.
void assertionReported(const AssertionInfo& info);

// Replaces the final "stop the program" step. Tests install a hook that throws; pass nullptr to
// restore the default (abort with the platform's failed-assertion report).
using AssertionHook = std::function<void(const AssertionInfo&)>;
void setAssertionHook(AssertionHook hook);

}  // namespace quillon

#define QLASSERT(cond, msg)                                                                  \
    do {                                                                                     \
        if (!(cond)) {                                                                       \
            ::quillon::assertionFailed({#cond, (msg), __FILE__, __LINE__, __func__});        \
        }                                                                                    \
    } while (0)

// A plain assertion: no message, no log line, only the stop.
#define QLASSERT_PLAIN(cond)                                                                 \
    do {                                                                                     \
        if (!(cond)) {                                                                       \
            ::quillon::assertionFailed({#cond, nullptr, __FILE__, __LINE__, __func__});      \
        }                                                                                    \
    } while (0)

// A reporting check: logs and calls the hook, then continues with the caller's neutral path.
#define QLREPORT(cond, msg)                                                                  \
    do {                                                                                     \
        if (!(cond)) {                                                                       \
            ::quillon::assertionReported({#cond, (msg), __FILE__, __LINE__, __func__, false}); \
        }                                                                                    \
    } while (0)

namespace quillon {
// The engine's one GL error check: reads GL's pending error once; a non-zero code is logged as
// "OpenGL error 0x%04X in %s %s %d\n" (code, the file's name without its folders, operation,
// line) and the work goes on. Answers the code (0 for none). Call it through QL_CHECK_GL_ERROR.
unsigned int checkGLError(const char* file, const char* operation, int line);
// The same check in the platform view's words: logged as "OpenGL error 0x%04X in %s %d" with
// the method's full name and the line. Both log as failed checks (quillon::logError).
unsigned int checkGLErrorInMethod(const char* method, int line);
// The log line of one GL error code.
void logGLError(unsigned int code, const char* file, const char* operation, int line);
}  // namespace quillon

#define QL_CHECK_GL_ERROR() ::quillon::checkGLError(__FILE__, __func__, __LINE__)

#define QL_SAFE_DELETE(p) do { delete (p); (p) = nullptr; } while (0)
#define QL_SAFE_DELETE_ARRAY(p) do { delete[] (p); (p) = nullptr; } while (0)
#define QL_SAFE_FREE(p) do { if (p) { free(p); (p) = nullptr; } } while (0)
#define QL_SAFE_RELEASE(p) do { if (p) { (p)->release(); } } while (0)
#define QL_SAFE_RELEASE_NULL(p) do { if (p) { (p)->release(); (p) = nullptr; } } while (0)
#define QL_SAFE_RETAIN(p) do { if (p) { (p)->retain(); } } while (0)
