#pragma once
#include <string>
#include <string_view>

namespace httplib {
class Server;
}

namespace server {

// The web edition's files (the page, its script, the .wasm and the .data), served from one folder
// so that the game and the server it talks to share an address. Only names directly in the folder
// ("/" is index.html); a gzip copy beside a file ("x.wasm.gz") is sent to clients that accept
// gzip. Every reply carries an ETag and "Cache-Control: no-cache": the names do not change between
// builds, so a browser keeps its copy but asks each time whether it is still current (304).
struct WebFile {
    std::string path;         // on disk
    std::string contentType;  // empty: not a type the folder serves
};

// The file that answers a request path, or an empty path for names that are not served (folders,
// dot files, anything outside the folder).
WebFile ResolveWebFile(std::string_view folder, std::string_view requestPath);
// The media type by file extension; empty for extensions the edition does not have.
std::string WebContentType(std::string_view fileName);
// Whether an Accept-Encoding header value admits gzip (a "gzip;q=0" refuses it).
bool AcceptsGzip(std::string_view acceptEncoding);

// Adds GET routes for the folder's files to the server.
void ServeWebFiles(httplib::Server& http, const std::string& folder);

}  // namespace server
