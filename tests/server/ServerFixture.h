/*
 * Runs a real game server inside the test process and talks to it over HTTP with form posts and
 * JSON replies. SetUp opens the storage and builds the access log, service and server on top of
 * it, and TearDown takes them apart in reverse. Tests normally call Register to get a Player and
 * then As to send requests with that player's id and token; both go through Post and Send. Send is
 * there for bodies that must go out exactly as written.
 */
#pragma once
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/AccessLog.h"
#include "server/GameServer.h"
#include "server/GameService.h"
#include "tests/server/Backends.h"

namespace server_testing {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Builds a form body by percent-encoding all but the unreserved characters, so {"did", "a b"}
// becomes did=a%20b. The bytes are read as unsigned because std::isalnum is undefined for negative
// values.
inline std::string EncodeForm(const Fields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        // The pointers let one loop encode both halves; comparing with &name tells when the '=' is
        // due.
        for (const std::string* part : {&name, &value}) {
            for (const unsigned char c : *part) {
                if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                    out += static_cast<char>(c);
                } else {
                    char hex[4];
                    std::snprintf(hex, sizeof hex, "%%%02X", c);
                    out += hex;
                }
            }
            if (part == &name) out += '=';
        }
    }
    return out;
}

struct HttpReply {
    int status = 0;  // 0: no reply
    nlohmann::json body;
    // -100 stands for a reply without a code: no connection, a body that is not JSON, or JSON that
    // is not an object.
    int Code() const { return body.is_object() && body.contains("code") ? body["code"].get<int>() : -100; }
};

struct Player {
    std::int64_t uid = 0;
    std::string code;
    std::string token;
    nlohmann::json info;
};

// A zentrix-server on 127.0.0.1 at a free port over a fresh database of the back end named by the
// test's parameter, with its access log in a file.
class ServerFixture : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        server::HttpOptions options;
        options.ratePerSecond = 0;  // the tests send faster than any player; limits have their own test
        StartServer(options);
    }

    // The tests make many accounts from one address and many guesses; limits have their own tests.
    static constexpr server::Limits kNoLimits{0, 0, 0, 500};
    // The order matters: the service is built on the storage, and the server on the service and
    // the log. Port 0 lets the system pick a free port, which Port() then reports.
    void StartServer(server::HttpOptions options, server::ServerConfig config = {},
                     server::Limits limits = kNoLimits) {
        storage_ = backend_.Open();
        if (!backend_.Skip().empty()) {
            // CI installs PostgreSQL, so there a missing cluster is a fault, not a reason to skip.
            const char* ci = std::getenv("CI");
            if (ci && std::string_view(ci) == "true") FAIL() << backend_.Skip();
            GTEST_SKIP() << backend_.Skip();
        }
        ASSERT_NE(storage_, nullptr) << backend_.Error();
        // The process id and the fixture's address keep test processes running side by side from
        // sharing a log.
        logPath_ = std::filesystem::temp_directory_path() /
                   ("zc-access-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".log");
        std::string error;
        ASSERT_TRUE(log_.Open(logPath_.string(), &error)) << error;
        service_ = std::make_unique<server::GameService>(*storage_, std::move(config), limits);
        options.port = 0;
        server_ = std::make_unique<server::GameServer>(*service_, log_, options);
        ASSERT_TRUE(server_->Start(&error)) << error;
    }
    void TearDown() override {
        // The server is null when SetUp skipped or failed before creating it.
        if (server_) server_->Stop();
        server_.reset();
        service_.reset();
        backend_.Close();
        std::error_code ec;
        std::filesystem::remove(logPath_, ec);
    }

    httplib::Client Client() const {
        httplib::Client c("127.0.0.1", server_->Port());
        c.set_connection_timeout(5);
        c.set_read_timeout(10);
        return c;
    }
    HttpReply Send(const std::string& path, const std::string& body,
                   const std::string& type = "application/x-www-form-urlencoded") const {
        auto c = Client();
        const auto res = c.Post(path, body, type);
        HttpReply out;
        // Status stays 0 and the body becomes the error text as a JSON string, so Code() gives
        // -100 and a dump of the body shows the cause.
        if (!res) {
            out.body = httplib::to_string(res.error());
            return out;
        }
        out.status = res->status;
        // With exceptions off, a body that is not JSON gives a discarded value instead of
        // throwing.
        out.body = nlohmann::json::parse(res->body, nullptr, false);
        return out;
    }
    HttpReply Post(const std::string& endpoint, const Fields& fields) const {
        return Send((endpoint == "proinfo" ? "/v1/api/" : "/v2/api/") + endpoint, EncodeForm(fields));
    }
    // Registering the same device id again returns the same user with a new token, and the old
    // token stops working. After a failure the Player comes back with uid 0 and empty strings.
    Player Register(const std::string& did) const {
        const HttpReply r = Post("userinfo", {{"pid", "10"}, {"did", did}});
        EXPECT_EQ(r.Code(), 0) << r.body.dump();
        Player p;
        if (r.Code() != 0) return p;
        p.info = r.body["info"];
        p.uid = p.info["userId"].get<std::int64_t>();
        p.code = p.info["code"].get<std::string>();
        p.token = p.info["token"].get<std::string>();
        return p;
    }
    HttpReply As(const Player& p, const std::string& endpoint, Fields extra = {}) const {
        Fields fields = {{"uid", std::to_string(p.uid)}, {"pid", "10"}};
        for (auto& f : extra) fields.push_back(std::move(f));
        fields.emplace_back("token", p.token);
        return Post(endpoint, fields);
    }
    std::string AccessLogText() const {
        std::ifstream in(logPath_);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    Backend backend_{GetParam()};
    // Obtained from backend_ and not deleted here; backend_.Close() runs after the service that
    // uses it is gone.
    server::Storage* storage_ = nullptr;
    server::AccessLog log_;
    std::filesystem::path logPath_;
    std::unique_ptr<server::GameService> service_;
    std::unique_ptr<server::GameServer> server_;
};

// The parameter becomes the last part of the test's name, so it has to keep to characters
// GoogleTest accepts there.
inline std::string BackendName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}

}  // namespace server_testing
