/*
 * Runs the HTTP server behind the API double and takes a request through its whole course. start()
 * binds the port and accepts on a thread of its own; pool threads then call serve(), which decodes
 * and records the request, copies the path's settings and picks the answer. Test and pool threads
 * share handlers, faults, delays, gates and the request log under mutex_, while tokens live in
 * db_, which has its own lock. mutex_ is not recursive, so it is let go before a handler runs.
 * stop() releases waiting requests before it joins the listening thread.
 */
#include "tests/support/ApiDouble.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <random>
#include <stdexcept>

#include "phone/foundation/RunLoop.h"

namespace zestrel::testing {
namespace {

// checkEnvelope() compares these as a set, so their order is free. A key added here must go into
// envelope() too, or what that function builds is refused.
const char* const kPheadKeys[] = {"appkey", "pversion", "aid",     "uid",   "cid",       "cversionname",
                                  "cversion", "channel", "sdk",     "sys",   "imsi",      "dpi",
                                  "local",    "lang",    "models",  "timestamp", "device_no", "net"};

// Connections waiting to be taken: all the windows of a sync of decades, with room to spare.
constexpr int kListenBacklog = 256;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Form decoding as a server does it: "+" is a space, %XX a byte; a broken escape stays as it is.
std::string unescape(const std::string& s) {
    // One pass over the input, so decoded text is not decoded again: "%2541" gives "%41", not "A".
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            // "%2B" gives 2 * 16 + 11 = 43, a plus sign that stays one, since the test for "+"
            // looks at the input and not at the output.
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Splits first and decodes afterwards, so an escaped "&" or "=" stays inside its value:
// "a=1%262&b" gives ("a", "1&2") and ("b", ""). Repeated names are kept, in the order they came.
std::vector<std::pair<std::string, std::string>> parseForm(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t start = 0;
    // After the last pair start becomes size + 1, which ends the loop. A trailing "&" leaves start
    // equal to size for one more turn, whose empty pair is skipped.
    while (start <= text.size() && !text.empty()) {
        std::size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        std::string pair = text.substr(start, end - start);
        if (!pair.empty()) {
            std::size_t eq = pair.find('=');
            if (eq == std::string::npos)
                out.emplace_back(unescape(pair), std::string());
            else
                out.emplace_back(unescape(pair.substr(0, eq)), unescape(pair.substr(eq + 1)));
        }
        start = end + 1;
    }
    return out;
}

// Closes the connection a request came on, without a reply: finds its socket by the two ports.
bool shutdownConnection(const httplib::Request& req) {
    for (int fd = 0; fd < 4096; ++fd) {
        sockaddr_storage local{}, peer{};
        socklen_t ll = sizeof local, pl = sizeof peer;
        // Numbers that are not open sockets fail here and are passed over. IPv4 is enough, as
        // start() binds to 127.0.0.1.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &ll) != 0 || local.ss_family != AF_INET) continue;
        // Accepted connections share the server's local port, so the remote port must match too. A
        // client in the same process has the two ports the other way round, and its socket is not
        // taken for the server's.
        if (ntohs(reinterpret_cast<sockaddr_in*>(&local)->sin_port) != req.local_port) continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &pl) != 0) continue;
        if (ntohs(reinterpret_cast<sockaddr_in*>(&peer)->sin_port) != req.remote_port) continue;
        // Shut down but not closed: the HTTP library still owns the descriptor and closes it
        // itself. Closing it here could let the number go to another connection before that.
        shutdown(fd, SHUT_RDWR);
        return true;
    }
    return false;
}

std::string newAid() {
    static std::mt19937_64 rng{std::random_device{}()};
    static std::mutex m;
    std::lock_guard<std::mutex> lock(m);
    char buf[33];
    // Two 64-bit draws, each padded to 16 digits, make 32 characters; the 33rd byte holds the
    // closing zero.
    std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(rng()),
                  static_cast<unsigned long long>(rng()));
    return buf;
}

}  // namespace

