#include "server/WebFiles.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace server {
namespace {

// Larger than any file of the edition (the .wasm and the .data are a few MB): refuse rather than
// read a stray huge file into memory.
constexpr std::uintmax_t kMaxFile = 64u << 20;

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool ReadWhole(const std::filesystem::path& path, std::string* out) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFile) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.good() || in.eof();
}

// Size and modification time: changes whenever a build rewrites the file.
std::string ETagOf(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    const auto time = std::filesystem::last_write_time(path, ec);
    if (ec) return {};
    const auto ticks = time.time_since_epoch().count();
    char tag[64];
    std::snprintf(tag, sizeof tag, "\"%jx-%llx\"", static_cast<std::uintmax_t>(size),
                  static_cast<unsigned long long>(ticks));
    return tag;
}

}  // namespace

std::string WebContentType(std::string_view fileName) {
    const auto dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return {};
    const std::string ext = Lower(fileName.substr(dot + 1));
    if (ext == "html") return "text/html; charset=utf-8";
    if (ext == "js") return "text/javascript; charset=utf-8";
    if (ext == "css") return "text/css; charset=utf-8";
    if (ext == "wasm") return "application/wasm";
    if (ext == "data") return "application/octet-stream";
    if (ext == "json") return "application/json";
    if (ext == "png") return "image/png";
    if (ext == "svg") return "image/svg+xml";
    if (ext == "ico") return "image/x-icon";
    return {};
}

WebFile ResolveWebFile(std::string_view folder, std::string_view requestPath) {
    if (requestPath.empty() || requestPath.front() != '/') return {};
    std::string_view name = requestPath.substr(1);
    if (name.empty()) name = "index.html";
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
    });
    if (!plain || name.front() == '.' || name.size() > 128) return {};
    std::string type = WebContentType(name);
    if (type.empty()) return {};
    return {(std::filesystem::path(folder) / std::string(name)).string(), std::move(type)};
}

bool AcceptsGzip(std::string_view header) {
    while (!header.empty()) {
        const auto comma = header.find(',');
        std::string_view item = Trim(header.substr(0, comma));
        header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
        const auto semi = item.find(';');
        const std::string coding = Lower(Trim(item.substr(0, semi)));
        if (coding != "gzip" && coding != "*") continue;
        if (semi == std::string_view::npos) return true;
        std::string params = Lower(item.substr(semi + 1));
        params.erase(std::remove(params.begin(), params.end(), ' '), params.end());
        // q=0, q=0.0, q=0.00 ... refuse; any other weight admits.
        if (params.rfind("q=0", 0) == 0 && params.find_first_not_of("0.", 2) == std::string::npos)
            return false;
        return true;
    }
    return false;
}

void ServeWebFiles(httplib::Server& http, const std::string& folder) {
    engine::Log::Info("WebFiles: serving the web edition from " + folder);
    http.Get(R"(/|/[A-Za-z0-9._-]+)", [folder](const httplib::Request& req, httplib::Response& res) {
        const WebFile file = ResolveWebFile(folder, req.path);
        std::error_code ec;
        if (file.path.empty() || !std::filesystem::is_regular_file(file.path, ec)) {
            res.status = 404;  // the error handler writes the usual JSON body
            return;
        }
        const std::string gz = file.path + ".gz";
        // A gzip copy older than its file is left over from an earlier build.
        const bool useGzip =
            AcceptsGzip(req.get_header_value("Accept-Encoding")) &&
            std::filesystem::is_regular_file(gz, ec) &&
            std::filesystem::last_write_time(gz, ec) >= std::filesystem::last_write_time(file.path, ec) &&
            !ec;
        const std::string sent = useGzip ? gz : file.path;
        const std::string etag = ETagOf(sent);
        res.set_header("Cache-Control", "no-cache");
        res.set_header("Vary", "Accept-Encoding");
        res.set_header("X-Content-Type-Options", "nosniff");
        if (!etag.empty()) res.set_header("ETag", etag);
        if (!etag.empty() && req.get_header_value("If-None-Match") == etag) {
            res.status = 304;
            return;
        }
        std::string body;
        if (!ReadWhole(sent, &body)) {
            engine::Log::Error("WebFiles: cannot read " + sent);
            res.status = 500;
            return;
        }
        if (useGzip) res.set_header("Content-Encoding", "gzip");
        res.set_content(std::move(body), file.contentType);
    });
}

}  // namespace server
