#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/testing/TempDir.h"
#include "engine/services/WebClient.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// A loopback peer with one route per behaviour under test.
class TestServer {
  public:
    TestServer() {
        server_.Get("/hello", [this](const httplib::Request&, httplib::Response& res) {
            ++hellos_;
            res.set_content("hello", "text/plain");
        });
        // "/redirect/307?to=URL": that status, pointing at URL.
        const auto redirect = [](const httplib::Request& req, httplib::Response& res) {
            // matches[1] is the digit group of the route, so one handler serves any redirect
            // status for both GET and POST.
            res.set_redirect(req.get_param_value("to"), std::stoi(req.matches[1]));
        };
        server_.Get(R"(/redirect/(\d+))", redirect);
        server_.Post(R"(/redirect/(\d+))", redirect);
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // Puts the content type on the first line and the raw body after it, so a single
            // string comparison covers both.
            res.set_content(req.get_header_value("Content-Type") + "\n" + req.body, "text/plain");
        });
        server_.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            // Stays silent for at most 150 x 10 ms = 1.5 s, and checks stopping_ at each step so
            // that shutdown need not wait that long.
            for (int i = 0; i < 150 && !stopping_; ++i) std::this_thread::sleep_for(10ms);
            res.set_content("late", "text/plain");
        });
        // One byte every 100 ms: far below any sensible low-speed limit.
        server_.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain",
                                             [this](std::size_t offset, httplib::DataSink& sink) {
                                                 // offset is the number of bytes sent so far, so the
                                                 // drip ends by itself after 30 bytes, about 3 s.
                                                 // That is longer than Send waits, so a test only
                                                 // gets a result if the client cuts it off.
                                                 if (stopping_ || offset >= 30) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::this_thread::sleep_for(100ms);
                                                 return sink.write("x", 1);
                                             });
        });
        server_.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'b'), "application/octet-stream");
        });
        // Chunked, so the size is not known in advance.
        server_.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const std::size_t total = std::stoul(req.matches[1]);
            res.set_chunked_content_provider(
                "application/octet-stream", [total](std::size_t offset, httplib::DataSink& sink) {
                    if (offset >= total) {
                        sink.done();
                        return true;
                    }
                    // Sends pieces of 500 bytes: a total of 1000 takes two, and a total of 3000
                    // crosses a 1000-byte limit with the third.
                    const std::string piece(std::min<std::size_t>(500, total - offset), 'c');
                    return sink.write(piece.data(), piece.size());
                });
        });
        server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        // Binding comes before the thread starts, so port_ is already set when Url is first used.
        // The constructor then waits until the server is running, so that neither a request nor
        // stop() can come too early.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    // stopping_ is set first so that /hang and /drip leave their loops early; the join then waits
    // for the listening thread before the members it uses are destroyed.
    ~TestServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    int Hellos() const { return hellos_; }

  private:
    httplib::Server server_;
    // Atomic, like stopping_, because handlers run on the server's threads while the test thread
    // reads or sets the value.
    std::atomic<int> hellos_{0};
    std::atomic<bool> stopping_{false};
    int port_ = 0;
    std::thread thread_;
};

// The total timeout of 1.5 s is below the 2 s that Send waits, so a stuck request ends with the
// client's own verdict and not with an empty optional. The connect timeout is shorter still, which
// lets a test tell the two kinds of timeout apart.
WebSettings ShortSettings() {
    WebSettings s;
    s.connectTimeout = 300ms;
    s.totalTimeout = 1500ms;
    s.lowSpeedBytesPerSecond = 1000;
    s.lowSpeedTime = 1s;
    s.maxBodySize = 1000;
    return s;
}

// Polls like a frame loop until the response arrives (or 2 s pass).
std::optional<WebResponse> Send(WebClient& client, const std::function<WebRequestHandle(WebCallback)>& send) {
    std::optional<WebResponse> got;
    // The handle has to live through the loop, since dropping it cancels the callback. It is
    // declared after got and so destroyed first, which means no late response can write to a dead
    // local.
    WebRequestHandle handle = send([&got](const WebResponse& r) { got = r; });
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (!got && std::chrono::steady_clock::now() < end) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    return got;
}

std::optional<WebResponse> RunGet(WebClient& client, const std::string& url) {
    return Send(client, [&](WebCallback cb) { return client.Get(url, std::move(cb)); });
}

// Uses up the whole duration even if a response arrives early, which is what tests need when they
// count callbacks or expect none.
void PollFor(WebClient& client, std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
}

