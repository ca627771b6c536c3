// The server's life around its requests: what /healthz says while the database is away, and how
// the real process stops on SIGTERM.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

#include "tests/server/RawSocket.h"
#include "tests/server/ServerFixture.h"

namespace server_testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class HealthTest : public ServerFixture {
  protected:
    HttpReply Health() const {
        auto c = Client();
        const auto res = c.Get("/healthz");
        HttpReply out;
        if (!res) return out;
        out.status = res->status;
        out.body = nlohmann::json::parse(res->body, nullptr, false);
        return out;
    }
    // The database goes away under the running server in the way its back end can: SQLite's file
    // is deleted (the open handles still read the old file while every write fails), PostgreSQL
    // drops the server's connections and refuses new ones.
    void TakeTheDatabaseAway() {
        if (GetParam() == "sqlite") {
            ASSERT_TRUE(std::filesystem::remove(backend_.Address()));
        } else {
            const std::string name = backend_.Address().substr(backend_.Address().rfind('/') + 1);
            ASSERT_TRUE(backend_.Admin("ALTER DATABASE " + name + " WITH ALLOW_CONNECTIONS false"))
                << backend_.Error();
            ASSERT_TRUE(backend_.Admin(
                "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + name + "'"))
                << backend_.Error();
        }
    }
};

TEST_P(HealthTest, HealthIsUnavailableWhileTheDatabaseDoesNotAnswerAndBackWhenItDoes) {
    EXPECT_EQ(Health().status, 200);
    Register("before");
    TakeTheDatabaseAway();

    const HttpReply down = Health();
    EXPECT_EQ(down.status, 503) << down.body.dump();
    EXPECT_EQ(down.Code(), server::kServerError);
    // What the health check says is what a write meets.
    const HttpReply write = Post("userinfo", {{"pid", "10"}, {"did", "during"}});
    EXPECT_EQ(write.status, 500) << write.body.dump();
    EXPECT_EQ(write.Code(), server::kServerError);

    // A PostgreSQL that takes connections again is used again without a restart. (A deleted SQLite
    // file is gone for good: the server must be restarted on a new one.)
    if (GetParam() == "postgresql") {
        const std::string name = backend_.Address().substr(backend_.Address().rfind('/') + 1);
        ASSERT_TRUE(backend_.Admin("ALTER DATABASE " + name + " WITH ALLOW_CONNECTIONS true"));
        EXPECT_EQ(Health().status, 200);
        EXPECT_EQ(Post("userinfo", {{"pid", "10"}, {"did", "after"}}).Code(), server::kOk);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, HealthTest, ::testing::Values("sqlite", "postgresql"), BackendName);

// zentrix-server as its own process on a SQLite file, stopped for good when the test ends.
class ServerProcess {
  public:
    explicit ServerProcess(const std::string& db) {
        log_ = db + ".log";
        pid_ = ::fork();
        if (pid_ == 0) {
            const int out = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out, 1);
            ::dup2(out, 2);
            ::execl(ZC_SERVER_PROGRAM, "zentrix-server", "--port", "0", "--db", db.c_str(), "--access-log",
                    "", "--rate", "0", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const std::regex listening("listening on http://127\\.0\\.0\\.1:([0-9]+)");
        for (int i = 0; i < 200 && port_ == 0; ++i) {
            std::this_thread::sleep_for(25ms);
            std::smatch m;
            const std::string text = Log();
            if (std::regex_search(text, m, listening)) port_ = std::stoi(m[1]);
        }
    }
    ~ServerProcess() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return port_; }
    void Signal(int signal) const { ::kill(pid_, signal); }
    // The exit status, or -1 when the process has not ended within `wait`.
    int Exit(std::chrono::milliseconds wait) {
        const auto end = Clock::now() + wait;
        while (Clock::now() < end) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }
    std::string Log() const {
        std::ifstream in(log_);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

  private:
    std::string log_;
    pid_t pid_ = -1;
    int port_ = 0;
    bool exited_ = false;
};

TEST(ServerStop, SigtermAnswersTheRequestInFlightRefusesNewConnectionsAndExitsZero) {
    Backend backend("sqlite");
    ASSERT_NE(backend.Open(1), nullptr) << backend.Error();  // makes the folder and the schema
    ServerProcess server(backend.Address());
    ASSERT_NE(server.Port(), 0) << server.Log();

    // Another program holds the write lock, so a new device's registration waits inside the server.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(backend.Address().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Raw slow(server.Port(), "127.0.0.1");
    ASSERT_TRUE(slow.Connected());
    slow.Send(FormRequest("/v2/api/userinfo", "pid=10&did=in-flight"));
    std::this_thread::sleep_for(300ms);
    ASSERT_FALSE(slow.Answered());

    server.Signal(SIGTERM);
    // While that request is still in hand, new connections are refused.
    bool refused = false;
    for (const auto end = Clock::now() + 3s; !refused && Clock::now() < end;) {
        Raw late(server.Port(), "127.0.0.1");
        refused = !late.Connected() || StatusOf(late.ReadToClose(1s)) == 503;
        if (!refused) std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(refused);
    EXPECT_FALSE(slow.Answered()) << "answered before the database let it write";

    ASSERT_EQ(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);
    const std::string reply = slow.ReadToClose();
    EXPECT_EQ(StatusOf(reply), 200) << reply;
    EXPECT_EQ(CodeOf(reply), server::kOk) << reply;
    EXPECT_TRUE(slow.Closed());
    EXPECT_EQ(server.Exit(10s), 0) << server.Log();

    // What it answered was stored.
    const auto body = nlohmann::json::parse(reply.substr(reply.find("\r\n\r\n") + 4), nullptr, false);
    ASSERT_TRUE(body.is_object() && body.contains("info")) << reply;
    sqlite3* check = nullptr;
    ASSERT_EQ(sqlite3_open(backend.Address().c_str(), &check), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(check, "SELECT id FROM users WHERE did = 'in-flight'", -1, &s, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int64(s, 0), body["info"]["userId"].get<std::int64_t>());
    sqlite3_finalize(s);
    sqlite3_close(check);
}

}  // namespace
}  // namespace server_testing
