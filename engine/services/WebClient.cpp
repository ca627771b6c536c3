#include "engine/services/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cctype>
#include <map>
#include <mutex>
#include <optional>

#include "engine/core/Log.h"
#include "engine/services/Printable.h"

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

// Curl keeps raw pointers to this object, its error buffer and its post data. It therefore lives
// behind a unique_ptr, whose target stays put while ownership moves into and out of the map.
struct Transfer {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    WebCallback callback;
    std::string url;
    std::string body;
    std::string postData;
    // Copied from the settings at Send, so a later SetSettings does not change the limit of a
    // running request.
    std::size_t maxBody = 0;
    bool tooLarge = false;
    bool isFile = false;
    WebRedirects redirects = WebRedirects::Follow;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::optional<WebResponse> result;  // set once the request has ended, delivered at Poll
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // With a limit of 100 and 90 bytes held, a chunk of 10 fits, but one of 20 would make 110 and
    // stops the transfer. The flag lets Finish tell this from other write errors.
    if (t->body.size() + bytes > t->maxBody) {
        t->tooLarge = true;
        return 0;  // makes curl stop with CURLE_WRITE_ERROR
    }
    t->body.append(data, bytes);
    return bytes;
}

std::string LowerScheme(std::string_view url) {
    const auto end = url.find("://");
    if (end == std::string_view::npos) return {};
    std::string scheme(url.substr(0, end));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

}  // namespace

// Owned by the WebClient and, during a Poll, by that call as well. Handles hold weak references,
// so they may outlive it and then do nothing.
struct Client {
    CURLM* multi = nullptr;
    WebSettings settings;
    std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers;
    // Starts at 1 because 0 marks a handle without a request.
    std::uint64_t nextId = 1;
    bool polling = false;

    // Easy handles have to leave the multi handle before it is cleaned up. Requests still held
    // here end without a callback.
    ~Client() {
        for (auto& [id, t] : transfers) Release(*t);
        if (multi) curl_multi_cleanup(multi);
    }

    // Frees only the curl side; the result and callback stay for delivery. Clearing the pointers
    // makes a second call harmless, and the header list goes after the easy handle that refers to
    // it.
    void Release(Transfer& t) {
        if (t.easy) {
            curl_multi_remove_handle(multi, t.easy);
            curl_easy_cleanup(t.easy);
            t.easy = nullptr;
        }
        if (t.headers) curl_slist_free_all(t.headers);
        t.headers = nullptr;
    }

    // Forgets the request without a callback. An id already delivered is no longer in the map, so
    // nothing happens.
    void Drop(std::uint64_t id) {
        const auto it = transfers.find(id);
        if (it == transfers.end()) return;
        Release(*it->second);
        transfers.erase(it);
    }

    void Abort(std::uint64_t id) {
        const auto it = transfers.find(id);
        // A request that has ended keeps its real result, even if its callback has not run yet.
        if (it == transfers.end() || it->second->result) return;
        Transfer& t = *it->second;
        Release(t);
        t.result = WebResponse{WebState::Aborted, 0, {}, "aborted", t.url};
    }

    // Has to run before Release, because it still queries the easy handle.
    WebResponse Finish(Transfer& t, CURLcode code) {
        WebResponse r;
        r.url = t.url;
        if (code == CURLE_OK) {
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
            const char* target = nullptr;
            curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &target);
            // Curl reports a redirect target only if the reply named one, so a 304 without a
            // location passes as an ordinary finished reply.
            if (t.redirects == WebRedirects::Refuse && r.status >= 300 && r.status < 400 && target) {
                r.state = WebState::Error;
                r.error = Cat("the peer redirected (HTTP ", r.status, ") to '", Printable(target, 200),
                              "'; this request follows no redirect");
                Log::Error(Cat("WebClient: ", Printable(t.url, 200), ": ", r.error));
                return r;
            }
            // Finished means a reply arrived, not that it was a success: a 404 ends here too, so
            // callbacks must look at the status.
            r.state = WebState::Finished;
            // File transfers have no HTTP status and report 0; 200 lets callers test both kinds
            // alike.
            if (t.isFile && r.status == 0) r.status = 200;
            r.body = std::move(t.body);
            return r;
        }
        const std::string detail = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
        // The limit can trip in two places: WriteBody while receiving, or curl itself when the
        // announced length is already too big.
        if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.state = WebState::Error;
            r.error = Cat("the reply is larger than the limit of ", t.maxBody, " bytes");
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            curl_off_t connectTime = 0;
            curl_easy_getinfo(t.easy, CURLINFO_CONNECT_TIME_T, &connectTime);
            // The connect time is in microseconds and stays 0 until a connection is made: 0 means
            // connecting timed out, 35000 means the reply did. Stalled transfers stopped by the
            // low speed rule also arrive with this code.
            r.state = connectTime == 0 ? WebState::ConnectionTimedOut : WebState::ProcessingTimedOut;
            r.error = detail;
        } else {
            r.state = WebState::Error;
            r.error = detail;
        }
        return r;
    }
};

}  // namespace web_detail