// A port where nothing listens.
int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in addr is still 0, so the kernel picks a free one and getsockname reads it back.
    // The socket never listens and is closed again, so a connection to that port is refused.
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// A listener whose accept queue is full: the kernel drops further connection attempts, so they
// time out rather than being refused.
class FullListener {
  public:
    FullListener() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        // On Linux a backlog of 0 still admits one completed connection, which is why the loop
        // below opens two fillers and nothing ever accepts them.
        listen(listener_, 0);
        socklen_t len = sizeof addr;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        for (int i = 0; i < 2; ++i) {
            // Non-blocking, because a connect that finds the queue full would otherwise hold up
            // the constructor.
            const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            fillers_.push_back(fd);
        }
        // Gives the handshakes time to finish, so the queue is full before a test connects.
        std::this_thread::sleep_for(50ms);
    }
    ~FullListener() {
        for (const int fd : fillers_) close(fd);
        close(listener_);
    }
    int port() const { return port_; }

  private:
    int listener_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

// Members are destroyed in reverse order, so the client goes away while the server is still
// running.
class WebClientTest : public ::testing::Test {
  protected:
    TestServer server_;
    WebClient client_{ShortSettings()};
};

// An HTTP error status is still a completed exchange: 404 arrives as Finished with its page, and
// callers have to look at status themselves.
TEST_F(WebClientTest, AnyHttpStatusIsFinishedWithItsBody) {
    struct Case {
        const char* path;
        long status;
        const char* body;
    } const cases[] = {{"/hello", 200, "hello"}, {"/missing", 404, "no such page"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto r = RunGet(client_, server_.Url(c.path));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->state, WebState::Finished);
        EXPECT_EQ(r->status, c.status);
        EXPECT_EQ(r->body, c.body);
    }
}

TEST_F(WebClientTest, FormFieldsGoInOrderAndUrlEncoded) {
    const WebFormFields fields = {{"pid", "10"}, {"content", "a b&c=d/é+"}, {"did", ""}};
    const auto r =
        Send(client_, [&](WebCallback cb) { return client_.PostForm(server_.Url("/echo"), fields, cb); });
    ASSERT_TRUE(r);
    EXPECT_EQ(r->state, WebState::Finished);
    // A space becomes %20 and not +, a literal + becomes %2B, and é is encoded as its two UTF-8
    // bytes, C3 A9. The empty did field keeps its name and equals sign.
    EXPECT_EQ(r->body, "application/x-www-form-urlencoded\npid=10&content=a%20b%26c%3Dd%2F%C3%A9%2B&did=");
}

TEST_F(WebClientTest, FailuresEndAsErrorsWithAMessage) {
    TempDir dir;
    // Covers a refused connection, two schemes the client does not accept, a file that does not
    // exist, and a redirect from http to a file URL. Each has to leave a message and an empty
    // body.
    const std::string cases[] = {
        "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/refused",
        "ftp://127.0.0.1/file",
        "javascript:alert(1)",
        "file://" + (dir / "absent.json").string(),
        server_.Url("/to-file"),  // a redirect may not leave http(s)
    };
    for (const auto& url : cases) {
        SCOPED_TRACE(url);
        const auto r = RunGet(client_, url);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->state, WebState::Error);
        EXPECT_FALSE(r->error.empty());
        EXPECT_TRUE(r->body.empty());
    }
    // A file URL works as a source for Get but is an error for PostForm.
    const auto post = Send(client_, [&](WebCallback cb) {
        return client_.PostForm("file:///tmp/x", {{"a", "1"}}, cb);
    });
    ASSERT_TRUE(post);
    EXPECT_EQ(post->state, WebState::Error);
}

