// zentrix-server: the reference game server. See Usage() for the options; every one has a default,
// and nothing secret is built in (a PostgreSQL password comes with --db or the ZC_SERVER_DB variable).
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/Log.h"
#include "server/AccessLog.h"
#include "server/Config.h"
#include "server/GameServer.h"
#include "server/GameService.h"
#include "server/Storage.h"

namespace {

using engine::Cat;
using engine::Log;

constexpr const char* kUsage = R"(usage: zentrix-server [options]

The reference game server of Zentrix Crumbix: POST /v1/api/proinfo and
/v2/api/{userinfo,addmail,friend,checkcode,use} with form bodies, JSON replies, and
GET /zentrix-crumbix.json (the platform configuration) from --public, GET /healthz (200 when
the database answers, else 503) and GET /metrics (Prometheus text). SIGTERM or SIGINT stop it
after the requests being handled have been answered.

  --host ADDRESS       address to listen on (default 127.0.0.1)
  --port N             port, 0 for any free one (default 8088)
  --db DATABASE        SQLite file (default zentrix-server.db) or postgresql://user:pw@host/db;
                       also read from ZC_SERVER_DB, so a password need not be on the command line
  --connections N      database connections (default 8)
  --config FILE        switches and levels (JSON: pid, open, open1..open4, open9, white);
                       built-in defaults without it
  --public DIR         folder holding zentrix-crumbix.json; not served without it
  --web DIR            the web edition's folder (build/web/site): the page at /, its files
                       beside it; not served without it
  --access-log TARGET  one JSON line per request: a file, "-" for standard output (default),
                       or "" for none
  --threads N          requests served at once (default 64)
  --rate R             requests per second per remote address, 0 for no limit (default 20)
  --burst B            requests a remote address may send at once (default 40)
  --max-body BYTES     largest request body (default 8192)
  --timeout S          seconds for a request's headers, for its body, for an idle kept-alive
                       connection and for writing a reply, each (default 5)
  --max-per-address N  open connections per remote address (default 64)
  --max-connections N  open connections in all (default 10000)
  --trusted-proxy ADDR a load balancer whose X-Real-IP header names the client (repeatable)
  --guesses-per-hour N wrong invite codes per user and hour, 0 for no limit (default 10)
  --invites-per-day N  invites credited per inviter and day, 0 for no limit (default 20)
  --accounts-per-hour N  new accounts per client address and hour, 0 for no limit (default 20)
  --help               this text

Per-user requests must carry the "token" field of the user's last "userinfo" reply.
)";

// Prints the problem and then the whole option list to stderr. It returns 2, so a caller can leave
// main with "return Usage(...)". The length goes through %.*s because a string_view need not end
// in a null character.
int Usage(std::string_view problem) {
    std::fprintf(stderr, "zentrix-server: %.*s\n%s", static_cast<int>(problem.size()), problem.data(), kUsage);
    return 2;
}

// The whole text has to be a number: for "80x" from_chars stops at the x, so end falls short of
// the text's end and the result is false, and an empty text fails through ec. Both bounds are
// themselves accepted. out is written only on success, so a caller's value survives a failed read.
bool ReadNumber(std::string_view text, double low, double high, double& out) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < low || value > high) return false;
    out = value;
    return true;
}

// Shared between the signal handler and the waiting loop in main. A volatile sig_atomic_t is a
// type that a handler may write portably; logging or locking in the handler could deadlock, so the
// real shutdown work is left to main.
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) {
    gStop = 1;
}

}  // namespace

