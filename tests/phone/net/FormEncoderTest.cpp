/*
 * Pins down the exact text FormEncoder::encode produces by comparing a table of JSON parameters
 * with literal strings, then checks that input of other shapes is refused with an exception.
 * HttpClientTest compares its requests with the output of encode itself, so a change in the
 * encoding shows up here and not there.
 */
#include "phone/net/FormEncoder.h"

#include <gtest/gtest.h>

#include "phone/foundation/Error.h"
#include "phone/net/HttpError.h"

using phone::FormEncoder;
using phone::Json;

namespace {

struct EncodeCase {
    const char* what;
    Json params;
    const char* expected;
};

// Names sort by byte value, which puts "C" before "a". In the nested braces, Json turns a list of
// pairs that start with a string into a dictionary, while {3, 4} becomes an array; a new row must
// keep that shape in mind.
TEST(FormEncoder, EncodesParametersAsTheServerReadsThem) {
    const EncodeCase cases[] = {
        {"null gives nothing", nullptr, ""},
        {"empty dictionary gives nothing", Json::object(), ""},
        {"keys in ascending order", Json{{"b", "2"}, {"a", "1"}, {"C", "3"}}, "C=3&a=1&b=2"},
        {"nested dictionary as name[key], its keys sorted",
         Json{{"phead", {{"uid", ""}, {"aid", "x"}}}, {"data", "{}"}},
         "data=%7B%7D&phead%5Baid%5D=x&phead%5Buid%5D="},
        {"integers, whole and fractional doubles, booleans",
         Json{{"i", 0}, {"n", -12}, {"w", 60.0}, {"f", 1450000000.25}, {"t", true}, {"z", false}},
         "f=1450000000.25&i=0&n=-12&t=1&w=60&z=0"},
        {"null member is its bare name", Json{{"a", nullptr}, {"b", "x"}}, "a&b=x"},
        {"array members repeat name[]", Json{{"add_cards", {3, 4}}}, "add_cards%5B%5D=3&add_cards%5B%5D=4"},
        {"reserved characters are escaped", Json{{"k", ":#[]@!$&'()*+,;="}},
         "k=%3A%23%5B%5D%40%21%24%26%27%28%29%2A%2B%2C%3B%3D"},
        {"query characters that stay", Json{{"k", "aZ09-._~/?"}}, "k=aZ09-._~/?"},
        {"space, percent, quote and controls", Json{{"k", "a b%\"\n"}}, "k=a%20b%25%22%0A"},
        {"UTF-8 bytes", Json{{"msg", "数据"}}, "msg=%E6%95%B0%E6%8D%AE"},
        {"escaped names", Json{{"a b", "1"}}, "a%20b=1"},
        {"compact JSON text as a value", Json{{"data", R"({"token":"t","data":{"a":1}})"}},
         "data=%7B%22token%22%3A%22t%22%2C%22data%22%3A%7B%22a%22%3A1%7D%7D"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormEncoder::encode(c.params), c.expected) << c.what;
}

TEST(FormEncoder, RefusesParametersThatAreNotADictionary) {
    // Null is left out on purpose: it counts as an empty parameter set, as the first table row
    // shows.
    for (const Json& bad : {Json::array({1, 2}), Json("text"), Json(3)}) {
        try {
            FormEncoder::encode(bad);
            // Reached only if encode returned normally; the loop then goes on to the next value.
            ADD_FAILURE() << "accepted " << bad.dump();
        } catch (const phone::Exception& e) {
            EXPECT_EQ(e.error().domain, phone::HttpError::kDomain);
            EXPECT_EQ(e.error().code, phone::HttpError::BadParameters);
        }
    }
}

}  // namespace
