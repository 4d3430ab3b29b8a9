/*
 * Stores a request's body and response target, balancing the target's references so that it stays
 * alive while set.
 */
#include "quillon/network/QLHttpRequest.h"

namespace quillon {
namespace network {

HttpRequest::HttpRequest() = default;

HttpRequest::~HttpRequest() {
    if (_target) _target->release();
}

void HttpRequest::setRequestData(const char* buffer, size_t len) {
    if (!buffer || len == 0) {
        _requestData.clear();
        return;
    }
    _requestData.assign(buffer, buffer + len);
}

void HttpRequest::setResponseCallback(quillon::Ref* target, SEL_HttpResponse selector) {
    // The new target is retained before the old one is released, so setting the same target again
    // can't drop its last reference in between.
    if (target) target->retain();
    if (_target) _target->release();
    _target = target;
    _selector = selector;
}

const char* HttpRequest::methodName(Type type) {
    switch (type) {
        case Type::GET: return "GET";
        case Type::POST: return "POST";
        case Type::PUT: return "PUT";
        case Type::DELETE: return "DELETE";
        default: return nullptr;
    }
}

}  // namespace network
}  // namespace quillon