std::string ApiDouble::api(const std::string& path) { return "/zestrel/i/2.6/" + path; }
std::string ApiDouble::userAPI(const std::string& path) { return "/userCenter/api/i/2.6/" + path; }

// The phead goes in twice, as a field and inside the JSON text of "data", both from one object:
// aid and timestamp are taken once, so the copies agree when checkEnvelope() compares them.
phone::Json ApiDouble::envelope(const Json& params, const std::optional<std::string>& token,
                                const std::string& clientId) {
    const std::string device = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
    double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    Json phead = {{"appkey", "moxley_app"}, {"pversion", "2.6"},   {"aid", newAid()},
                  {"uid", ""},              {"cid", "1"},          {"cversionname", "1.0"},
                  {"cversion", "1"},        {"channel", "100"},    {"sdk", "100"},
                  {"sys", "10.0"},          {"imsi", device},      {"dpi", "750,1334"},
                  {"local", "CN"},          {"lang", "zh"},        {"models", "phone"},
                  {"timestamp", now},       {"device_no", device}, {"net", "WiFi"}};
    Json data = Json::object();
    data["phead"] = phead;
    // Null params leave "data" out altogether, which checkEnvelope() accepts; a value that is
    // present but not an object is refused there.
    if (!params.is_null()) data["data"] = params;
    if (token) data["token"] = *token;
    return Json{{"shandle", 0},          {"handle", 0},      {"client_id", clientId},
                {"client_secret", clientId}, {"phead", phead}, {"data", data.dump()}};
}

// The token table is made only when absent, so a database file used before keeps its tokens. The
// listed paths skip the token check, but not the envelope check.
ApiDouble::ApiDouble(const std::string& databasePath) : db_(databasePath) {
    db_.exec("CREATE TABLE IF NOT EXISTS api_tokens(token TEXT PRIMARY KEY, user_id TEXT NOT NULL)");
    for (const char* p : {"login.shtml", "oauth.shtml", "register.shtml", "getvercode.shtml", "resetpw.shtml"})
        tokenFree_.insert(userAPI(p));
}

ApiDouble::~ApiDouble() { stop(); }

// Binds before it starts the thread, so port_ is set and the kernel already queues connections
// when this returns: a client may call at once.
void ApiDouble::start(int port) {
    if (server_) throw std::runtime_error("api double: already started");
    signal(SIGPIPE, SIG_IGN);  // a client that hangs up must not end the test process
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // An earlier stop() leaves this true; unless it is cleared, delays and gates would let
        // requests through at once after a restart.
        stopping_ = false;
    }
    server_ = std::make_unique<httplib::Server>();
    // One request per connection: a stop never waits for an idle keep-alive connection.
    server_->set_keep_alive_max_count(1);
    // Sixteen requests are served at a time. One held in a delay or at a gate keeps its thread, so
    // with sixteen held the next waits in the queue, neither recorded nor counted by heldAtGate().
    server_->new_task_queue = [] { return new httplib::ThreadPool(16); };
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); };
    server_->Get(".*", handler);
    // POST bodies are read here, not by the HTTP library: it refuses form bodies over 8 KiB, far
    // below what the real server takes (a long run's track alone is hundreds of KiB).
    server_->Post(".*", [this](const httplib::Request& req, httplib::Response& res,
                               const httplib::ContentReader& reader) {
        // The request given is const, so the body or parts read below go into a copy, where
        // decode() looks for them.
        httplib::Request full = req;
        bool tooLarge = false;
        auto append = [&tooLarge](std::string& to, const char* data, size_t length) {
            if (to.size() + length > kMaxBodyBytes) {
                tooLarge = true;
                return false;
            }
            to.append(data, length);
            return true;
        };
        size_t total = 0;
        if (req.is_multipart_form_data()) {
            std::string* content = nullptr;
            reader(
                [&](const httplib::MultipartFormData& part) {
                    // The pointer stays good while later parts are added, because files is a
                    // multimap, whose elements do not move.
                    content = &full.files.emplace(part.name, part)->second.content;
                    return true;
                },
                [&](const char* data, size_t length) {
                    // Counted over the parts together: two parts of 20 MiB are each under the 32
                    // MiB limit, but the second one crosses it.
                    total += length;
                    if (total > kMaxBodyBytes) return !(tooLarge = true);
                    return content ? append(*content, data, length) : true;
                });
        } else {
            reader([&](const char* data, size_t length) { return append(full.body, data, length); });
        }
        // Answered without serve(), so an oversized request does not show in requests() and uses
        // up no fault or delay.
        if (tooLarge) return send(ApiReply::rawReply(413, "text/plain", "request body too large"), res);
        serve(full, res);
    });
    // Shared, because the server keeps the callback after start() has returned. The callback takes
    // the place of the library's own, hence its call to the default options.
    auto listening = std::make_shared<int>(-1);
    server_->set_socket_options([listening](int sock) {
        httplib::default_socket_options(sock);
        *listening = sock;
    });
    int bound = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                          : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    // Both ways of binding give -1 on failure. Dropping the server makes isRunning() false again,
    // so start() may be tried once more.
    if (bound <= 0) {
        server_.reset();
        throw std::runtime_error("api double: cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    // A sync asks for all its windows at once, each on a connection of its own (one request per
    // connection, above): past the library's listen backlog of 5 the kernel drops the attempts
    // and the client makes them again only a second later, a wait that no real server's backlog
    // makes and that the sync's figures then showed as its own. Listening again sets a deeper one.
    if (*listening >= 0) ::listen(*listening, kListenBacklog);
    port_ = bound;
    // Cleared before the thread exists: done later, it could wipe out the mark of a loop that had
    // already ended, and stop() would wait for it for ever.
    listenEnded_ = false;
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        listenEnded_ = true;
    });
}

