// Slow, malformed and smuggling clients on raw loopback sockets: what they get, and that other
// clients are still answered. Sources 127.0.0.2 and up stand for other machines.
#include <chrono>
#include <thread>

#include "tests/server/RawSocket.h"
#include "tests/server/ServerFixture.h"

namespace server_testing {
namespace {

using namespace std::chrono_literals;

const std::string kSmuggled = FormRequest("/v2/api/userinfo", "pid=10&did=smuggled-dev");

class HostileClientTest : public ServerFixture {
  protected:
    // Replaces the fixture's set-up, because each test picks its own options. Start must therefore
    // come before any use of server_.
    void SetUp() override {}
    void Start(const server::HttpOptions& options) { StartServer(options); }
    // No request before ever made a user: the first one gets id 1.
    void ExpectNothingSmuggled() {
        // This must be the first registration a test makes on purpose, after all its hostile
        // traffic; an earlier one would take id 1 itself.
        const Player first = Register("honest-device");
        EXPECT_EQ(first.uid, 1) << "a request hidden in another one was run";
    }
};

TEST_P(HostileClientTest, SlowConnectionsFromOneAddressLeaveOtherAddressesAnswered) {
    server::HttpOptions options;
    options.ratePerSecond = 0;
    // With 4 threads and 8 slow connections, a server that tied up a thread for each waiting
    // connection would have none left for the other addresses. The 8 connections also use up
    // maxPerAddress exactly, so the ninth is the first to be refused.
    options.threads = 4;
    options.maxPerAddress = 8;
    options.headerSeconds = 0.6;
    options.bodySeconds = 0.6;
    Start(options);
    const int port = server_->Port();

    // Eight connections drip a header line every 150 ms, far longer than the header deadline.
    std::vector<std::unique_ptr<Raw>> slow;
    for (int i = 0; i < 8; ++i) {
        slow.push_back(std::make_unique<Raw>(port, "127.0.0.2"));
        ASSERT_TRUE(slow.back()->Connected());
        // Only the request line is sent. The blank line that ends the headers never follows, so
        // these requests stay in the header phase.
        slow.back()->Send("POST /v2/api/userinfo HTTP/1.1\r\n");
    }
    // More from the same address are turned away at once.
    Raw extra(port, "127.0.0.2");
    // Nothing was sent on this connection: the refusal must come from the connection count alone.
    const std::string busy = extra.ReadToClose();
    EXPECT_EQ(StatusOf(busy), 503);
    EXPECT_EQ(CodeOf(busy), server::kBusy);

    // A body that never comes in full.
    Raw body(port, "127.0.0.4");
    // 6 of the 100 announced bytes arrive, so this one waits in the body phase. Its own source
    // address keeps it out of the count for 127.0.0.2.
    body.Send("POST /v1/api/proinfo HTTP/1.1\r\nContent-Length: 100\r\n\r\npid=10");

    std::atomic<bool> dripping{true};
    // Send only reads fd_, so it can run beside ReadToClose on the same object. Until the join
    // below, use EXPECT and not ASSERT: an early return would destroy a joinable thread and end
    // the process.
    std::thread drip([&] {
        for (int line = 0; dripping && line < 20; ++line) {
            for (auto& s : slow) s->Send("X-Drip: 1\r\n");
            std::this_thread::sleep_for(150ms);
        }
    });
    // Another address is answered meanwhile.
    Raw other(port, "127.0.0.3");
    // "Connection: close" lets ReadToClose return right after the reply instead of waiting out its
    // 5 seconds.
    other.Send(FormRequest("/v1/api/proinfo", "pid=10", "Connection: close\r\n"));
    const std::string answer = other.ReadToClose();
    EXPECT_EQ(StatusOf(answer), 200);
    EXPECT_EQ(CodeOf(answer), server::kOk);

    // The dripping connections are cut off by the header deadline, before the drip ends.
    for (auto& s : slow) {
        // The drip lasts up to 20 x 150 ms = 3 s. A deadline that started anew with each line
        // would not expire within these 2500 ms, so a 408 shows that it covers the headers as a
        // whole.
        const std::string got = s->ReadToClose(2500ms);
        EXPECT_TRUE(s->Closed());
        EXPECT_EQ(StatusOf(got), 408);
    }
    const std::string late = body.ReadToClose(2500ms);
    EXPECT_TRUE(body.Closed());
    EXPECT_EQ(StatusOf(late), 408);
    dripping = false;
    // The thread uses `slow` by reference, so it has to end before that vector is destroyed.
    drip.join();
    ExpectNothingSmuggled();
}

TEST_P(HostileClientTest, AmbiguousOrMalformedFramingIsRefusedAndTheConnectionClosed) {
    server::HttpOptions options;
    options.ratePerSecond = 0;
    Start(options);
    const std::string type = "Content-Type: application/x-www-form-urlencoded\r\n";
    // Where a case has a body, "pid=10" is its 6 bytes. The lengths matter: if the server took the
    // 0 in the first case, those bytes would become the start of the next request.
    const struct {
        const char* name;
        std::string request;
        int status;
    } cases[] = {
        {"two different lengths",
         "POST /v1/api/proinfo HTTP/1.1\r\n" + type + "Content-Length: 6\r\nContent-Length: 0\r\n\r\npid=10",
         400},
        {"the same length twice",
         "POST /v1/api/proinfo HTTP/1.1\r\n" + type + "Content-Length: 6\r\nContent-Length: 6\r\n\r\npid=10",
         400},
        {"length and chunked",
         "POST /v1/api/proinfo HTTP/1.1\r\n" + type +
             "Content-Length: 6\r\nTransfer-Encoding: chunked\r\n\r\n6\r\npid=10\r\n0\r\n\r\n",
         400},
        {"chunked alone",
         "POST /v1/api/proinfo HTTP/1.1\r\n" + type +
             "Transfer-Encoding: chunked\r\n\r\n6\r\npid=10\r\n0\r\n\r\n",
         400},
        {"a line without a colon",
         "POST /v1/api/proinfo HTTP/1.1\r\n" + type + "Content-Length 6\r\n\r\npid=10", 400},
        {"space before the colon",
         "POST /v1/api/proinfo HTTP/1.1\r\n" + type + "Content-Length : 6\r\n\r\npid=10", 400},
        {"a folded line",
         "POST /v1/api/proinfo HTTP/1.1\r\n" + type + " folded\r\nContent-Length: 6\r\n\r\npid=10", 400},
        {"a bare line feed",
         "POST /v1/api/proinfo HTTP/1.1\r\nX-A: 1\nContent-Length: 6\r\n" + type + "\r\npid=10", 400},
        {"a signed length", "POST /v1/api/proinfo HTTP/1.1\r\n" + type + "Content-Length: +6\r\n\r\npid=10",
         400},
        {"a bad request line",
         "POST  /v1/api/proinfo HTTP/1.1\r\n" + type + "Content-Length: 6\r\n\r\npid=10", 400},
        {"an unknown version", "POST /v1/api/proinfo HTTP/2.0\r\n" + type + "Content-Length: 6\r\n\r\npid=10",
         400},
        {"two hosts",
         "POST /v1/api/proinfo HTTP/1.1\r\nHost: a\r\nHost: b\r\n" + type + "Content-Length: 6\r\n\r\npid=10",
         400},
        {"a body over the limit",
         "POST /v1/api/proinfo HTTP/1.1\r\n" + type + "Content-Length: 9000\r\n\r\npid=10", 413},
        {"headers over the limit",
         "POST /v1/api/proinfo HTTP/1.1\r\nX-Big: " + std::string(9000, 'a') + "\r\n\r\n", 431},
    };
    for (const auto& c : cases) {
        Raw raw(server_->Port(), "127.0.0.2");
        // A second request right behind the bad one must never run.
        raw.Send(c.request + kSmuggled);
        const std::string got = raw.ReadToClose();
        EXPECT_EQ(StatusOf(got), c.status) << c.name << ": " << got;
        // This only rules out success; a reply without a JSON code gives -100 and passes, so the
        // status above is the exact check.
        EXPECT_NE(CodeOf(got), server::kOk) << c.name;
        EXPECT_TRUE(raw.Closed()) << c.name;
        // The search starts at 1 to skip the status line of the first reply, at position 0.
        EXPECT_EQ(got.find("HTTP/1.1", 1), std::string::npos) << c.name << ": a second reply";
    }
    // One check serves all the cases, since they share one server and one database.
    ExpectNothingSmuggled();
}

TEST_P(HostileClientTest, ARefusedRequestsBodyIsNeverReadAsARequest) {
    server::HttpOptions options;
    options.ratePerSecond = 0.001;  // no refill within the test
    options.rateBurst = 1;
    Start(options);
    Raw raw(server_->Port(), "127.0.0.2");
    // The first request passes; the second is over the rate and its body is itself a request.
    raw.Send(FormRequest("/v1/api/proinfo", "pid=10") + FormRequest("/v1/api/proinfo", kSmuggled));
    const std::string got = raw.ReadToClose();
    EXPECT_TRUE(raw.Closed());
    EXPECT_EQ(StatusOf(got), 200);
    const auto second = got.find("HTTP/1.1 429");
    ASSERT_NE(second, std::string::npos) << got;
    // CodeOf can parse this tail only because the 429 is the last reply in it.
    EXPECT_EQ(CodeOf(got.substr(second)), server::kRateLimited);
    EXPECT_EQ(got.find("HTTP/1.1", second + 1), std::string::npos) << "answered after the refusal: " << got;
    ExpectNothingSmuggled();  // from 127.0.0.1, which has a bucket of its own
}

TEST_P(HostileClientTest, PipelinedRequestsAreAnsweredInOrder) {
    server::HttpOptions options;
    options.ratePerSecond = 0;
    Start(options);
    Raw raw(server_->Port(), "127.0.0.2");
    // Both requests leave in one send, and their different products give different codes, so the
    // codes show which reply belongs to which request.
    raw.Send(FormRequest("/v1/api/proinfo", "pid=10") +
             FormRequest("/v1/api/proinfo", "pid=11", "Connection: close\r\n"));
    const std::string got = raw.ReadToClose();
    const auto second = got.find("HTTP/1.1", 1);
    ASSERT_NE(second, std::string::npos) << got;
    EXPECT_EQ(CodeOf(got.substr(0, second)), server::kOk);
    EXPECT_EQ(CodeOf(got.substr(second)), server::kUnknownProduct);
    EXPECT_TRUE(raw.Closed());
}

// With SQLite alone, this suite runs without the PostgreSQL cluster.
INSTANTIATE_TEST_SUITE_P(Sqlite, HostileClientTest, ::testing::Values("sqlite"), BackendName);

}  // namespace
}  // namespace server_testing
