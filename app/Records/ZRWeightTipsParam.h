#pragma once
// The headline and lines of the popup after a weight check-in.
#include <string>
#include <vector>

struct ZRWeightTipsParam {
    std::string title;
    std::vector<std::string> messages;
};