// The order matters. Waiting requests are released first, since the join lasts until the pool has
// finished its work, and one still at a gate would hold it up. The thread is joined before the
// server it uses is destroyed.
void ApiDouble::stop() {
    if (!server_) return;
    {
        // Set under the lock the waits use, so a request cannot find the flag false and then miss
        // the notification.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    // The listening thread may not have entered its loop yet, and the server's stop() only ends a
    // running loop: wait for it to start (or to have failed) first.
    while (!server_->is_running() && !listenEnded_) std::this_thread::yield();
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
    port_ = 0;
}

bool ApiDouble::isRunning() const { return server_ != nullptr; }
int ApiDouble::port() const { return port_; }
std::string ApiDouble::baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }

// Replaces an earlier handler for the path; a request already past the look-up in serve() still
// runs the copy it took.
void ApiDouble::on(const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_[path] = std::move(handler);
}

void ApiDouble::page(const std::string& path, const std::string& html) {
    on(path, [html](const ApiRequest&) { return ApiReply::rawReply(200, "text/html; charset=utf-8", html); });
    allowWithoutToken(path);
    acceptWithoutEnvelope(path);
}

void ApiDouble::allowWithoutToken(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    tokenFree_.insert(path);
}

void ApiDouble::acceptWithoutEnvelope(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    envelopeFree_.insert(path);
}

void ApiDouble::setClientId(const std::string& clientId) {
    std::lock_guard<std::mutex> lock(mutex_);
    clientId_ = clientId;
}

// A token belongs to one user: adding it again with another userId moves it. The userId must not
// be empty, as serve() takes an empty one for an invalid token.
void ApiDouble::addToken(const std::string& token, const std::string& userId) {
    db_.exec("INSERT OR REPLACE INTO api_tokens(token, user_id) VALUES (?, ?)", {token, userId});
}

void ApiDouble::removeToken(const std::string& token) {
    db_.exec("DELETE FROM api_tokens WHERE token = ?", {token});
}

std::optional<std::string> ApiDouble::userForToken(const std::string& token) {
    auto row = db_.queryOne("SELECT user_id FROM api_tokens WHERE token = ?", {token});
    if (!row) return std::nullopt;
    return (*row)["user_id"].get<std::string>();
}

