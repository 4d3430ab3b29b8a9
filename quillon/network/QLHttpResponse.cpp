/*
 * Keeps the request alive as long as its response; the destructor's release also balances a
 * reference adopted through AdoptRequest.
 */
#include "quillon/network/QLHttpResponse.h"

namespace quillon {
namespace network {

HttpResponse::HttpResponse(HttpRequest* request) : _pHttpRequest(request) {
    if (_pHttpRequest) _pHttpRequest->retain();
}

HttpResponse::~HttpResponse() {
    if (_pHttpRequest) _pHttpRequest->release();
}

}  // namespace network
}  // namespace quillon
