#pragma once
#include <httplib.h>

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

// A loopback game server whose replies a test scripts per endpoint: a body, or a broken transfer
// (the connection closes in the middle of the reply, which the client sees as a transport error).
// Once an endpoint's script is used up it answers with its standing reply, or 404.
class FakeGameServer {
  public:
    struct Step {
        bool drop = false;
        std::string body;
        int redirectStatus = 0;  // with the body as the Location
    };
    static Step Drop() { return {true, {}}; }
    static Step Reply(std::string body) { return {false, std::move(body)}; }
    static Step Redirect(int status, std::string location) { return {false, std::move(location), status}; }

    struct Seen {
        std::string endpoint;                                  // "proinfo", "friend", ...
        std::vector<std::pair<std::string, std::string>> form;  // in the order sent
        std::string Field(const std::string& name) const {
            for (const auto& [key, value] : form)
                if (key == name) return value;
            return "<absent>";
        }
    };

    FakeGameServer() {
        server_.Post(R"(/v[12]/api/([a-z]+))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string endpoint = req.matches[1];
            Step step;
            bool found = false;
            {
                std::lock_guard lock(mutex_);
                Seen seen{endpoint, {}};
                for (const auto& [key, value] : ParseForm(req.body)) seen.form.emplace_back(key, value);
                seen_.push_back(std::move(seen));
                auto& queue = scripts_[endpoint];
                if (!queue.empty()) {
                    step = queue.front();
                    queue.pop_front();
                    found = true;
                } else if (const auto it = standing_.find(endpoint); it != standing_.end()) {
                    step = it->second;
                    found = true;
                }
            }
            if (!found) {
                res.status = 404;
                res.set_content("no script for " + endpoint, "text/plain");
            } else if (step.redirectStatus != 0) {
                res.set_redirect(step.body, step.redirectStatus);
            } else if (step.drop) {
                // Headers promise a body that never comes.
                res.set_content_provider(100, "application/json",
                                         [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            } else {
                res.set_content(step.body, "application/json");
            }
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeGameServer() {
        server_.stop();
        thread_.join();
    }
    FakeGameServer(const FakeGameServer&) = delete;
    FakeGameServer& operator=(const FakeGameServer&) = delete;

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void Script(const std::string& endpoint, std::vector<Step> steps) {
        std::lock_guard lock(mutex_);
        for (auto& step : steps) scripts_[endpoint].push_back(std::move(step));
    }
    void Always(const std::string& endpoint, Step step) {
        std::lock_guard lock(mutex_);
        standing_[endpoint] = std::move(step);
    }
    std::vector<Seen> Requests() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    int Count(const std::string& endpoint) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& s : seen_) n += s.endpoint == endpoint;
        return n;
    }

  private:
    static std::vector<std::pair<std::string, std::string>> ParseForm(const std::string& body) {
        std::vector<std::pair<std::string, std::string>> out;
        std::size_t start = 0;
        while (start < body.size()) {
            std::size_t end = body.find('&', start);
            if (end == std::string::npos) end = body.size();
            const std::string pair = body.substr(start, end - start);
            const std::size_t eq = pair.find('=');
            out.emplace_back(httplib::detail::decode_url(pair.substr(0, eq), true),
                             eq == std::string::npos ? "" : httplib::detail::decode_url(pair.substr(eq + 1), true));
            start = end + 1;
        }
        return out;
    }

    httplib::Server server_;
    mutable std::mutex mutex_;
    std::map<std::string, std::deque<Step>> scripts_;
    std::map<std::string, Step> standing_;
    std::vector<Seen> seen_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace testing_support
