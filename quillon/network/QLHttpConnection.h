#pragma once
// quillon::network::HttpAsynConnection: the connection of the client's network thread; each
// processTask is one blocking HTTP exchange over libcurl. It keeps one easy handle so connections
// to the same peer are reused.
//
// TLS verification stays on (peer and host); a CA file name, when set, is the only anchor.
// Two timeouts end an exchange as a transport failure: connecting for longer than the connect
// timeout, and, once connected, no byte received for the read timeout; so do a total deadline
// and a cap on the decoded body.
// Compressed bodies are decoded. Redirects are followed (at most 16) only by requests without a
// body (GET, DELETE) and only within the origin (scheme, host, port): a POST or PUT gets the 3xx
// reply itself, so its body never goes anywhere else and https never turns into plain http.
#include <cstdint>
#include <string>
#include <utility>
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
    int timeoutSeconds = 30;      // connecting
    int readTimeoutSeconds = 0;   // idle once connected; 0: timeoutSeconds
    int totalTimeoutSeconds = 0;  // the whole exchange, redirects included; 0: none
    size_t maxReplyBytes = 0;     // largest decoded body; 0: no cap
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

class HttpAsynConnection {
public:
    HttpAsynConnection();
    ~HttpAsynConnection();
    HttpAsynConnection(const HttpAsynConnection&) = delete;
    HttpAsynConnection& operator=(const HttpAsynConnection&) = delete;

    // Fills the exchange's outputs; true when the exchange completed, whatever its status code.
    // A transport failure leaves code -1, header and data empty, and error the failure text (at
    // most 255 bytes).
    bool processTask(HttpExchange& exchange);

    // Whether both URLs have one scheme, host and port (the scheme's default port when none is
    // written); false for a URL that does not parse.
    static bool sameOrigin(const std::string& from, const std::string& to);

    // "OK" for 200, otherwise the usual reason text ("" when unknown).
    static const char* statusString(long code);

    // Starts an exchange for `srcURL`: logs it and sets the state of the one before aside.
    // processTask calls it; the exchange itself runs there, blocking.
    void startRequest(const std::string& srcURL);

    // The last exchange, as it went (the fields' values stay until the next startRequest).
    const std::string& srcURL() const { return _srcURL; }
    const std::string& sslFile() const { return _sslFile; }
    const std::vector<std::pair<std::string, std::string>>& responseHeader() const { return _responseHeader; }
    int getDataTime() const { return _getDataTime; }
    long responseCode() const { return _responseCode; }
    const char* statusString() const { return _statusString; }
    const std::string& responseError() const { return _responseError; }
    const std::string& connError() const { return _connError; }
    bool finish() const { return _finish; }

private:
    CURL* _conn = nullptr;  // the easy handle, kept from exchange to exchange
    std::string _srcURL;    // used in log lines only, without its query
    std::string _sslFile;   // the certificate that is the only anchor; empty: the system's
    std::vector<std::pair<std::string, std::string>> _responseHeader;
    std::vector<char> _responseData;  // the body as it comes, handed to the exchange at the end
    int _getDataTime = 0;             // body chunks received
    long _responseCode = 0;
    const char* _statusString = "";
    std::string _responseError;  // "Bad HTTP Response Code" for a status outside 200..299
    std::string _connError;      // the transport failure's text
    bool _finish = false;
    // The handle holds the fixed options of a plain exchange, from the last one: the next plain
    // exchange needs no reset.
    bool _plainSetUp = false;
};

}  // namespace network
}  // namespace quillon
