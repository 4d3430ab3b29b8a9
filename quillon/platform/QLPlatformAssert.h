#pragma once
// A failed check that a caller's argument or a file's content can reach: the message goes the
// engine's reporting way (QLREPORT: offered to the script engine, logged as "Assert failed: %s"),
// and the operation then returns its failure value; the process goes on.
#include "quillon/base/QLMacros.h"

#define QL_PLATFORM_REPORT(msg) QLREPORT(false, msg)

// Reports `msg` and returns `ret` from the enclosing function when `cond` does not hold.
#define QL_PLATFORM_CHECK_RETURN(cond, msg, ret) \
    do {                                         \
        if (!(cond)) {                           \
            QLREPORT(false, msg);                \
            return ret;                          \
        }                                        \
    } while (0)