// Mixes GET and POST, several redirect statuses, and targets on the same and on another port, so
// that refusal depends on none of these.
TEST_F(WebClientTest, ARequestThatRefusesRedirectsEndsInAnErrorAndNeverReachesTheTarget) {
    TestServer elsewhere;
    const std::string sameHost = server_.Url("/hello");
    const std::string otherPort = elsewhere.Url("/hello");
    struct Case {
        int status;
        std::string target;
        bool post;
    } const cases[] = {{302, otherPort, false},
                       {307, otherPort, true},
                       {301, sameHost, false},
                       {302, sameHost, true},
                       {308, otherPort, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " to " + c.target + (c.post ? " (POST)" : ""));
        // The target is itself a URL inside a query value, so it is percent-encoded here; the
        // server's get_param_value hands it back decoded.
        const std::string url = server_.Url("/redirect/" + std::to_string(c.status) +
                                            "?to=" + httplib::detail::encode_query_param(c.target));
        const WebRequestOptions refuse{.redirects = WebRedirects::Refuse};
        const auto r = Send(client_, [&](WebCallback cb) {
            return c.post ? client_.PostForm(url, {{"did", "device"}}, cb, refuse)
                          : client_.Get(url, cb, refuse);
        });
        ASSERT_TRUE(r);
        EXPECT_EQ(r->state, WebState::Error);
        // The message has to name the refused target, so that the reader can tell where the
        // redirect pointed.
        EXPECT_NE(r->error.find(c.target), std::string::npos) << r->error;
    }
    // Both servers are new in this test, so their counters start at 0 and cover the whole loop
    // above.
    EXPECT_EQ(elsewhere.Hellos(), 0);
    EXPECT_EQ(server_.Hellos(), 0);

    // Without the option a redirect is still followed.
    const auto followed =
        RunGet(client_, server_.Url("/redirect/302?to=" + httplib::detail::encode_query_param(otherPort)));
    ASSERT_TRUE(followed);
    EXPECT_EQ(followed->state, WebState::Finished);
    EXPECT_EQ(followed->body, "hello");
    // The count going from 0 to 1 also shows that the zero checked above comes from a counter that
    // does register visits.
    EXPECT_EQ(elsewhere.Hellos(), 1);
}

TEST_F(WebClientTest, LocalFileIsAValidSource) {
    TempDir dir;
    std::ofstream(dir / "config.json") << R"({"cash": true})";
    std::ofstream(dir / "two words.json") << "[]";
    const std::string root = dir.path().string();
    struct Case {
        std::string url;
        WebState state;
        std::string body;
    } const cases[] = {
        {"file://" + root + "/config.json", WebState::Finished, R"({"cash": true})"},
        {"file://" + root + "/config.json?id=123#top", WebState::Finished, R"({"cash": true})"},  // not the path
        {"file://localhost" + root + "/config.json", WebState::Finished, R"({"cash": true})"},
        {"file://" + root + "/two%20words.json", WebState::Finished, "[]"},
        {"file://elsewhere" + root + "/config.json", WebState::Error, ""},
        {"file://" + root, WebState::Error, ""},  // a folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const auto r = RunGet(client_, c.url);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->state, c.state) << r->error;
        EXPECT_EQ(r->status, c.state == WebState::Finished ? 200 : 0);
        EXPECT_EQ(r->body, c.body);
    }
}

TEST_F(WebClientTest, BodiesOverTheLimitAreErrors) {
    // The limit in ShortSettings is 1000 and is inclusive: 1000 bytes pass and 1001 fail. The
    // /bytes route announces its size, while /chunked does not, so there the client has to count
    // what arrives.
    struct Case {
        std::string path;
        WebState state;
    } const cases[] = {
        {"/bytes/1000", WebState::Finished},
        {"/bytes/1001", WebState::Error},
        {"/chunked/1000", WebState::Finished},
        {"/chunked/3000", WebState::Error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto r = RunGet(client_, server_.Url(c.path));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->state, c.state) << r->error;
        if (c.state == WebState::Error) {
            EXPECT_NE(r->error.find("limit"), std::string::npos) << r->error;
        }
    }
}

TEST_F(WebClientTest, ConnectionTimesOut) {
    FullListener listener;
    const auto r = RunGet(client_, "http://127.0.0.1:" + std::to_string(listener.port()) + "/");
    ASSERT_TRUE(r);
    // The handshake never completes, so this state is kept apart from ProcessingTimedOut, which is
    // for peers that did accept.
    EXPECT_EQ(r->state, WebState::ConnectionTimedOut) << r->error;
}

TEST_F(WebClientTest, SilentPeerAndSlowDripTimeOutWhileProcessing) {
    WebSettings settings = ShortSettings();
    // Well below the 1.5 s for which /hang stays silent, so the client gives up before the late
    // answer is sent.
    settings.totalTimeout = 300ms;
    client_.SetSettings(settings);
    const auto silent = RunGet(client_, server_.Url("/hang"));
    ASSERT_TRUE(silent);
    EXPECT_EQ(silent->state, WebState::ProcessingTimedOut) << silent->error;

    settings.totalTimeout = 5s;  // only the low-speed cut-off can end the drip in time
    client_.SetSettings(settings);
    // The drip delivers about 10 bytes per second against a limit of 1000 held for 1 s, so it is
    // cut off after roughly a second, inside the 2 s Send waits.
    const auto drip = RunGet(client_, server_.Url("/drip"));
    ASSERT_TRUE(drip);
    EXPECT_EQ(drip->state, WebState::ProcessingTimedOut) << drip->error;
}