// Returns 2 for a bad command line, 1 when the configuration, database, access log or port cannot
// be had, and 0 after --help or an orderly stop. The order of the locals matters: they are
// destroyed in reverse, so game goes before the service, log and storage it was built from.
int main(int argc, char** argv) {
    server::HttpOptions http;
    // The environment variable takes the place of the default file name, and a later --db
    // overwrites either. A variable that is set but empty still counts as set.
    std::string db = std::getenv("ZC_SERVER_DB") ? std::getenv("ZC_SERVER_DB") : "zentrix-server.db";
    std::string configPath;
    std::string accessLog = "-";
    // A double because numeric() reads doubles; it is cut to an int when the storage is opened, so
    // 8.9 gives 8 connections.
    double connections = 8;
    server::Limits limits;

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Every option other than help takes a value, so the value is fetched before the name is
        // looked at. That is why one message covers both an unknown last argument and a known
        // option without its value. An empty argument counts as a value, which --access-log ""
        // relies on.
        if (i + 1 >= argc) return Usage(Cat("unknown option or missing value: ", arg));
        const std::string_view value = argv[++i];
        double number = 0;
        // Reads the current value into number. On failure it has already printed the message and
        // the usage text, so the branches only return 2, the same code that Usage gives.
        auto numeric = [&](double low, double high) {
            if (ReadNumber(value, low, high, number)) return true;
            Usage(Cat(arg, " takes a number from ", low, " to ", high, ", not '", value, "'"));
            return false;
        };
        if (arg == "--host") {
            http.host = value;
        } else if (arg == "--port") {
            if (!numeric(0, 65535)) return 2;
            // The cast drops any fraction, as with the other whole-number options: 8088.7 listens
            // on 8088.
            http.port = static_cast<int>(number);
        } else if (arg == "--db") {
            db = value;
        } else if (arg == "--connections") {
            if (!numeric(1, 256)) return 2;
            connections = number;
        } else if (arg == "--config") {
            configPath = value;
        } else if (arg == "--public") {
            http.publicDir = value;
        } else if (arg == "--web") {
            http.webDir = value;
        } else if (arg == "--access-log") {
            accessLog = value;
        } else if (arg == "--threads") {
            if (!numeric(1, 1024)) return 2;
            http.threads = static_cast<int>(number);
        } else if (arg == "--rate") {
            if (!numeric(0, 1e6)) return 2;
            // Kept as a double, so a rate of 0.5, one request every two seconds, is not rounded
            // away.
            http.ratePerSecond = number;
        } else if (arg == "--burst") {
            if (!numeric(1, 1e6)) return 2;
            http.rateBurst = number;
        } else if (arg == "--max-body") {
            // The upper bound is 1 << 20, that is 1048576 bytes or 1 MiB.
            if (!numeric(256, 1 << 20)) return 2;
            http.maxBody = static_cast<std::size_t>(number);
        } else if (arg == "--timeout") {
            if (!numeric(1, 3600)) return 2;
            http.timeoutSeconds = static_cast<int>(number);
        } else if (arg == "--max-per-address") {
            if (!numeric(1, 1e6)) return 2;
            http.maxPerAddress = static_cast<int>(number);
        } else if (arg == "--max-connections") {
            if (!numeric(1, 1e6)) return 2;
            http.maxConnections = static_cast<int>(number);
        } else if (arg == "--trusted-proxy") {
            // Adds to the addresses already given, whereas repeating one of the other options
            // replaces its earlier value.
            http.trustedProxies.insert(std::string(value));
        } else if (arg == "--guesses-per-hour") {
            if (!numeric(0, 1e6)) return 2;
            limits.guessesPerHour = static_cast<int>(number);
        } else if (arg == "--invites-per-day") {
            if (!numeric(0, 1e6)) return 2;
            limits.invitesPerDay = static_cast<int>(number);
        } else if (arg == "--accounts-per-hour") {
            if (!numeric(0, 1e6)) return 2;
            limits.accountsPerHour = static_cast<int>(number);
        } else {
            return Usage(Cat("unknown option ", arg));
        }
    }

    server::ServerConfig config;
    // Without --config the default-constructed config stays in use. A file that was named but
    // cannot be loaded ends the start instead of falling back to those defaults.
    if (!configPath.empty()) {
        std::string error;
        auto loaded = server::ServerConfig::Load(configPath, &error);
        if (!loaded) {
            Log::Error("zentrix-server: " + error);
            return 1;
        }
        config = std::move(*loaded);
    }

    // Reused by the storage, log and bind steps below; each failure is logged and ends main before
    // the next step could overwrite it.
    std::string error;
    auto storage = server::OpenStorage(db, static_cast<int>(connections), &error);
    if (!storage) {
        Log::Error(Cat("zentrix-server: ", server::RedactDatabase(db), ": ", error));
        return 1;
    }
    server::AccessLog log;
    if (!log.Open(accessLog, &error)) {
        Log::Error("zentrix-server: " + error);
        return 1;
    }

    server::GameService service(*storage, config, limits);
    server::GameServer game(service, log, http);
    // Binding comes before the serving thread starts, so a port that cannot be had ends the
    // program with 1, and the real port is known by the time it is logged.
    if (!game.Bind(&error)) {
        Log::Error("zentrix-server: " + error);
        return 1;
    }
    // The port line is what scripts wait for (with --port 0 it is the only way to learn the port).
    Log::Info(Cat("zentrix-server: listening on http://", http.host, ":", game.Port(), " (", storage->Kind(),
                  " ", server::RedactDatabase(db), ", product ", config.pid, ")"));

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Writing to a connection that the client has closed raises SIGPIPE, whose default action
    // would end the whole process; ignored, the write just fails with an error.
    std::signal(SIGPIPE, SIG_IGN);
    // Run gets its own thread so that main is free to watch gStop. The loop looks every 100 ms, so
    // a signal may take about that long to be acted on.
    std::thread serving([&game] { game.Run(); });
    while (!gStop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Log::Info("zentrix-server: stopping; answering the requests in hand first");
    // Stop has to come before join, which waits for Run to return. The join cannot be left out
    // either: destroying a std::thread that is still joinable terminates the program.
    game.Stop();
    serving.join();
    Log::Info("zentrix-server: stopped");
    return 0;
}
