// zentrix-server-load: requests per second and latency of "userinfo" and "use" against a running
// zentrix-server, from N concurrent clients for a bounded time. Loopback use only: it refuses any
// address but 127.0.0.0/8 and localhost. The server must run without a rate limit (--rate 0).
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::string host = "127.0.0.1";
    int port = 8088;
    int clients = 64;
    double seconds = 5;
    int invitesPerClient = 400;
};

struct Player {
    std::int64_t uid = 0;
    std::string code, token;
};

httplib::Client NewClient(const Options& o) {
    httplib::Client c(o.host, o.port);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    c.set_connection_timeout(5);
    c.set_read_timeout(10);
    return c;
}

int Post(httplib::Client& c, const std::string& path, const std::string& body, nlohmann::json* reply = nullptr) {
    const auto res = c.Post(path, body, "application/x-www-form-urlencoded");
    if (!res || res->status != 200) return -1;
    const auto tree = nlohmann::json::parse(res->body, nullptr, false);
    if (!tree.is_object() || !tree.contains("code") || !tree["code"].is_number_integer()) return -1;
    if (reply) *reply = tree;
    return tree["code"].get<int>();
}

Player Register(httplib::Client& c, const std::string& did) {
    nlohmann::json reply;
    Player p;
    if (Post(c, "/v2/api/userinfo", "pid=10&did=" + did, &reply) != 0) return p;
    p.uid = reply["info"]["userId"];
    p.code = reply["info"]["code"];
    p.token = reply["info"]["token"];
    return p;
}

std::string UserForm(const Player& p) {
    return "uid=" + std::to_string(p.uid) + "&pid=10&token=" + p.token;
}

struct Result {
    std::vector<double> ms;
    long errors = 0;
    double seconds = 0;  // from the start until the last client stopped
};

// Each client runs `one(client index, call number)` back to back until the time is up or it answers false.
template <class Fn>
Result Run(const Options& o, Fn one) {
    std::vector<Result> parts(static_cast<std::size_t>(o.clients));
    std::vector<std::thread> threads;
    std::atomic<bool> go{false};
    const auto end = [&] { return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds)); };
    Clock::time_point stop;
    for (int i = 0; i < o.clients; ++i) {
        threads.emplace_back([&, i] {
            httplib::Client c = NewClient(o);
            while (!go) std::this_thread::yield();
            Result& r = parts[static_cast<std::size_t>(i)];
            for (long n = 0; Clock::now() < stop; ++n) {
                const auto t0 = Clock::now();
                const int outcome = one(c, i, n);
                if (outcome < 0) break;  // nothing left to send
                r.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                if (outcome != 0) ++r.errors;
            }
        });
    }
    stop = end();
    const auto started = Clock::now();
    go = true;
    for (auto& t : threads) t.join();
    Result all;
    all.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    for (auto& p : parts) {
        all.ms.insert(all.ms.end(), p.ms.begin(), p.ms.end());
        all.errors += p.errors;
    }
    return all;
}

void Report(const char* name, Result r) {
    const double seconds = r.seconds > 0 ? r.seconds : 1;
    std::sort(r.ms.begin(), r.ms.end());
    const auto at = [&](double q) { return r.ms.empty() ? 0.0 : r.ms[static_cast<std::size_t>(q * (r.ms.size() - 1))]; };
    std::printf("%-9s %8zu requests  %8.0f req/s  p50 %6.2f ms  p99 %6.2f ms  max %7.2f ms  errors %ld\n", name,
                r.ms.size(), r.ms.size() / seconds, at(0.5), at(0.99), r.ms.empty() ? 0.0 : r.ms.back(), r.errors);
}

bool Loopback(const std::string& host) {
    return host == "localhost" || host.rfind("127.", 0) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i], value = argv[i + 1];
        if (arg == "--host") o.host = value;
        else if (arg == "--port") o.port = std::stoi(value);
        else if (arg == "--clients") o.clients = std::clamp(std::stoi(value), 1, 512);
        else if (arg == "--seconds") o.seconds = std::clamp(std::stod(value), 0.5, 120.0);
        else if (arg == "--invites") o.invitesPerClient = std::clamp(std::stoi(value), 1, 100000);
        else {
            std::fprintf(stderr, "usage: zentrix-server-load [--host 127.0.0.1] [--port N] [--clients 64] [--seconds 5] [--invites 400]\n");
            return 2;
        }
    }
    if (argc % 2 == 0) {
        std::fprintf(stderr, "zentrix-server-load: every option takes a value\n");
        return 2;
    }
    if (!Loopback(o.host)) {
        std::fprintf(stderr, "zentrix-server-load: only loopback addresses are load-tested\n");
        return 2;
    }
    const std::string run = std::to_string(std::chrono::system_clock::now().time_since_epoch().count());

    // userinfo: every call registers (or finds) a device; half the calls are new devices.
    Result users = Run(o, [&](httplib::Client& c, int i, long n) {
        const std::string did = "load-" + run + "-" + std::to_string(i) + "-" + std::to_string(n / 2);
        return Post(c, "/v2/api/userinfo", "pid=10&did=" + did);
    });
    Report("userinfo", users);

    // use: first each client's inviter gets its friends (not timed), then every call collects a new one.
    std::vector<Player> inviters(static_cast<std::size_t>(o.clients));
    std::vector<std::vector<std::int64_t>> cids(static_cast<std::size_t>(o.clients));
    {
        std::vector<std::thread> threads;
        std::atomic<long> failed{0};
        for (int i = 0; i < o.clients; ++i) {
            threads.emplace_back([&, i] {
                httplib::Client c = NewClient(o);
                Player& inviter = inviters[static_cast<std::size_t>(i)];
                inviter = Register(c, "inviter-" + run + "-" + std::to_string(i));
                for (int k = 0; k < o.invitesPerClient; ++k) {
                    const Player friendOf = Register(c, "friend-" + run + "-" + std::to_string(i) + "-" + std::to_string(k));
                    if (Post(c, "/v2/api/checkcode", UserForm(friendOf) + "&code=" + inviter.code) != 0) ++failed;
                }
                nlohmann::json reply;
                if (Post(c, "/v2/api/friend", UserForm(inviter), &reply) != 0) {
                    ++failed;
                    return;
                }
                for (const auto& f : reply["friends"]) cids[static_cast<std::size_t>(i)].push_back(f["cid"]);
            });
        }
        for (auto& t : threads) t.join();
        if (failed) {
            std::fprintf(stderr, "zentrix-server-load: %ld set-up requests failed\n", failed.load());
            return 1;
        }
    }
    Result uses = Run(o, [&](httplib::Client& c, int i, long n) {
        const auto& mine = cids[static_cast<std::size_t>(i)];
        if (n >= static_cast<long>(mine.size())) return -1;
        return Post(c, "/v2/api/use", UserForm(inviters[static_cast<std::size_t>(i)]) + "&cid=" + std::to_string(mine[n]));
    });
    Report("use", uses);
    const long collected = static_cast<long>(uses.ms.size());
    long prepared = 0;
    for (const auto& mine : cids) prepared += static_cast<long>(mine.size());
    if (collected >= prepared) {
        std::printf("note: every prepared friend was collected after %.1f s, before the time was up (--invites)\n", uses.seconds);
    }
    return users.errors + uses.errors == 0 ? 0 : 1;
}
