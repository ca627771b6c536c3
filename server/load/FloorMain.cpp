// zentrix-server-floor: the floor for load figures. The same cpp-httplib and thread count as
// zentrix-server, answering every POST with a constant JSON reply and nothing else, so that
// scripts/server_load.sh can show how much of the time is the game server's own.
//   zentrix-server-floor PORT THREADS
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zentrix-server-floor PORT THREADS\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const int threads = std::atoi(argv[2]);
    if (port <= 0 || port > 65535 || threads <= 0 || threads > 1024) {
        std::fprintf(stderr, "zentrix-server-floor: PORT 1-65535, THREADS 1-1024\n");
        return 2;
    }
    httplib::Server http;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    http.set_tcp_nodelay(true);
    http.Post(R"(/.*)", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"code":0})", "application/json");
    });
    std::printf("zentrix-server-floor: listening on 127.0.0.1:%d\n", port);
    std::fflush(stdout);
    return http.listen("127.0.0.1", port) ? 0 : 1;
}
