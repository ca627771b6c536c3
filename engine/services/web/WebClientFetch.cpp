// The web client in a browser: the same interface, limits and error paths as the desktop's, over the
// page's fetch(). Timeouts and the low-speed cut-off are checked at Poll, as on the desktop; the
// browser itself verifies TLS and refuses what the page may not reach (which ends in an Error).
#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/services/Printable.h"
#include "engine/services/WebClient.h"

// The page's JavaScript, kept as written.
// clang-format off
// The page's side: one entry per request in a table, read back by Poll. state: 0 running,
// 1 finished, 2 failed. A body that grows past the limit is cut off there, before it is kept whole.
EM_JS(void, zc_fetch_start, (double id, const char* url, const char* form, int post, double maxBody, int follow), {
    const table = Module.zcFetches || (Module.zcFetches = new Map());
    const entry = {state: 0, status: 0, body: null, error: "", headers: false, bytes: 0, controller: new AbortController()};
    table.set(id, entry);
    const init = {method: post ? "POST" : "GET", signal: entry.controller.signal, redirect: follow ? "follow" : "error",
                  cache: "no-store", credentials: "same-origin"};
    if (post) {
        // The form and address strings are copied out of C++ memory before this function returns,
        // so the caller's buffers need to live only for the duration of the call.
        init.body = UTF8ToString(form);
        init.headers = {"Content-Type": "application/x-www-form-urlencoded"};
    }
    const fail = (why) => {
        if (entry.state === 0) {
            // State 0 is left only once, so a reason that arrives late cannot replace the first
            // one.
            entry.state = 2;
            entry.error = why;
        }
    };
    fetch(UTF8ToString(url), init).then(async (reply) => {
        entry.headers = true;
        entry.status = reply.status;
        const chunks = [];
        if (reply.body) {
            // A reply without a body stream skips the loop and still finishes, with a body of zero
            // bytes.
            const reader = reply.body.getReader();
            for (;;) {
                const part = await reader.read();
                if (part.done) break;
                // Counted before the chunk is kept, so the one that crosses the limit is never
                // stored. With a limit of 100, chunks of 60 and 40 pass, while 60 and 41 make 101
                // and fail.
                entry.bytes += part.value.length;
                if (entry.bytes > maxBody) {
                    entry.tooLarge = true;
                    // The reason is recorded before the abort, so that the abort's own error
                    // cannot take its place.
                    fail("too large");
                    entry.controller.abort();
                    return;
                }
                chunks.push(part.value);
            }
        }
        const body = new Uint8Array(entry.bytes);
        let at = 0;
        for (const c of chunks) {
            // Chunks are laid end to end: sizes 3 and 5 go to offsets 0 and 3.
            body.set(c, at);
            at += c.length;
        }
        entry.body = body;
        if (entry.state === 0) entry.state = 1;
    }).catch((e) => fail(String((e && e.message) || e)));
});

// Fills what Poll needs to judge a running request; returns the state (-1: no such request).
EM_JS(int, zc_fetch_state, (double id, int* headers, double* bytes, int* tooLarge), {
    const entry = Module.zcFetches && Module.zcFetches.get(id);
    if (!entry) return -1;
    HEAP32[headers >> 2] = entry.headers ? 1 : 0;
    HEAPF64[bytes >> 3] = entry.bytes;
    HEAP32[tooLarge >> 2] = entry.tooLarge ? 1 : 0;
    return entry.state;
});

// Does not check that the entry exists, so it may be called only after zc_fetch_state has returned
// a state other than -1.
EM_JS(int, zc_fetch_status, (double id), { return Module.zcFetches.get(id).status; });

// Copies the body into `out` (room for the whole body: the size came from zc_fetch_state).
EM_JS(void, zc_fetch_body, (double id, char* out), {
    const entry = Module.zcFetches.get(id);
    if (entry.body) HEAPU8.set(entry.body, out);
});

// Writes at most `room` bytes including the closing zero, so a longer reason is cut short. The
// entry must exist here too.
EM_JS(void, zc_fetch_error, (double id, char* out, int room), {
    stringToUTF8(Module.zcFetches.get(id).error || "", out, room);
});

// Stops the transfer (if it still runs) and forgets the entry.
EM_JS(void, zc_fetch_drop, (double id), {
    const table = Module.zcFetches;
    const entry = table && table.get(id);
    if (!entry) return;
    if (entry.state === 0) entry.controller.abort();
    table.delete(id);
});
// clang-format on

