#pragma once
// quillon::network::HttpResponse: the outcome of one exchange, handed to the request's callback on
// the engine thread. It holds a reference on its request.
#include <cstdint>
#include <string>
#include <vector>

#include "quillon/network/QLHttpRequest.h"

namespace quillon {
namespace network {

class HttpResponse : public quillon::Ref {
public:
    // Takes a reference on a non-null request.
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return _pHttpRequest; }
    bool isSucceed() const { return _succeed; }
    void setSucceed(bool value) { _succeed = value; }
    std::vector<char>* getResponseData() { return &_responseData; }
    std::vector<char>* getResponseHeader() { return &_responseHeader; }
    int64_t getResponseCode() const { return _responseCode; }
    void setResponseCode(int64_t value) { _responseCode = value; }
    const char* getErrorBuffer() const { return _errorBuffer.c_str(); }
    void setErrorBuffer(const char* value) { _errorBuffer = value ? value : ""; }
    const std::string& getResponseDataString() const { return _responseDataString; }

    // The client's delivery: the response takes over a reference the caller already holds.
    struct AdoptRequest {};
    HttpResponse(HttpRequest* request, AdoptRequest) : _pHttpRequest(request) {}

protected:
    HttpRequest* _pHttpRequest = nullptr;
    bool _succeed = false;
    std::vector<char> _responseData;
    std::vector<char> _responseHeader;
    int64_t _responseCode = -1;
    std::string _errorBuffer;
    std::string _responseDataString;
};

}  // namespace network
}  // namespace quillon