// A path has one fault at a time: a new one replaces the old, its count included, and times = 0
// removes it.
void ApiDouble::addFault(const std::string& path, Fault fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fault.times == 0)
        faults_.erase(path);
    else
        faults_[path] = fault;
}

void ApiDouble::failWithStatus(const std::string& path, int httpStatus, int times) {
    addFault(path, {FaultKind::Status, httpStatus, times});
}
void ApiDouble::failWithServerError(const std::string& path, int times) { failWithStatus(path, 500, times); }
void ApiDouble::dropConnection(const std::string& path, int times) { addFault(path, {FaultKind::Drop, 0, times}); }
void ApiDouble::answerHtml(const std::string& path, int times) { addFault(path, {FaultKind::Html, 0, times}); }
void ApiDouble::answerWithoutResult(const std::string& path, int times) {
    addFault(path, {FaultKind::NoResult, 0, times});
}

// Kept apart from the faults so that a path can have both: the request waits first and then meets
// the fault.
void ApiDouble::answerLate(const std::string& path, double seconds, int times) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (times == 0)
        delays_.erase(path);
    else
        delays_[path] = {seconds, times};
}

void ApiDouble::closeGate(const std::string& path, bool handledFirst) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Shared with the waiting requests, which still need the gate after openGate() has taken it
    // out of the map.
    auto gate = std::make_shared<Gate>();
    gate->handledFirst = handledFirst;
    gates_[path] = gate;
}

void ApiDouble::openGate(const std::string& path, bool dropAnswers) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = gates_.find(path);
        if (it == gates_.end()) return;
        // Both marks are set under one lock, so a woken request sees dropAnswers together with
        // open. With the entry erased, later requests pass freely.
        it->second->open = true;
        it->second->drop = dropAnswers;
        gates_.erase(it);
    }
    stopped_.notify_all();
}

// Counts arrivals at the present gate. The count does not go down as requests leave; it reads 0
// once openGate() has removed the gate.
int ApiDouble::heldAtGate(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = gates_.find(path);
    return it == gates_.end() ? 0 : it->second->held;
}

void ApiDouble::waitAtGate(Gate& gate) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++gate.held;
    }
    // Posted after the count is raised and with mutex_ free, so the loop it wakes can call
    // heldAtGate() and find the new number.
    phone::RunLoop::main().post([] {});
    std::unique_lock<std::mutex> lock(mutex_);
    // Delays and other gates share stopped_, so a wake-up may be meant for another request; the
    // condition is tested again each time.
    stopped_.wait(lock, [&] { return gate.open || stopping_; });
}

// Gates stay closed, and a request that has already copied its fault or delay still goes through
// with it.
void ApiDouble::clearFaults() {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.clear();
    delays_.clear();
}

std::vector<ApiRequest> ApiDouble::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<ApiRequest> ApiDouble::requestsTo(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<ApiRequest> out;
    for (const auto& r : requests_)
        if (r.path == path) out.push_back(r);
    return out;
}

ApiRequest ApiDouble::lastRequest(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
        if (it->path == path) return *it;
    throw std::runtime_error("api double: no request to " + path);
}

void ApiDouble::clearRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
}

