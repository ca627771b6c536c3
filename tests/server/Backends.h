#pragma once
#include <libpq-fe.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "server/Storage.h"

namespace server_testing {

// A fresh, empty database of one back end per test. "sqlite": a file in a folder of its own.
// "postgresql": a new database in the throw-away cluster that scripts/pg_test_server.sh started for
// this test run (its address in ZC_PG_STATE/url); without that cluster the test is skipped.
class Backend {
  public:
    explicit Backend(std::string kind) : kind_(std::move(kind)) {}
    ~Backend() { Close(); }
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // The storage, or nothing with the reason in skip_ (no cluster) or error_ (a real failure).
    server::Storage* Open(int connections = 8) {
        const std::string suffix = RandomHex();
        if (kind_ == "sqlite") {
            folder_ = std::filesystem::temp_directory_path() / ("zc-server-test-" + suffix);
            std::filesystem::create_directories(folder_);
            address_ = (folder_ / "server.db").string();
        } else {
            std::ifstream in(std::string(ZC_PG_STATE) + "/url");
            if (!std::getline(in, admin_) || admin_.empty()) {
                skip_ = "no test PostgreSQL (see scripts/pg_test_server.sh)";
                return nullptr;
            }
            database_ = "zc_test_" + suffix;
            if (!Admin("CREATE DATABASE " + database_)) return nullptr;
            address_ = admin_.substr(0, admin_.rfind('/') + 1) + database_;
        }
        storage_ = server::OpenStorage(address_, connections, &error_);
        return storage_.get();
    }
    void Close() {
        storage_.reset();
        if (!database_.empty()) Admin("DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)");
        database_.clear();
        if (!folder_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(folder_, ec);
            folder_.clear();
        }
    }
    const std::string& Skip() const { return skip_; }
    const std::string& Error() const { return error_; }
    const std::string& Address() const { return address_; }
    // Runs one statement as the cluster's administrator; false with the reason in Error().
    bool Admin(const std::string& sql) {
        PGconn* c = PQconnectdb(admin_.c_str());
        bool ok = PQstatus(c) == CONNECTION_OK;
        if (ok) {
            PGresult* r = PQexec(c, sql.c_str());
            ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
            PQclear(r);
        }
        if (!ok) error_ = std::string("PostgreSQL: ") + PQerrorMessage(c);
        PQfinish(c);
        return ok;
    }

  private:
    static std::string RandomHex() {
        std::random_device rd;
        char text[17];
        std::snprintf(text, sizeof text, "%08x%08x", rd(), rd());
        return text;
    }

    std::string kind_;
    std::filesystem::path folder_;
    std::string admin_, database_, address_, skip_, error_;
    std::unique_ptr<server::Storage> storage_;
};

}  // namespace server_testing
