#pragma once
// The handle of one request sent by phone::HttpClient.
#include <memory>

namespace phone {

class HttpTask {
public:
    struct State;
    explicit HttpTask(std::shared_ptr<State> state) : state_(std::move(state)) {}

    // Cancels the request. Unless its outcome was already handed over, its failure callback gets
    // the HttpError::Cancelled error on the main run loop (never inside this call) and its success
    // callback never runs. Does nothing after the outcome was delivered; safe from any thread and
    // after the client is gone.
    void cancel();
    // True once the outcome (success, failure or cancellation) is settled.
    bool isFinished() const;

private:
    std::shared_ptr<State> state_;
};

}  // namespace phone
