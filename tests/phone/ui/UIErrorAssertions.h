#pragma once
// Expects a phone::Exception of the "phone.ui" domain with the given UiError code.
#include <gtest/gtest.h>

#include "phone/ui/UiError.h"

#define EXPECT_UI_ERROR(stmt, expectedCode)                                                 \
    do {                                                                                    \
        try {                                                                               \
            stmt;                                                                           \
            ADD_FAILURE() << "no exception from " #stmt;                                    \
        } catch (const phone::Exception& e) {                                               \
            EXPECT_EQ(e.error().domain, phone::kUiErrorDomain) << e.what();                 \
            EXPECT_EQ(e.error().code, static_cast<int64_t>(expectedCode)) << e.what();      \
        }                                                                                   \
    } while (0)
