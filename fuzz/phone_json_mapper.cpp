// The phone layer's record-from-JSON mapper over any JSON text, into a record with every kind of
// property (nested keys, dates with and without a pattern, data, links and lists), and back.
#include <cstdlib>
#include <ctime>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "phone/store/JsonMapper.h"
#include "phone/store/Object.h"
#include "phone/store/Schema.h"

namespace {

// The record that FuzzRecord holds both as a single link and as list elements. Its schema names no
// primary key and no JSON keys, so its two properties go by their own names.
struct FuzzLeaf : phone::Object {
    PHONE_RECORD(FuzzLeaf)
    int64_t number = 0;
    std::string text;

    static const phone::Schema& schema() {
        static const phone::Schema s = phone::SchemaBuilder<FuzzLeaf>("FuzzLeaf")
                                           .property("number", &FuzzLeaf::number)
                                           .property("text", &FuzzLeaf::text)
                                           .build();
        return s;
    }
};

// One property for each kind the mapper has to convert, so a single JSON object can reach all the
// conversions. A new field is only exercised once it is also registered in schema().
struct FuzzRecord : phone::Object {
    PHONE_RECORD(FuzzRecord)
    std::string id;
    int32_t small = 0;
    int64_t large = 0;
    uint8_t byte = 0;
    bool flag = false;
    double real = 0;
    float single = 0;
    // Registered with a date pattern and a nested key, while the next field has neither, so the
    // two dates take different ways through the mapper.
    phone::Date stamped;
    phone::Date plain;
    std::optional<phone::Date> maybeDate;
    std::optional<int64_t> maybeNumber;
    std::optional<std::string> maybeText;
    phone::Data blob;
    phone::Json extra;
    std::shared_ptr<FuzzLeaf> leaf;
    std::vector<std::shared_ptr<FuzzLeaf>> leaves;

    static const phone::Schema& schema() {
        // Built once, on the first call, and shared by later inputs. The JSON keys differ from the
        // property names for three fields: {"record_id": "a", "result": {"small": 3}} gives id "a"
        // and small 3, while large is still looked up as "large".
        static const phone::Schema s = phone::SchemaBuilder<FuzzRecord>("FuzzRecord")
                                           .primaryKey("id", &FuzzRecord::id)
                                           .property("small", &FuzzRecord::small)
                                           .property("large", &FuzzRecord::large)
                                           .property("byte", &FuzzRecord::byte)
                                           .property("flag", &FuzzRecord::flag)
                                           .property("real", &FuzzRecord::real)
                                           .property("single", &FuzzRecord::single)
                                           .property("stamped", &FuzzRecord::stamped)
                                           .property("plain", &FuzzRecord::plain)
                                           .property("maybeDate", &FuzzRecord::maybeDate)
                                           .property("maybeNumber", &FuzzRecord::maybeNumber)
                                           .property("maybeText", &FuzzRecord::maybeText)
                                           .property("blob", &FuzzRecord::blob)
                                           .property("extra", &FuzzRecord::extra)
                                           .link("leaf", &FuzzRecord::leaf)
                                           .list("leaves", &FuzzRecord::leaves)
                                           .jsonKeys({{"id", "record_id"}, {"small", "result.small"},
                                                      {"stamped", "result.stamped"}})
                                           .jsonDateFormat("stamped", "yyyy-MM-dd HH:mm:ss.SSS")
                                           .build();
        return s;
    }
};

}  // namespace

// libFuzzer calls this once before the first input, so the zone is set before any date is parsed
// or formatted.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Dates with a pattern are local times: one zone for every run.
    ::setenv("TZ", "Asia/Shanghai", 1);
    ::tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // With exceptions turned off, malformed text gives a discarded value instead of a throw, which
    // the next test turns into the date path.
    const phone::Json json = phone::Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        // Not JSON: the text as a date in the patterns the mapper knows.
        phone::JsonMapper::parseDate(text, "yyyy-MM-dd HH:mm:ss");
        phone::JsonMapper::parseDate(text, "yyyyMMddHHmmssSSS");
        return 0;
    }
    // The elements are only mapped and written back here; the checks of the round trip are made
    // for a single record below.
    if (json.is_array()) {
        for (const auto& record : phone::JsonMapper::arrayFromJson<FuzzRecord>(json))
            phone::JsonMapper::toJson(*record);
        return 0;
    }
    auto record = phone::JsonMapper::fromJson<FuzzRecord>(json);
    if (!record) return 0;
    const phone::Json out = phone::JsonMapper::toJson(*record);
    FUZZ_CHECK(out.is_object());
    // What the mapper writes, it reads back.
    auto again = phone::JsonMapper::fromJson<FuzzRecord>(out);
    FUZZ_CHECK(again != nullptr);
    // The input is applied a second time, now over a record that already holds values, links and
    // list elements, where fromJson started from a new one.
    phone::JsonMapper::update(*again, json);
    // The date comes from the input, so the formatter meets whatever value the mapper let through;
    // the text itself is not checked.
    phone::JsonMapper::formatDate(again->stamped, "yyyy-MM-dd HH:mm:ss.SSS");
    return 0;
}
