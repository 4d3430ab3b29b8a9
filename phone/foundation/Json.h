#pragma once
// JSON values of the phone layer: dictionaries keep the order their keys were inserted in,
// which the request envelope and some replies rely on.
#include <nlohmann/json.hpp>

namespace phone {
using Json = nlohmann::ordered_json;
}
