#pragma once
#include <memory>
#include <string>

#include "server/Storage.h"

namespace server {

// PostgreSQL through libpq, a pool of `connections` connections to the database at `url`.
std::unique_ptr<Storage> OpenPostgresStorage(const std::string& url, int connections, std::string* error);

}  // namespace server