using web_detail::Client;
using web_detail::Transfer;

WebRequestHandle::WebRequestHandle(WebRequestHandle&& other) noexcept
    : client_(std::move(other.client_)), id_(std::exchange(other.id_, 0)) {}

WebRequestHandle& WebRequestHandle::operator=(WebRequestHandle&& other) noexcept {
    if (this != &other) {
        // The request this handle held before is dropped, without a callback, before the new one
        // is taken over.
        Reset();
        client_ = std::move(other.client_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

// A caller that wants its callback must keep the handle until then.
WebRequestHandle::~WebRequestHandle() {
    Reset();
}

// Stays true for an ended request until Poll delivers it, and is already false inside its own
// callback.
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

namespace {
// A file address read here rather than through curl (a start reads its settings that way, and
// needs no network library for it). Like curl: the host is empty or "localhost", a query or
// fragment is not part of the path, %XX escapes are decoded.
WebResponse ReadFileAddress(const std::string& url, std::size_t maxBody) {
    WebResponse r;
    r.url = url;
    r.state = WebState::Error;
    std::string_view rest = std::string_view(url).substr(7);  // after "file://"
    if (rest.starts_with("localhost/")) rest.remove_prefix(9);
    if (!rest.starts_with('/')) {
        r.error = Cat("the file address '", Printable(url, 200), "' names another host");
        return r;
    }
    rest = rest.substr(0, rest.find_first_of("?#"));
    const auto hex = [](char ch) {
        const int lower = ch | 0x20;
        return ch >= '0' && ch <= '9' ? ch - '0' : lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
    };
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%' && i + 2 < rest.size() && hex(rest[i + 1]) >= 0 && hex(rest[i + 2]) >= 0) {
            path += static_cast<char>(hex(rest[i + 1]) * 16 + hex(rest[i + 2]));
            i += 2;
        } else {
            path += rest[i];
        }
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || !std::filesystem::is_regular_file(path, ec)) {
        r.error = Cat("cannot read the file '", Printable(path, 200), "'", ec ? ": " + ec.message() : std::string());
        return r;
    }
    if (size > maxBody) {
        r.error = Cat("the reply is larger than the limit of ", maxBody, " bytes");
        return r;
    }
    std::ifstream in(path, std::ios::binary);
    std::string body(static_cast<std::size_t>(size), '\0');
    if (!in.read(body.data(), static_cast<std::streamsize>(body.size()))) {
        r.error = Cat("cannot read the file '", Printable(path, 200), "'");
        return r;
    }
    r.state = WebState::Finished;
    r.status = 200;
    r.body = std::move(body);
    return r;
}

// libcurl is opened with the first request (see LazyLibraries.cpp): a run that sends nothing never
// loads it or the libraries below it.
bool StartCurl(Client& c) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (!c.multi) c.multi = curl_multi_init();
    return c.multi != nullptr;
}
}  // namespace

WebClient::~WebClient() = default;

WebClient& WebClient::Main() {
    static WebClient client;
    return client;
}

const WebSettings& WebClient::Settings() const {
    return client_->settings;
}
// Affects later requests only; those already sent have had their values handed to curl.
void WebClient::SetSettings(const WebSettings& settings) {
    client_->settings = settings;
}

// Includes ended requests whose callback has not run yet.
std::size_t WebClient::PendingCount() const {
    return client_->transfers.size();
}

