/*
 * Lends out connections through a Lease that owns the connection while it lives and gives it back
 * when destroyed. Add, Borrow and Return share one mutex-guarded list of idle connections, and a
 * condition variable wakes borrowers once something is back in it.
 */
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace server {

// A fixed set of database connections; a request borrows one for the length of an operation and
// waits while all are out.
template <class Connection>
class ConnectionPool {
  public:
    // Holds a reference to the pool, so it must be destroyed before the pool is. It can't be
    // copied, which keeps each connection with one borrower.
    class Lease {
      public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
            : pool_(pool), connection_(std::move(connection)) {}
        ~Lease() { pool_.Return(std::move(connection_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection& operator*() const { return *connection_; }
        Connection* operator->() const { return connection_.get(); }

      private:
        ConnectionPool& pool_;
        std::unique_ptr<Connection> connection_;
    };

    void Add(std::unique_ptr<Connection> connection) { Return(std::move(connection)); }
    // Counts the idle connections only; those on loan are not included.
    std::size_t Size() const {
        std::lock_guard lock(mutex_);
        return idle_.size();
    }

    // Waits without a time limit. A thread that borrows again while holding the last connection
    // would wait for itself. The most recently returned connection goes out first.
    Lease Borrow() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !idle_.empty(); });
        std::unique_ptr<Connection> connection = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(connection));
    }

  private:
    void Return(std::unique_ptr<Connection> connection) {
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(std::move(connection));
        }
        // Notifies after the lock is released, so the woken thread can take the mutex at once; one
        // connection serves one waiter.
        ready_.notify_one();
    }

    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace server
