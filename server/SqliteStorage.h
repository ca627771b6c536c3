#pragma once
#include <memory>
#include <string>

#include "server/Storage.h"

namespace server {

// SQLite in WAL mode, one file, a pool of `connections` connections.
std::unique_ptr<Storage> OpenSqliteStorage(const std::string& path, int connections, std::string* error);

}  // namespace server
