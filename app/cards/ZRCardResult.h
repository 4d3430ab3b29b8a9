#pragma once
// The value of one check-in of a normal or custom card; shares its resultId with the calendar card.
#include <cstdint>
#include <string>

#include "phone/store/Object.h"
#include "phone/store/Schema.h"

class ZRCardResult : public phone::Object {
    PHONE_RECORD(ZRCardResult)
public:
    enum UploadStatus : int64_t { kNone = 0, kUploading = 1, kUploaded = 2, kFailed = 3 };

    std::string resultId;
    std::string serverResultId;
    double value = 0;
    std::string unit;
    double kcal = 0;
    int64_t uploadStatus = kNone;

    static const phone::Schema& schema();
};
