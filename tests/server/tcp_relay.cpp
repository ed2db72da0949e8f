#include "tcp_relay.h"

#include <QUrl>

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kavtest {

namespace {

sockaddr_in loopback(int port)
{
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    return a;
}

// Small buffers on the relay's side, so that what a swallowing relay holds
// back is little and a sender stops soon after the link is lost (the
// system would otherwise grow them to megabytes on the loopback).
void smallBuffer(int fd)
{
    const int bytes = 64 * 1024;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

} // namespace

Relay::Relay(int serverPort)
    : serverPort_(serverPort)
{
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(0);
    socklen_t len = sizeof a;
    if (listen_ >= 0)
        smallBuffer(listen_);
    if (listen_ >= 0 && bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(listen_, 16) == 0
        && getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
}

Relay::~Relay()
{
    stop_ = true;
    thread_.join();
    for (const auto& [a, b] : pairs_) {
        ::close(a);
        ::close(b);
    }
    ::close(listen_);
}

QString Relay::through(const QString& location) const
{
    QUrl url(location);
    url.setPort(port_);
    return url.toString();
}

void Relay::swallow(bool on)
{
    armedLeft_ = -1;
    if (on && !swallowing_)
        since_ = std::chrono::steady_clock::now().time_since_epoch().count();
    swallowing_ = on;
}

void Relay::swallowAfter(Direction direction, long long bytes)
{
    armedReset_ = false;
    armedToServer_ = direction == Direction::ToServer;
    armedLeft_ = bytes;
}

void Relay::resetAfter(Direction direction, long long bytes)
{
    armedReset_ = true;
    armedToServer_ = direction == Direction::ToServer;
    armedLeft_ = bytes;
}

std::chrono::steady_clock::time_point Relay::swallowingSince() const
{
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(since_.load()));
}

void Relay::carried(bool toServer, long long bytes)
{
    if (armedLeft_ < 0 || toServer != armedToServer_)
        return;
    armedLeft_ -= bytes;
    if (armedLeft_ > 0)
        return;
    if (armedReset_) {
        armedLeft_ = -1;
        resetNow_ = true;
    } else {
        swallow(true);
    }
}

void Relay::run()
{
    while (!stop_) {
        std::vector<pollfd> fds { { listen_, POLLIN, 0 } };
        const bool carrying = !swallowing_;
        if (carrying)
            for (const auto& [a, b] : pairs_) {
                fds.push_back({ a, POLLIN, 0 });
                fds.push_back({ b, POLLIN, 0 });
            }
        if (::poll(fds.data(), fds.size(), 20) <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            const int client = accept(listen_, nullptr, nullptr);
            const int server = socket(AF_INET, SOCK_STREAM, 0);
            if (server >= 0)
                smallBuffer(server);
            const sockaddr_in to = loopback(serverPort_);
            if (client >= 0 && server >= 0 && ::connect(server, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0)
                pairs_.push_back({ client, server });
            else {
                ::close(client);
                ::close(server);
            }
        }
        if (!carrying)
            continue;
        std::vector<size_t> ended;
        for (size_t i = 1; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            // Stops in the middle of the round once the link is lost.
            if (swallowing_)
                break;
            const size_t pair = (i - 1) / 2;
            const int from = fds[i].fd;
            const bool toServer = from == pairs_[pair].first;
            const int to = toServer ? pairs_[pair].second : pairs_[pair].first;
            char buf[65536];
            const ssize_t n = ::read(from, buf, sizeof buf);
            bool ok = n > 0;
            for (ssize_t done = 0; ok && done < n;) {
                const ssize_t w = ::write(to, buf + done, size_t(n - done));
                ok = w > 0;
                done += std::max<ssize_t>(w, 0);
            }
            if (ok)
                carried(toServer, n);
            if (!ok && (ended.empty() || ended.back() != pair))
                ended.push_back(pair);
        }
        if (resetNow_) {
            // Closed with no lingering: the peers get a reset.
            const linger now { 1, 0 };
            for (const auto& [a, b] : pairs_) {
                setsockopt(a, SOL_SOCKET, SO_LINGER, &now, sizeof now);
                setsockopt(b, SOL_SOCKET, SO_LINGER, &now, sizeof now);
                ::close(a);
                ::close(b);
            }
            pairs_.clear();
            resetNow_ = false;
            reset_ = true;
            continue;
        }
        for (auto it = ended.rbegin(); it != ended.rend(); ++it) {
            ::close(pairs_[*it].first);
            ::close(pairs_[*it].second);
            pairs_.erase(pairs_.begin() + std::ptrdiff_t(*it));
        }
    }
}

} // namespace kavtest