// Does not reject a malformed request: it fills in what can be read, and checkEnvelope() leaves
// its finding in envelopeError for serve() to act on or pass over.
ApiRequest ApiDouble::decode(const httplib::Request& req) {
    ApiRequest r;
    r.method = req.method;
    r.path = req.path;
    for (const auto& h : req.headers) r.headers.emplace_back(h.first, h.second);
    if (req.is_multipart_form_data()) {
        for (const auto& entry : req.files) {
            const auto& part = entry.second;
            if (part.filename.empty())
                r.fields.emplace_back(part.name, part.content);
            else
                r.files.push_back({part.name, part.filename, part.content_type, part.content});
        }
    } else {
        r.body = req.body;
        auto q = req.target.find('?');
        if (q != std::string::npos) r.fields = parseForm(req.target.substr(q + 1));
        if (req.method == "POST") {
            auto bodyFields = parseForm(req.body);
            r.fields.insert(r.fields.end(), bodyFields.begin(), bodyFields.end());
        }
    }

    for (const auto& [name, value] : r.fields) {
        // "phead[appkey]" has 13 characters: 13 - 7 = 6 are taken from position 6, giving
        // "appkey". The size test shuts out "phead[]", which names no key.
        if (name.size() > 7 && name.compare(0, 6, "phead[") == 0 && name.back() == ']')
            r.phead[name.substr(6, name.size() - 7)] = value;
    }
    if (r.hasField("data")) {
        // With false as the last argument, bad JSON comes back as a discarded value instead of an
        // exception.
        Json parsed = Json::parse(r.field("data"), nullptr, false);
        if (!parsed.is_discarded() && parsed.is_object()) {
            r.envelope = parsed;
            if (parsed.contains("data") && parsed["data"].is_object()) r.params = parsed["data"];
        }
    }
    if (r.envelope.is_object() && r.envelope.contains("token") && r.envelope["token"].is_string())
        r.token = r.envelope["token"].get<std::string>();
    else if (r.params.contains("token") && r.params["token"].is_string())
        r.token = r.params["token"].get<std::string>();
    else if (r.hasField("token"))
        r.token = r.field("token");
    // An unknown token leaves userId empty, which is what serve() tests.
    if (r.token) {
        if (auto user = userForToken(*r.token)) r.userId = *user;
    }
    checkEnvelope(r);
    return r;
}

// Keeps the first problem found, so the order of the checks decides which message the client gets.
void ApiDouble::checkEnvelope(ApiRequest& r) const {
    auto problem = [&](const std::string& what) {
        if (r.envelopeError.empty()) r.envelopeError = what;
    };
    for (const char* f : {"shandle", "handle", "client_id", "client_secret", "data"})
        if (!r.hasField(f)) problem(std::string("missing field ") + f);
    if (!r.envelopeError.empty()) return;
    if (r.field("shandle") != "0" || r.field("handle") != "0") problem("shandle and handle must be 0");
    std::string expected;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        expected = clientId_;
    }
    if (r.field("client_id").empty()) problem("empty client_id");
    if (!expected.empty() && r.field("client_id") != expected) problem("unknown client_id");
    if (r.field("client_secret") != r.field("client_id")) problem("client_secret does not match client_id");
    for (const char* k : kPheadKeys)
        if (!r.phead.contains(k)) problem(std::string("missing phead[") + k + "]");
    // With each known key looked for above, a count of 18 also rules out extra ones.
    if (r.phead.size() != std::size(kPheadKeys)) problem("phead must have exactly 18 keys");
    if (!r.envelope.is_object()) return problem("data is not a JSON object");
    if (!r.envelope.contains("phead") || !r.envelope["phead"].is_object())
        return problem("data has no phead object");
    const Json& inner = r.envelope["phead"];
    // Equal sizes here and each inner key found below together mean that the two sets of keys are
    // the same.
    if (inner.size() != r.phead.size()) problem("data.phead and the phead fields differ");
    for (auto it = inner.begin(); it != inner.end(); ++it) {
        if (!r.phead.contains(it.key())) {
            problem("data.phead." + it.key() + " is not among the phead fields");
            continue;
        }
        std::string form = r.phead[it.key()].get<std::string>();
        bool same = true;
        if (it->is_string()) {
            same = it->get<std::string>() == form;
        } else if (it->is_number()) {
            char* end = nullptr;
            double v = std::strtod(form.c_str(), &end);
            // The form text must be a number to its end. The tolerance allows for different
            // printing of one value and grows with it: 0.000001 up to 1, but 1,700 at
            // 1,700,000,000.
            same = end && *end == '\0' && std::fabs(v - it->get<double>()) <= 1e-6 * std::max(1.0, std::fabs(v));
        }
        if (!same) problem("data.phead." + it.key() + " differs from phead[" + it.key() + "]");
    }
    if (r.envelope.contains("data") && !r.envelope["data"].is_object()) problem("data.data is not an object");
}

