#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

namespace kavtest {

// A relay between the program and the test server, on a thread of its own,
// that can be made to swallow everything as a pulled cable or a dead link
// does: nothing crosses, nothing is closed, and the system of the PC still
// acknowledges what it sends (so its own TCP timeouts never fire). New
// connections are taken and swallowed alike.
class Relay {
public:
    enum class Direction { ToServer, FromServer };

    explicit Relay(int serverPort);
    ~Relay();
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    int port() const { return port_; }
    // The server location `location` reached through the relay.
    QString through(const QString& location) const;
    void swallow(bool on);
    // Starts swallowing by itself once `bytes` more have crossed in
    // `direction` (summed over every connection): a link lost in the middle
    // of a transfer.
    void swallowAfter(Direction direction, long long bytes);
    bool swallowing() const { return swallowing_; }
    // Resets every connection (as a peer or a router that drops the link
    // does: the sockets closed at once, RST) once `bytes` more have crossed
    // in `direction`; later connections are carried again.
    void resetAfter(Direction direction, long long bytes);
    bool hasReset() const { return reset_; }
    // When the swallowing began.
    std::chrono::steady_clock::time_point swallowingSince() const;

private:
    void run();
    void carried(bool toServer, long long bytes);

    int serverPort_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> swallowing_ { false };
    std::atomic<bool> stop_ { false };
    std::atomic<long long> armedLeft_ { -1 };
    std::atomic<bool> armedToServer_ { false };
    std::atomic<bool> armedReset_ { false };
    std::atomic<bool> resetNow_ { false };
    std::atomic<bool> reset_ { false };
    std::atomic<std::chrono::steady_clock::rep> since_ { 0 };
    std::vector<std::pair<int, int>> pairs_; // (client, server)
    std::thread thread_;
};

} // namespace kavtest
