/*
 * Checks how the server hands out the files of the web build. The first two tests call the header
 * and path functions directly with tables of accepted and refused input. The last one serves a
 * temporary directory through a real HTTP server on its own thread and checks the headers, the
 * choice of the gzip copy and the 304 reply.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "server/WebFiles.h"

namespace {

// A weight of zero refuses gzip however it is written, while 0.001 still admits it. The name is
// compared whole and without regard to case, so GZIP counts and xgzip does not.
TEST(WebFiles, AcceptEncodingAdmitsGzipUnlessWeightedZero) {
    const struct {
        const char* header;
        bool gzip;
    } cases[] = {
        {"", false},
        {"gzip", true},
        {"deflate, gzip;q=0.8, br", true},
        {"GZIP", true},
        {"gzip;q=0", false},
        {"gzip; q=0.000", false},
        {"gzip;q=0.001", true},
        {"*", true},
        {"identity, deflate", false},
        {"xgzip", false},
    };
    for (const auto& c : cases) EXPECT_EQ(server::AcceptsGzip(c.header), c.gzip) << c.header;
}

TEST(WebFiles, ServesPlainNamesOfKnownTypesOnly) {
    EXPECT_EQ(server::ResolveWebFile("/site", "/").path, "/site/index.html");
    EXPECT_EQ(server::ResolveWebFile("/site", "/game.wasm").contentType, "application/wasm");
    EXPECT_EQ(server::ResolveWebFile("/site", "/game.data").contentType, "application/octet-stream");
    EXPECT_EQ(server::ResolveWebFile("/site", "/game.js").contentType, "text/javascript; charset=utf-8");
    // An empty path is how ResolveWebFile refuses. The list covers parent directories, hidden
    // files, subdirectories, unknown or absent extensions, a missing leading slash, and separators
    // written as %2f or a backslash.
    for (const char* refused : {"/../etc/passwd", "/..", "/.hidden.js", "/a/b.js", "/x.exe", "/noext", "",
                                "x.js", "/a%2fb.js", "/a\\b.js"})
        EXPECT_TRUE(server::ResolveWebFile("/site", refused).path.empty()) << refused;
}

TEST(WebFiles, SendsGzipCopiesTypesAndRevalidation) {
    const auto dir = std::filesystem::temp_directory_path() / ("zc-webfiles-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Each temporary stream closes at the end of its statement, so the files are complete and
    // written in this order.
    std::ofstream(dir / "index.html") << "<!doctype html>";
    std::ofstream(dir / "game.wasm") << "plain wasm";
    std::ofstream(dir / "game.wasm.gz") << "gzip wasm";  // written after: current

    httplib::Server http;
    server::ServeWebFiles(http, dir.string());
    // Binding before the thread starts makes the port known here; the loop below then waits until
    // the server is listening.
    const int port = http.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    httplib::Client client("127.0.0.1", port);
    // Keeps the body as sent. The .gz file holds plain text, so unpacking it would fail, and the
    // test needs to see which of the two files was chosen.
    client.set_decompress(false);

    auto page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(page->get_header_value("Cache-Control"), "no-cache");

    auto plain = client.Get("/game.wasm", {{"Accept-Encoding", "identity"}});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->body, "plain wasm");
    EXPECT_FALSE(plain->has_header("Content-Encoding"));
    auto zipped = client.Get("/game.wasm", {{"Accept-Encoding", "gzip, br"}});
    ASSERT_TRUE(zipped);
    EXPECT_EQ(zipped->body, "gzip wasm");
    EXPECT_EQ(zipped->get_header_value("Content-Encoding"), "gzip");
    EXPECT_EQ(zipped->get_header_value("Content-Type"), "application/wasm");

    const std::string etag = plain->get_header_value("ETag");
    ASSERT_FALSE(etag.empty());
    // Asks with the same Accept-Encoding as the reply that gave the ETag, so both requests concern
    // the plain file.
    auto again = client.Get("/game.wasm", {{"Accept-Encoding", "identity"}, {"If-None-Match", etag}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());

    auto missing = client.Get("/other.js");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);

    // stop() makes listen_after_bind return, without which join would wait forever; the directory
    // is removed once nothing serves from it.
    http.stop();
    serving.join();
    std::filesystem::remove_all(dir);
}

}  // namespace
