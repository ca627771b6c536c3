#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// How a web request ended.
enum class WebState {
    Finished,            // a reply arrived, whatever its HTTP status (a file:// read reports 200)
    Error,               // no usable reply: refused scheme, DNS, refused connection, TLS, body too large
    Aborted,             // WebRequestHandle::Abort
    ConnectionTimedOut,  // no connection within the connect timeout
    ProcessingTimedOut,  // connected, but the total timeout or the low-speed cut-off struck
};
const char* ToString(WebState state);

struct WebResponse {
    WebState state = WebState::Error;
    long status = 0;    // HTTP status when Finished
    std::string body;   // when Finished
    std::string error;  // a readable reason otherwise
    std::string url;
};

using WebCallback = std::function<void(const WebResponse&)>;

// What a request does with a redirect reply (3xx with a Location).
enum class WebRedirects {
    // Followed up to WebSettings::maxRedirects times, to http(s) only, and never from https to http.
    Follow,
    // Not followed: the request ends as an Error naming the target, logged. For peers that are
    // given a device id or a session token, which must reach no other host, port or scheme.
    Refuse,
};

// Per-request choices, honoured by every web client implementation.
struct WebRequestOptions {
    WebRedirects redirects = WebRedirects::Follow;
};
using WebFormFields = std::vector<std::pair<std::string, std::string>>;

struct WebSettings {
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};
    // Cut off when fewer than lowSpeedBytesPerSecond arrive for lowSpeedTime (whole seconds, >= 1).
    long lowSpeedBytesPerSecond = 16;
    std::chrono::seconds lowSpeedTime{15};
    std::size_t maxBodySize = 16u << 20;
    int maxRedirects = 5;  // to http and https only
};

class WebClient;
namespace web_detail {
struct Client;
}

// Owns one request. Destroying or Reset() drops the request silently: its callback is never
// called (so a component that keeps the handle as a member never hears from a request it
// outlived). Abort() stops the transfer and reports the Aborted state at the next Poll (a request
// that had already ended reports how it ended). After the callback ran, the
// handle is empty and every call on it does nothing. Movable, not copyable.
class WebRequestHandle {
  public:
    WebRequestHandle() = default;
    WebRequestHandle(WebRequestHandle&& other) noexcept;
    WebRequestHandle& operator=(WebRequestHandle&& other) noexcept;
    WebRequestHandle(const WebRequestHandle&) = delete;
    WebRequestHandle& operator=(const WebRequestHandle&) = delete;
    ~WebRequestHandle();

    // True until the callback has run (or the request was dropped).
    bool Pending() const;
    void Abort();
    void Reset();

  private:
    friend class WebClient;
    WebRequestHandle(std::weak_ptr<web_detail::Client> client, std::uint64_t id)
        : client_(std::move(client)), id_(id) {}
    std::weak_ptr<web_detail::Client> client_;
    std::uint64_t id_ = 0;
};

// HTTP(S) GET and form POST, and file:// GET, over libcurl's multi interface. Nothing blocks:
// Poll() (once per frame on the main thread) moves every transfer on and runs the callbacks of
// those that ended, inside Poll. TLS peers are always verified. Other schemes than http, https and
// file end with an Error. Main thread only; a callback may send, abort or drop requests freely.
class WebClient {
  public:
    explicit WebClient(WebSettings settings = {});
    // Drops every request without calling back.
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // The process-wide client the game uses; the app polls it every frame.
    static WebClient& Main();

    WebRequestHandle Get(std::string url, WebCallback callback, WebRequestOptions options = {});
    // Fields are sent URL-encoded in the given order (application/x-www-form-urlencoded).
    WebRequestHandle PostForm(std::string url, const WebFormFields& fields, WebCallback callback,
                              WebRequestOptions options = {});

    void Poll();
    // Requests whose callback has not run yet.
    std::size_t PendingCount() const;

    const WebSettings& Settings() const;
    // Applies to requests sent afterwards.
    void SetSettings(const WebSettings& settings);

    // "a=1&b=x%20y": each name and value percent-encoded.
    static std::string EncodeForm(const WebFormFields& fields);

  private:
    WebRequestHandle Send(std::string url, const WebFormFields* form, WebCallback callback,
                          WebRequestOptions options);
    std::shared_ptr<web_detail::Client> client_;
};

}  // namespace engine
