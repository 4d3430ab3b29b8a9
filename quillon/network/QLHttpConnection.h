#pragma once
// quillon::network::HttpConnection: one blocking HTTP exchange over libcurl, on the client's
// network thread. It keeps one easy handle so connections to the same peer are reused.
//
// TLS verification stays on (peer and host); a CA file name, when set, is the only anchor.
// The timeout is an idle timeout: connecting, or no byte received, for that long ends the
// exchange. Redirects are followed and compressed bodies decoded.
#include <cstdint>
#include <string>
#include <vector>

typedef void CURL;

namespace quillon {
namespace network {

class HttpCookie;

struct HttpExchange {
    // in
    const char* method = nullptr;  // null: the default method (GET)
    std::string url;
    std::vector<std::string> headers;
    const char* body = nullptr;
    size_t bodySize = 0;
    int timeoutSeconds = 30;
    // The bundle certificate (DER, or PEM) that is the only trust anchor; empty: the system's.
    std::string caFile;
    bool caRequired = false;  // a certificate was asked for: without a readable caFile, refuse
    HttpCookie* cookies = nullptr;  // null: cookies off
    // out
    bool succeed = false;
    int64_t code = -1;
    std::vector<char> header;
    std::vector<char> data;
    std::string error;
};

class HttpConnection {
public:
    HttpConnection();
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    // Fills the exchange's outputs. A transport failure leaves code -1, header and data empty,
    // and error the failure text (at most 255 bytes).
    void perform(HttpExchange& exchange);

    // "OK" for 200, otherwise the usual reason text ("" when unknown).
    static const char* statusString(long code);

private:
    CURL* _curl = nullptr;
};

}  // namespace network
}  // namespace quillon
