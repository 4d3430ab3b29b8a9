#pragma once
// A test fixture that runs one API double per test: started in SetUp, stopped in TearDown.
//   class MyTest : public zestrel::testing::ApiDoubleTest {};
//   TEST_F(MyTest, X) { api.on(ApiDouble::api("card"), ...); ... api.baseURL() ... }
#include <gtest/gtest.h>

#include "tests/support/ApiDouble.h"

namespace zestrel::testing {

class ApiDoubleTest : public ::testing::Test {
protected:
    void SetUp() override { api.start(); }
    void TearDown() override { api.stop(); }

    ApiDouble api;
};

}  // namespace zestrel::testing