TEST_F(WebClientTest, DroppedHandleNeverCallsBack) {
    int calls = 0;
    {
        // Leaving the scope destroys the handle while its request is under way; the second request
        // below is dropped through Reset before it is ever polled. Neither may call back.
        WebRequestHandle handle = client_.Get(server_.Url("/hello"), [&](const WebResponse&) { ++calls; });
        client_.Poll();
        EXPECT_TRUE(handle.Pending());
    }
    WebRequestHandle reset = client_.Get(server_.Url("/hello"), [&](const WebResponse&) { ++calls; });
    reset.Reset();
    EXPECT_FALSE(reset.Pending());
    PollFor(client_, 300ms);
    EXPECT_EQ(calls, 0);
    // A dropped request must also leave the client's own bookkeeping, not just lose its callback.
    EXPECT_EQ(client_.PendingCount(), 0u);
}

TEST_F(WebClientTest, AbortDeliversAbortedOnceAtThePoll) {
    std::vector<WebState> states;
    // /hang is used because it stays silent far longer than the first Poll takes, so the abort
    // always meets an unfinished request.
    WebRequestHandle handle =
        client_.Get(server_.Url("/hang"), [&](const WebResponse& r) { states.push_back(r.state); });
    client_.Poll();
    handle.Abort();
    EXPECT_TRUE(states.empty());  // callbacks only run inside Poll
    // A repeated Abort before the next Poll must not queue a second callback; states has to end up
    // with exactly one entry.
    handle.Abort();
    PollFor(client_, 100ms);
    EXPECT_EQ(states, std::vector<WebState>{WebState::Aborted});
    EXPECT_FALSE(handle.Pending());
    handle.Abort();  // after the callback: nothing
    PollFor(client_, 20ms);
    EXPECT_EQ(states.size(), 1u);
}

TEST_F(WebClientTest, MovedHandleKeepsTheRequest) {
    int calls = 0;
    WebRequestHandle first = client_.Get(server_.Url("/hello"), [&](const WebResponse&) { ++calls; });
    WebRequestHandle second = std::move(first);
    // If the move had left ownership behind, this assignment would cancel the request and calls
    // would stay 0.
    first = WebRequestHandle();  // the moved-from handle owns nothing
    EXPECT_TRUE(second.Pending());
    PollFor(client_, 300ms);
    EXPECT_EQ(calls, 1);
}

// The owner pattern: a callback that drops its own handle and sends the retry from inside Poll.
TEST_F(WebClientTest, CallbackMayDropItsHandleAndSendAgain) {
    struct Owner {
        WebClient& client;
        std::string url;
        WebRequestHandle request;
        int attempts = 0;
        std::vector<WebState> states;
        void Send() {
            request = client.Get(url, [this](const WebResponse& r) {
                states.push_back(r.state);
                // Drops the handle of the request whose callback is running. The closure has to
                // survive this, because the next line still reads its captured this.
                request = WebRequestHandle();
                // attempts reaches 1 and 2 and sends again, then 3 and stops, which gives the
                // three Finished states expected below.
                if (++attempts < 3) Send();
            });
        }
    };
    // Held by pointer so that its address stays fixed for the captured this, and so that it can be
    // destroyed in the middle of a request further down.
    auto owner = std::make_unique<Owner>(Owner{client_, server_.Url("/hello")});
    owner->Send();
    PollFor(client_, 500ms);
    EXPECT_EQ(owner->states, std::vector<WebState>(3, WebState::Finished));

    // An owner destroyed while its request is under way is never called back.
    owner->attempts = 0;
    owner->Send();
    client_.Poll();
    // Destroys the request member along with the owner, which cancels the callback; otherwise it
    // would write to freed memory through this.
    owner.reset();
    PollFor(client_, 200ms);
    EXPECT_EQ(client_.PendingCount(), 0u);
}

// A handle may outlive its client. It then reports nothing pending, Abort and Reset do nothing,
// and destroying the client does not deliver Aborted. The test makes its own client so that it can
// destroy it early.
TEST_F(WebClientTest, DestroyedClientLeavesInertHandles) {
    int calls = 0;
    auto client = std::make_unique<WebClient>(ShortSettings());
    WebRequestHandle handle = client->Get(server_.Url("/hang"), [&](const WebResponse&) { ++calls; });
    client->Poll();
    client.reset();
    EXPECT_FALSE(handle.Pending());
    handle.Abort();
    handle.Reset();
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace engine