namespace engine {

const char* ToString(WebState state) {
    switch (state) {
        case WebState::Finished:
            return "finished";
        case WebState::Error:
            return "error";
        case WebState::Aborted:
            return "aborted";
        case WebState::ConnectionTimedOut:
            return "connection timed out";
        case WebState::ProcessingTimedOut:
            return "processing timed out";
    }
    return "?";
}

namespace web_detail {
namespace {

// One request from Send until its callback. `result` marks the end: it is set by Send (a refusal
// or a file read), Check or Abort, and Poll delivers just the transfers that have one.
struct Transfer {
    std::uint64_t id = 0;
    WebCallback callback;
    std::string url;
    bool running = false;  // has an entry on the page's side
    double startedAt = 0;  // ms, emscripten_get_now
    // A copy taken at Send, which is why a later SetSettings leaves requests under way alone.
    WebSettings settings;
    // The low-speed window: bytes seen when it began, and when.
    double windowAt = 0;
    double windowBytes = 0;
    std::optional<WebResponse> result;
};

std::string LowerScheme(std::string_view url) {
    const auto end = url.find("://");
    if (end == std::string_view::npos) return {};
    std::string scheme(url.substr(0, end));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

// file:///path or file://localhost/path, read from the page's own file system.
WebResponse ReadFileUrl(const std::string& url, std::size_t maxBody) {
    WebResponse r;
    r.url = url;
    std::string path = url.substr(7);
    // Drops 9 characters, not 10, to keep the slash: "localhost/tmp/a" becomes "/tmp/a".
    if (path.rfind("localhost/", 0) == 0) path = path.substr(9);
    // A query or fragment is not part of a file's name (cache-busting queries are common).
    if (const auto end = path.find_first_of("?#"); end != std::string::npos) path.resize(end);
    if (path.empty() || path[0] != '/') {
        r.error = Cat("'", Printable(url), "' names no local file");
        return r;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        r.error = Cat("cannot read ", Printable(path));
        return r;
    }
    char buffer[16384];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        // Tested before appending, so the body never exceeds the limit; a file of exactly maxBody
        // bytes is accepted.
        if (r.body.size() + got > maxBody) {
            r.body.clear();
            r.error = Cat("the reply is larger than the limit of ", maxBody, " bytes");
            return r;
        }
        r.body.append(buffer, got);
    }
    // The state stays at its default, Error, until this point, so the early returns above need to
    // set only the reason.
    r.state = WebState::Finished;
    r.status = 200;
    return r;
}

}  // namespace

// The state shared by a WebClient and its handles. Handles hold it weakly, so one that outlives
// the client finds nothing and does nothing. Ids only grow and the map is ordered by them, so
// walking it visits requests in the order they were sent.
struct Client {
    WebSettings settings;
    std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers;
    // Starts at 1 because 0 is the id of an empty handle and must match no transfer.
    std::uint64_t nextId = 1;
    bool polling = false;

    // The page's table does not go away with this object, so running entries have to be stopped
    // and removed explicitly.
    ~Client() {
        for (auto& [id, t] : transfers) Release(*t);
    }

    // Safe to repeat, as `running` is cleared after the first call. The id travels as a double,
    // which holds whole numbers exactly up to 2^53.
    void Release(Transfer& t) {
        if (t.running) zc_fetch_drop(static_cast<double>(t.id));
        t.running = false;
    }

    void Drop(std::uint64_t id) {
        const auto it = transfers.find(id);
        if (it == transfers.end()) return;
        Release(*it->second);
        transfers.erase(it);
    }

    // Only records the outcome; the callback waits for Poll. A transfer that already has a result
    // keeps it.
    void Abort(std::uint64_t id) {
        const auto it = transfers.find(id);
        if (it == transfers.end() || it->second->result) return;
        Transfer& t = *it->second;
        Release(t);
        t.result = WebResponse{WebState::Aborted, 0, {}, "aborted", t.url};
    }

