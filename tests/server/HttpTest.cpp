/*
 * Checks what the server answers at the HTTP level, then the rate limiter and the configuration
 * parser on their own. Tests that need other options start a second server on a free port, over
 * the fixture's storage or service, and talk to it with their own client. The limiter tests pass
 * in the time themselves, so they need no sleeping and give the same result on a slow machine.
 */
#include <algorithm>
#include <fstream>
#include <thread>

#include "server/Config.h"
#include "server/RateLimiter.h"
#include "tests/server/ServerFixture.h"

namespace server_testing {
namespace {

using namespace std::chrono_literals;

// Keeps the fixture's set-up, so a server, its service and its storage are there when a test
// begins.
class HttpTest : public ServerFixture {};

TEST_P(HttpTest, HttpLayerErrorsAreJsonWithACode) {
    auto c = Client();
    // Larger than the body limit (8 KiB by default).
    const auto big = c.Post("/v2/api/addmail", "content=" + std::string(9000, 'a'), "application/x-www-form-urlencoded");
    // httplib's result is empty when no reply came at all, so this has to stop the test before the
    // result is dereferenced.
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
    EXPECT_EQ(nlohmann::json::parse(big->body)["code"], server::kTooLarge);

    // The JSON names a valid product; it is the content type that gets it refused.
    const HttpReply json = Send("/v1/api/proinfo", R"({"pid":10})", "application/json");
    EXPECT_EQ(json.status, 415);
    EXPECT_EQ(json.Code(), server::kBadForm);

    // The version is part of the path: proinfo is answered under /v1 and userinfo under /v2, and
    // swapping them gives 404 like an unknown name.
    for (const char* path : {"/v2/api/proinfo", "/v1/api/userinfo", "/v2/api/nothing", "/admin"}) {
        const HttpReply r = Send(path, "pid=10");
        EXPECT_EQ(r.status, 404) << path;
        EXPECT_EQ(r.Code(), server::kNotFound) << path;
    }
    // The path exists for POST, yet a GET on it is answered as not found.
    const auto get = c.Get("/v1/api/proinfo");
    ASSERT_TRUE(get);
    EXPECT_EQ(nlohmann::json::parse(get->body, nullptr, false).value("code", -1), server::kNotFound);
}

TEST_P(HttpTest, ProinfoCarriesTheConfiguredSwitches) {
    std::string error;
    // The input mixes types and leaves out open2. In the reply below, the number 0 for open4 has
    // become the string "0", open2 has its default "20", and `open` stays a number.
    auto config = server::ServerConfig::Parse(R"({"open":1,"open1":"25","open3":"1|0","open4":0,"open9":"7|1|2|3|500|7"})", &error);
    ASSERT_TRUE(config) << error;
    // Declared before the server that uses it, so it is destroyed after that server.
    server::GameService service(*storage_, *config, kNoLimits);
    server::HttpOptions options;
    // Port 0 lets the system choose a free port; Port() gives the real one after Start.
    options.port = 0;
    options.ratePerSecond = 0;
    server::GameServer other(service, log_, options);
    ASSERT_TRUE(other.Start(&error)) << error;
    httplib::Client c("127.0.0.1", other.Port());
    const auto res = c.Post("/v1/api/proinfo", "pid=10", "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    const auto body = nlohmann::json::parse(res->body);
    // Whole objects are compared, so an extra field in the reply fails the test just as a missing
    // one does, while the order of keys does not matter.
    EXPECT_EQ(body, nlohmann::json::parse(
                        R"({"code":0,"open":1,"open1":"25","open2":"20","open3":"1|0","open4":"0","open9":"7|1|2|3|500|7"})"));
}

TEST_P(HttpTest, PlatformConfigurationIsServedFromItsFolder) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("zc-public-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the server can read it.
    std::ofstream(folder / "zentrix-crumbix.json") << R"({"Cash":false,"RateLimitLevel":5})";
    std::ofstream(folder / "secret.txt") << "not for you";
    server::HttpOptions options;
    options.port = 0;
    options.publicDir = folder.string();
    server::GameServer other(*service_, log_, options);
    std::string error;
    ASSERT_TRUE(other.Start(&error)) << error;
    httplib::Client c("127.0.0.1", other.Port());
    // The query string must not take part in finding the file.
    const auto res = c.Get("/zentrix-crumbix.json?id=17000000001234");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, R"({"Cash":false,"RateLimitLevel":5})");
    // secret.txt does exist in the served folder, so lying there is not enough to be served. The
    // last path spells ".." in percent encoding, to cover a check made before decoding.
    for (const char* path : {"/secret.txt", "/../zentrix-crumbix.json", "/%2e%2e/etc/passwd"}) {
        const auto other_file = c.Get(path);
        ASSERT_TRUE(other_file) << path;
        EXPECT_EQ(other_file->status, 404) << path;
    }
    std::filesystem::remove_all(folder);
    // The same server served this file a moment ago; the 404 shows that it does not go on
    // answering from a copy in memory.
    const auto gone = c.Get("/zentrix-crumbix.json");
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->status, 404);
}

TEST_P(HttpTest, AnAddressOverItsRateIsToldToWait) {
    server::HttpOptions options;
    options.port = 0;
    options.ratePerSecond = 0.001;  // no refill within the test
    options.rateBurst = 3;
    server::GameServer limited(*service_, log_, options);
    std::string error;
    ASSERT_TRUE(limited.Start(&error)) << error;
    // These requests all come from one address and share its burst of 3, so the fourth is refused.
    httplib::Client c("127.0.0.1", limited.Port());
    for (int i = 0; i < 3; ++i) {
        const auto res = c.Post("/v1/api/proinfo", "pid=10", "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
    }
    const auto res = c.Post("/v1/api/proinfo", "pid=10", "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 429);
    EXPECT_EQ(res->get_header_value("Retry-After"), "1");
    EXPECT_EQ(nlohmann::json::parse(res->body)["code"], server::kRateLimited);
}

TEST_P(HttpTest, HealthAndMetricsDescribeTheServer) {
    auto c = Client();
    const auto health = c.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    // These two calls produce the counts of 1 expected below. Another proinfo call with the same
    // outcome in this test would make it 2 and break the match.
    EXPECT_EQ(Send("/v1/api/proinfo", "pid=10").Code(), server::kOk);
    EXPECT_EQ(Send("/v1/api/proinfo", "pid=11").Code(), server::kUnknownProduct);
    // A request is counted once its reply is written, so the client may ask a moment early.
    const std::vector<std::string> lines = {
        "zentrix_requests_total{endpoint=\"proinfo\",status=\"200\",code=\"0\"} 1\n",
        "zentrix_requests_total{endpoint=\"proinfo\",status=\"400\",code=\"2\"} 1\n",
        "zentrix_request_seconds_count ", "zentrix_open_connections ", "zentrix_database_errors_total 0\n"};
    std::string body;
    // Waits about one second at most (100 x 10 ms). The checks after the loop then name each line
    // that is still absent.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto metrics = c.Get("/metrics");
        ASSERT_TRUE(metrics);
        EXPECT_EQ(metrics->status, 200);
        body = metrics->body;
        if (std::all_of(lines.begin(), lines.end(),
                        [&](const std::string& l) { return body.find(l) != std::string::npos; }))
            break;
        std::this_thread::sleep_for(10ms);
    }
    for (const auto& line : lines) EXPECT_NE(body.find(line), std::string::npos) << line << " in\n" << body;
}

INSTANTIATE_TEST_SUITE_P(Sqlite, HttpTest, ::testing::Values("sqlite"), BackendName);

TEST(RateLimiterTest, BurstThenRefillPerAddress) {
    // Two requests per second with a burst of three.
    server::RateLimiter limiter(2, 3);
    const auto t0 = server::RateLimiter::Clock::time_point{} + 1000s;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a", t0));
    EXPECT_FALSE(limiter.Allow("a", t0));
    EXPECT_TRUE(limiter.Allow("b", t0));          // addresses are apart
    EXPECT_FALSE(limiter.Allow("a", t0 + 400ms));  // 0.8 of a request refilled
    // 0.8 from 400 ms plus 0.2 for the next 100 ms makes exactly one request. The refusal before
    // must therefore not have thrown away the fraction.
    EXPECT_TRUE(limiter.Allow("a", t0 + 500ms));
    EXPECT_FALSE(limiter.Allow("a", t0 + 500ms));
    // 59.5 s at 2 per second would be 119 requests, but only 3 are saved up.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a", t0 + 60s));  // never above the burst
    EXPECT_FALSE(limiter.Allow("a", t0 + 60s));
    EXPECT_TRUE(server::RateLimiter(0, 1).Allow("a", t0));
}

TEST(RateLimiterTest, AFullTableForgetsRefilledAddressesAndNeverLocksEveryoneOut) {
    // One request per second, a burst of one, and room for two addresses.
    server::RateLimiter limiter(1, 1, 2);
    const auto t0 = server::RateLimiter::Clock::time_point{} + 1000s;
    EXPECT_TRUE(limiter.Allow("a", t0));
    EXPECT_TRUE(limiter.Allow("b", t0));
    EXPECT_TRUE(limiter.Allow("c", t0));  // full, nobody refilled: passes untracked
    EXPECT_EQ(limiter.Tracked(), 2u);
    EXPECT_TRUE(limiter.Allow("c", t0 + 2s));  // a and b refilled and were forgotten
    EXPECT_EQ(limiter.Tracked(), 1u);
    // Now that there was room, the call just before was tracked and used up c's only request. The
    // untracked pass at t0 left no such trace.
    EXPECT_FALSE(limiter.Allow("c", t0 + 2s));
}

TEST(ServerConfigTest, RefusesWhatTheGameCouldNotUse) {
    // The flag says whether Parse must accept the text. An unknown key is refused, so a misspelt
    // switch is noticed, while "comment" is allowed. For open9, "0" alone passes, but three parts,
    // a leading 0 or a negative part do not.
    const std::pair<const char*, bool> cases[] = {
        {R"({})", true},
        {R"({"open":1,"open1":25,"open2":"","open3":"1|0","open4":"0","open9":"0","white":[3],"comment":"x"})", true},
        {R"({"open9":"123|1|2|3|500|7"})", true},
        {R"([])", false},
        {R"({"opne":1})", false},
        {R"({"open1":"twenty"})", false},
        {R"({"open1":1.5})", false},
        {R"({"open":-1})", false},
        {R"({"pid":0})", false},
        {R"({"open9":"1|2|3"})", false},
        {R"({"open9":"0|1|2|3|500|7"})", false},
        {R"({"open9":"1|2|3|4|5|-6"})", false},
        {R"({"white":[0]})", false},
        {R"({"white":"3"})", false},
        {"not json", false},
    };
    for (const auto& [text, ok] : cases) {
        // Fresh for each case, so a message left from an earlier one cannot pass for this one's
        // reason.
        std::string error;
        EXPECT_EQ(server::ServerConfig::Parse(text, &error).has_value(), ok) << text << ": " << error;
        if (!ok) {
            EXPECT_FALSE(error.empty()) << text;
        }
    }
}

}  // namespace
}  // namespace server_testing
