#include "server/Storage.h"

#include <chrono>

#include "server/PostgresStorage.h"
#include "server/SqliteStorage.h"

namespace server {

namespace {
bool IsPostgres(const std::string& db) {
    return db.starts_with("postgresql://") || db.starts_with("postgres://");
}
}  // namespace

std::int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::unique_ptr<Storage> OpenStorage(const std::string& db, int connections, std::string* error) {
    if (IsPostgres(db)) return OpenPostgresStorage(db, connections, error);
    std::string path = db.starts_with("sqlite:") ? db.substr(7) : db;
    if (path.empty()) {
        if (error) *error = "no database file given";
        return nullptr;
    }
    return OpenSqliteStorage(path, connections, error);
}

std::string RedactDatabase(const std::string& db) {
    if (!IsPostgres(db)) return db;
    // postgresql://user:password@host/... -> postgresql://user:***@host/...
    const std::size_t scheme = db.find("://") + 3;
    const std::size_t at = db.find('@', scheme);
    std::string out = db;
    if (at != std::string::npos) {
        const std::size_t colon = db.find(':', scheme);
        if (colon != std::string::npos && colon < at) out = db.substr(0, colon + 1) + "***" + db.substr(at);
    }
    // A password may also come as a query parameter.
    const std::size_t password = out.find("password=");
    if (password != std::string::npos) {
        const std::size_t end = out.find('&', password);
        out = out.substr(0, password + 9) + "***" + (end == std::string::npos ? "" : out.substr(end));
    }
    return out;
}

}  // namespace server
