#pragma once
// The upload state of a card's or a run's result, as stored (ZRCardResult, ZRRunningResult):
// 0 → 1 → 2 or 3, and 3 → 1 on a retry; the repair at each opening turns 1 into 3.
#include <cstdint>

struct ZRUploadStatus {
    enum : int64_t {
        kNone = 0,       // not uploaded yet
        kUploading = 1,  // under way
        kUploaded = 2,   // the server holds it
        kFailed = 3,     // the last attempt failed; the user may retry
    };
};
