#pragma once
// The server's side of the weight target and the profile weight: one plan per user in the
// double's table plans (card/getplan answers it as data.settings[], card/updateplan replaces
// it, plan_result 0 clears it) and the weights sent to updateWeight.shtml in table
// profile_weights, in arrival order.
#include <string>
#include <vector>

#include "tests/support/ApiDouble.h"

namespace zestrel::testing {

void installBodyPaths(ApiDouble& api);

// The weights `userId` sent to updateWeight.shtml, oldest first.
std::vector<double> profileWeights(ApiDouble& api, const std::string& userId);
// Stores a plan for `userId` as the server would hold it (setting_value 0 is a cleared plan).
void seedWeightPlan(ApiDouble& api, const std::string& userId, double settingValue, double beforeValue,
                    const std::string& startDay, const std::string& endDay);

}  // namespace zestrel::testing
