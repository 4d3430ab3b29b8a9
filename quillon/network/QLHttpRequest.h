#pragma once
// quillon::network::HttpRequest: what to send and whom to tell. A reference-counted record filled
// by the caller on the engine thread and handed to HttpClient::send.
#include <functional>
#include <string>
#include <vector>

#include "quillon/base/QLRef.h"

namespace quillon {
namespace network {

class HttpClient;
class HttpResponse;

typedef void (quillon::Ref::*SEL_HttpResponse)(HttpClient* client, HttpResponse* response);
#define httpresponse_selector(_SELECTOR) (quillon::network::SEL_HttpResponse)(&_SELECTOR)

typedef std::function<void(HttpClient* client, HttpResponse* response)> HttpRequestCallback;

class HttpRequest : public quillon::Ref {
public:
    enum class Type { GET = 0, POST = 1, PUT = 2, DELETE = 3, UNKNOWN = 4 };

    HttpRequest();
    // Gives back the reference held on the target.
    ~HttpRequest() override;

    void setRequestType(Type type) { _requestType = type; }
    Type getRequestType() const { return _requestType; }

    void setUrl(const char* url) { _url = url ? url : ""; }
    // Valid until the URL changes.
    const char* getUrl() const { return _url.c_str(); }

    // Copies the bytes; the body goes out for POST and PUT only.
    void setRequestData(const char* buffer, size_t len);
    // Null when the body is empty.
    char* getRequestData() { return _requestData.empty() ? nullptr : _requestData.data(); }
    ssize_t getRequestDataSize() const { return static_cast<ssize_t>(_requestData.size()); }

    void setTag(const char* tag) { _tag = tag ? tag : ""; }
    const char* getTag() const { return _tag.c_str(); }

    // Target form: the request holds a reference on the target while it is set.
    void setResponseCallback(quillon::Ref* target, SEL_HttpResponse selector);
    // Function form: wins over the target form at delivery.
    void setResponseCallback(const HttpRequestCallback& callback) { _callback = callback; }
    quillon::Ref* getTarget() const { return _target; }
    SEL_HttpResponse getSelector() const { return _selector; }
    const HttpRequestCallback& getCallback() const { return _callback; }

    void setUserData(void* userData) { _userData = userData; }
    void* getUserData() const { return _userData; }

    // Header lines "Name: value".
    void setHeaders(const std::vector<std::string>& headers) { _headers = headers; }
    std::vector<std::string> getHeaders() const { return _headers; }

    // "GET", "POST", "PUT", "DELETE"; null for UNKNOWN.
    static const char* methodName(Type type);

protected:
    Type _requestType = Type::UNKNOWN;
    std::string _url;
    std::vector<char> _requestData;
    std::string _tag;
    quillon::Ref* _target = nullptr;
    SEL_HttpResponse _selector = nullptr;
    HttpRequestCallback _callback;
    void* _userData = nullptr;
    std::vector<std::string> _headers;
};

}  // namespace network
}  // namespace quillon