void ApiDouble::send(const ApiReply& reply, httplib::Response& res) {
    res.status = reply.httpStatus;
    res.set_content(reply.text(), reply.contentType.c_str());
}

// Takes one request through delay, gate, fault, handler look-up, envelope, token and handler, in
// that order. Settings are copied under one lock on arrival, so later changes to them do not touch
// this request, apart from the gate, which is shared.
void ApiDouble::serve(const httplib::Request& req, httplib::Response& res) {
    ApiRequest r = decode(req);
    std::optional<Delay> delay;
    std::optional<Fault> fault;
    Handler handler;
    std::shared_ptr<Gate> gate;
    bool tokenFree = false, envelopeFree = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(r);
        // Copied before the countdown, as erasing ends the entry. With times = 2 the first request
        // leaves 1, the second reaches 0 and erases it, and the third is on time. A negative count
        // is left alone.
        if (auto it = delays_.find(r.path); it != delays_.end()) {
            delay = it->second;
            if (it->second.times > 0 && --it->second.times == 0) delays_.erase(it);
        }
        if (auto it = faults_.find(r.path); it != faults_.end()) {
            fault = it->second;
            if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
        }
        if (auto it = handlers_.find(r.path); it != handlers_.end()) handler = it->second;
        if (auto it = gates_.find(r.path); it != gates_.end()) gate = it->second;
        tokenFree = tokenFree_.count(r.path) > 0;
        envelopeFree = envelopeFree_.count(r.path) > 0;
    }
    if (delay) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The wait gives up mutex_, so other requests go on meanwhile. stop() cuts it short; a
        // notification from openGate() does not.
        stopped_.wait_for(lock, std::chrono::duration<double>(delay->seconds), [this] { return stopping_; });
    }
    auto drop = [&] {
        if (!shutdownConnection(req)) {
            // Not found: end the reply half-way instead, which the client sees the same way.
            res.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink&) { return false; });
        }
    };
    // This gate comes before the fault, so a faulted request waits here too. It does not reach the
    // handledFirst gate below, since the fault has already answered it.
    if (gate && !gate->handledFirst) waitAtGate(*gate);
    if (fault) {
        switch (fault->kind) {
        case FaultKind::Status:
            return send(ApiReply::rawReply(fault->httpStatus, "text/html; charset=utf-8",
                                           "<html><body><h1>" + std::to_string(fault->httpStatus) +
                                               "</h1></body></html>"),
                        res);
        case FaultKind::Drop:
            return drop();
        case FaultKind::Html:
            return send(ApiReply::rawReply(200, "text/html; charset=utf-8",
                                           "<html><head><title>Sign in</title></head>"
                                           "<body>Sign in to use this network.</body></html>"),
                        res);
        case FaultKind::NoResult:
            return send(ApiReply::rawReply(200, "application/json;charset=UTF-8", R"({"data":{}})"), res);
        }
    }
    if (!handler) return send(ApiReply::rawReply(404, "text/plain", "no handler for " + r.path), res);
    if (!envelopeFree && !r.envelopeError.empty())
        return send(ApiReply::status(kStatusBadEnvelope, "bad envelope: " + r.envelopeError), res);
    if (!tokenFree && r.userId.empty())
        return send(ApiReply::status(kStatusTokenInvalid, kTokenInvalidMessage), res);
    ApiReply reply;
    try {
        // Runs without mutex_, so a handler may call the double's own methods and may block
        // without holding up other requests.
        reply = handler(r);
    } catch (const std::exception& e) {
        reply = ApiReply::rawReply(500, "text/plain", std::string("handler failed: ") + e.what());
    }
    if (gate && gate->handledFirst) waitAtGate(*gate);
    // Reached only when the handler has been called, so what it stored stays although the answer
    // is lost. When stop() ends the wait instead of openGate(), drop is still false and the reply
    // is sent.
    if (gate && gate->drop) return drop();
    send(reply, res);
}

}  // namespace zestrel::testing
