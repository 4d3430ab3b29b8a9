#pragma once
// The value of one check-in of a normal or custom card; shares its resultId with the calendar card.
#include <cstdint>
#include <string>

#include "app/Foundation/ZRUploadStatus.h"
#include "phone/store/Object.h"
#include "phone/store/Schema.h"

class ZRCardResult : public phone::Object {
    PHONE_RECORD(ZRCardResult)
public:
    std::string resultId;
    std::string serverResultId;
    double value = 0;
    std::string unit;
    double kcal = 0;
    int64_t uploadStatus = ZRUploadStatus::kNone;

    static const phone::Schema& schema();
};