// Percent-encodes every byte outside the unreserved set, so a space becomes %20 rather than "+".
// The field "a b" with value "1&2" gives "a%20b=1%262": '&' is 0x26, whose high half picks '2' and
// low half '6'.
std::string WebClient::EncodeForm(const WebFormFields& fields) {
    std::string out;
    auto append = [&out](const std::string& text) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        for (const char ch : text) {
            const auto c = static_cast<unsigned char>(ch);
            if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
                out += ch;
            } else {
                out += '%';
                out += kHex[c >> 4];
                out += kHex[c & 0x0f];
            }
        }
    };
    for (const auto& [name, value] : fields) {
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
    return Send(std::move(url), &fields, std::move(callback), options);
}

WebRequestHandle WebClient::Send(std::string url, const WebFormFields* form, WebCallback callback,
                                 WebRequestOptions options) {
    Client& c = *client_;
    auto t = std::make_unique<Transfer>();
    t->id = c.nextId++;
    t->url = std::move(url);
    t->callback = std::move(callback);
    t->maxBody = c.settings.maxBodySize;
    t->redirects = options.redirects;
    const std::uint64_t id = t->id;

    const std::string scheme = web_detail::LowerScheme(t->url);
    t->isFile = scheme == "file";
    std::string refusal;
    if (scheme != "http" && scheme != "https" && !t->isFile) {
        refusal = Cat("refused the address '", Printable(t->url), "': only http, https and file");
    } else if (t->isFile && form) {
        refusal = Cat("refused to post to '", Printable(t->url), "': file addresses are read only");
    } else if (t->isFile) {
        t->result = ReadFileAddress(t->url, t->maxBody);
        if (t->result->state != WebState::Finished)
            Log::Error(Cat("WebClient: ", Printable(t->url, 200), ": ", t->result->error));
        c.transfers.emplace(id, std::move(t));
        return WebRequestHandle(client_, id);
    } else if (!StartCurl(*client_) || !(t->easy = curl_easy_init())) {
        refusal = "cannot create a transfer";
    }
    if (!refusal.empty()) {
        Log::Error("WebClient: " + refusal);
        t->result = WebResponse{WebState::Error, 0, {}, refusal, t->url};
        c.transfers.emplace(id, std::move(t));
        return WebRequestHandle(client_, id);
    }

    CURL* e = t->easy;
    const WebSettings& s = c.settings;
    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &web_detail::WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Once on https, a redirect may not drop to plain http.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, scheme == "https" ? "https" : "http,https");
    const bool follow = options.redirects == WebRedirects::Follow && s.maxRedirects > 0;
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, follow ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(s.maxRedirects));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(s.connectTimeout.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(s.totalTimeout.count()));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, s.lowSpeedBytesPerSecond);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME,
                     static_cast<long>(std::max<long long>(1, s.lowSpeedTime.count())));
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.maxBodySize));
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "ZentrixCrumbix/" ZC_VERSION);
    if (form) {
        t->postData = EncodeForm(*form);
        t->headers = curl_slist_append(nullptr, "Expect:");
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->postData.c_str());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postData.size()));
    }
    if (const CURLMcode rc = curl_multi_add_handle(c.multi, e); rc != CURLM_OK) {
        const std::string reason = Cat("cannot start the transfer: ", curl_multi_strerror(rc));
        Log::Error("WebClient: " + reason);
        curl_easy_cleanup(e);
        t->easy = nullptr;
        t->result = WebResponse{WebState::Error, 0, {}, reason, t->url};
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
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{c.polling};

    int running = 0;
    if (c.multi) curl_multi_perform(c.multi, &running);  // none until curl carried a request
    int queued = 0;
    while (CURLMsg* msg = c.multi ? curl_multi_info_read(c.multi, &queued) : nullptr) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (!t) continue;
        t->result = c.Finish(*t, msg->data.result);
        c.Release(*t);
    }

    // Ids first: callbacks may send, abort or drop requests; those they add wait for the next Poll.
    std::vector<std::uint64_t> ended;
    for (const auto& [id, t] : c.transfers) {
        if (t->result) ended.push_back(id);
    }
    for (const std::uint64_t id : ended) {
        const auto it = c.transfers.find(id);
        if (it == c.transfers.end() || !it->second->result) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        c.transfers.erase(it);
        if (t->callback) t->callback(*t->result);
    }
}

}  // namespace engine