    // Moves a running transfer on: its end, or a timeout judged the way the desktop's does.
    void Check(Transfer& t, double now) {
        const double id = static_cast<double>(t.id);
        // Zeroed because zc_fetch_state writes nothing when it returns -1; such a request then
        // ends below with the general reason.
        int headers = 0, tooLarge = 0;
        double bytes = 0;
        const int state = zc_fetch_state(id, &headers, &bytes, &tooLarge);
        WebResponse r;
        r.url = t.url;
        if (state == 1) {
            r.state = WebState::Finished;
            r.status = zc_fetch_status(id);
            // State 1 is set after the body is assembled, so the byte count is final here and
            // equals the body's length. The string must have its full size before the page copies
            // into it.
            r.body.resize(static_cast<std::size_t>(bytes));
            if (!r.body.empty()) zc_fetch_body(id, r.body.data());
        } else if (state == 2 || state < 0) {
            r.state = WebState::Error;
            if (tooLarge) {
                r.error = Cat("the reply is larger than the limit of ", t.settings.maxBodySize, " bytes");
            } else {
                // Stays an empty string when the entry is gone or gave no reason, which selects
                // the general text below.
                char why[256] = {};
                if (state == 2) zc_fetch_error(id, why, sizeof why);
                r.error = why[0] ? why : "the request failed";
            }
        } else {
            const WebSettings& s = t.settings;
            const double elapsed = now - t.startedAt;
            // The page learns of a connection only when the reply's headers arrive.
            if (!headers && elapsed >= double(s.connectTimeout.count())) {
                r.state = WebState::ConnectionTimedOut;
                r.error = Cat("no reply within ", s.connectTimeout.count(), " ms");
            } else if (elapsed >= double(s.totalTimeout.count())) {
                // Without headers this still counts as a connection timeout, which happens when
                // the total timeout is the shorter one: with 10000 ms to connect and 5000 ms in
                // total, silence ends here at 5000.
                r.state = headers ? WebState::ProcessingTimedOut : WebState::ConnectionTimedOut;
                r.error = Cat("not finished within ", s.totalTimeout.count(), " ms");
            } else {
                // At least one second, so a lowSpeedTime of 0 cannot make a window of no length
                // and a division by zero below.
                const double window = 1000.0 * double(std::max<long long>(1, s.lowSpeedTime.count()));
                if (now - t.windowAt >= window) {
                    // Divides by the time really passed, since Poll may come later than the
                    // window's end. With the default 16 bytes per second over 15 s, 150 new bytes
                    // give 10 and end the request; 300 give 20 and open a new window.
                    const double rate = (bytes - t.windowBytes) * 1000.0 / (now - t.windowAt);
                    // Before the headers arrive a low rate is not held against the request; that
                    // wait belongs to the connect timeout.
                    if (headers && rate < double(s.lowSpeedBytesPerSecond)) {
                        r.state = WebState::ProcessingTimedOut;
                        r.error = Cat("fewer than ", s.lowSpeedBytesPerSecond, " bytes per second for ",
                                      s.lowSpeedTime.count(), " s");
                    } else {
                        // Windows follow one another without overlap, so a burst counts only in
                        // the window it arrived in.
                        t.windowAt = now;
                        t.windowBytes = bytes;
                        return;
                    }
                } else {
                    return;
                }
            }
        }
        // Reached only by requests that have ended; those still running returned above.
        if (r.state != WebState::Finished) Log::Warning(Cat("WebClient: ", Printable(t.url), ": ", r.error));
        // Must come after the body and the error were copied, because it deletes the page's entry.
        Release(t);
        t.result = std::move(r);
    }
};

}  // namespace web_detail

using web_detail::Client;
using web_detail::Transfer;

// Zeroing the source's id leaves it empty, so its destructor cannot drop the request that has
// moved here.
WebRequestHandle::WebRequestHandle(WebRequestHandle&& other) noexcept
    : client_(std::move(other.client_)), id_(std::exchange(other.id_, 0)) {}

WebRequestHandle& WebRequestHandle::operator=(WebRequestHandle&& other) noexcept {
    if (this != &other) {
        // The request held so far is dropped silently before the new one is taken over. The
        // self-check above keeps an assignment to itself from dropping its own request.
        Reset();
        client_ = std::move(other.client_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

WebRequestHandle::~WebRequestHandle() {
    Reset();
}

// A request that has ended but is not yet delivered still counts. Poll erases the transfer before
// calling back, so this is already false inside the request's own callback.
bool WebRequestHandle::Pending() const {
    const auto client = client_.lock();
    return client && client->transfers.count(id_) != 0;
}

void WebRequestHandle::Abort() {
    if (const auto client = client_.lock()) client->Abort(id_);
}

void WebRequestHandle::Reset() {
    if (const auto client = client_.lock()) client->Drop(id_);
    client_.reset();
    id_ = 0;
}

WebClient::WebClient(WebSettings settings) : client_(std::make_shared<Client>()) {
    client_->settings = settings;
}

// Releasing the shared Client drops the transfers through its destructor. When this runs inside a
// callback, Poll's own reference puts that off until Poll returns.
WebClient::~WebClient() = default;

WebClient& WebClient::Main() {
    static WebClient client;
    return client;
}

const WebSettings& WebClient::Settings() const {
    return client_->settings;
}
void WebClient::SetSettings(const WebSettings& settings) {
    client_->settings = settings;
}

// Includes refused requests and file reads that wait for Poll to deliver their result.
std::size_t WebClient::PendingCount() const {
    return client_->transfers.size();
}

std::string WebClient::EncodeForm(const WebFormFields& fields) {
    std::string out;
    auto append = [&out](const std::string& text) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        for (const char ch : text) {
            const auto c = static_cast<unsigned char>(ch);
            // Works byte by byte, so a UTF-8 "é" becomes "%C3%A9". A space becomes "%20", not "+".
            if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
                out += ch;
            } else {
                out += '%';
                // High four bits first: '/' is 0x2F and gives "%2F".
                out += kHex[c >> 4];
                out += kHex[c & 0x0f];
            }
        }
    };
    for (const auto& [name, value] : fields) {
        // Even an empty pair adds "=", so the text is non-empty from the second field on: ("", "")
        // and ("a", "1") give "=&a=1".
        if (!out.empty()) out += '&';
        append(name);
        out += '=';
        append(value);
    }
    return out;
}

WebRequestHandle WebClient::Get(std::string url, WebCallback callback, WebRequestOptions options) {
    return Send(std::move(url), nullptr, std::move(callback), options);
}

WebRequestHandle WebClient::PostForm(std::string url, const WebFormFields& fields, WebCallback callback,
                                     WebRequestOptions options) {
    // A non-null pointer is what makes it a POST, so an empty field list still posts, with an
    // empty body.
    return Send(std::move(url), &fields, std::move(callback), options);
}

// Never runs the callback itself: refusals and file replies are stored as results for a later
// Poll, so the caller holds the handle before it hears anything.
WebRequestHandle WebClient::Send(std::string url, const WebFormFields* form, WebCallback callback,
                                 WebRequestOptions options) {
    Client& c = *client_;
    auto t = std::make_unique<Transfer>();
    t->id = c.nextId++;
    t->url = std::move(url);
    t->callback = std::move(callback);
    t->settings = c.settings;
    const std::uint64_t id = t->id;

    const std::string scheme = web_detail::LowerScheme(t->url);
    const bool isFile = scheme == "file";
    std::string refusal;
    if (scheme != "http" && scheme != "https" && !isFile) {
        refusal = Cat("refused the address '", Printable(t->url), "': only http, https and file");
    } else if (isFile && form) {
        refusal = Cat("refused to post to '", Printable(t->url), "': file addresses are read only");
    } else if (t->url.find('\0') != std::string::npos) {
        // The address is handed over as a C string, which would end at the NUL and request a
        // different, shorter address.
        refusal = Cat("refused the address '", Printable(t->url), "': it holds a NUL");
    }
    if (!refusal.empty()) {
        Log::Error("WebClient: " + refusal);
        t->result = WebResponse{WebState::Error, 0, {}, refusal, t->url};
    } else if (isFile) {
        t->result = web_detail::ReadFileUrl(t->url, t->settings.maxBodySize);
        if (t->result->state != WebState::Finished) Log::Warning("WebClient: " + t->result->error);
    } else {
        const std::string body = form ? EncodeForm(*form) : std::string();
        // The low-speed window opens together with the request, at zero bytes.
        t->startedAt = t->windowAt = emscripten_get_now();
        // With maxRedirects at 0 even Follow is passed as 0, which makes fetch fail on a redirect.
        zc_fetch_start(static_cast<double>(id), t->url.c_str(), body.c_str(), form ? 1 : 0,
                       static_cast<double>(t->settings.maxBodySize),
                       options.redirects == WebRedirects::Follow && t->settings.maxRedirects > 0 ? 1 : 0);
        t->running = true;
    }
    c.transfers.emplace(id, std::move(t));
    return WebRequestHandle(client_, id);
}

void WebClient::Poll() {
    // The client stays alive while its callbacks run, even if one destroys the WebClient; a Poll
    // from inside a callback does nothing.
    const std::shared_ptr<Client> keep = client_;
    Client& c = *keep;
    if (c.polling) return;
    c.polling = true;
    // Clears the flag even if a callback throws. Declared after `keep`, it is destroyed first,
    // while the Client it refers to still exists.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{c.polling};

    const double now = emscripten_get_now();
    for (auto& [id, t] : c.transfers)
        if (t->running && !t->result) c.Check(*t, now);

    // Ids first: callbacks may send, abort or drop requests; those they add wait for the next Poll.
    std::vector<std::uint64_t> ended;
    for (const auto& [id, t] : c.transfers) {
        if (t->result) ended.push_back(id);
    }
    for (const std::uint64_t id : ended) {
        // Looked up afresh, because an earlier callback in this round may have dropped the
        // request.
        const auto it = c.transfers.find(id);
        if (it == c.transfers.end() || !it->second->result) continue;
        // Taken out of the map before the call, so a callback that resets its own handle does not
        // destroy the function being run.
        std::unique_ptr<Transfer> t = std::move(it->second);
        c.transfers.erase(it);
        if (t->callback) t->callback(*t->result);
    }
}

}  // namespace engine
