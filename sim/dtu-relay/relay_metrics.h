#pragma once
// The relay's counters, and a small HTTP endpoint that serves them in the
// Prometheus text format.
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

// Opens, binds (reusing the address) and starts listening; the first failure in ec.
void OpenAcceptor(asio::ip::tcp::acceptor &acceptor, const asio::ip::tcp::endpoint &at, int backlog,
                  asio::error_code &ec);

enum class DropCause {
    NoTarget,      // a data message for an ID nobody holds
    Unaddressed,   // bytes outside any message, from a connection nobody addressed
    ToolNetwork,   // a data message from a source outside --tool-networks
    UnknownDevice, // a heartbeat for an ID outside --devices
    SlowReader,    // a connection closed because its output passed the limit
    Garbage,       // a connection closed for sending no valid message
    Idle,          // a connection closed for silence
    TakenOver,     // a connection closed because its ID registered elsewhere
    Count
};

struct RelayCounters {
    std::atomic<std::uint64_t> connections{0}; // open now (TCP, and UDP peers)
    std::atomic<std::uint64_t> accepted{0};
    std::atomic<std::uint64_t> devices{0};     // IDs registered now
    std::atomic<std::uint64_t> heartbeats{0};
    std::atomic<std::uint64_t> messages{0};    // data messages routed
    std::atomic<std::uint64_t> bytes{0};       // payload bytes routed, both ways
    std::array<std::atomic<std::uint64_t>, std::size_t(DropCause::Count)> drops{};
    // With --cluster.
    bool cluster = false;
    std::atomic<std::uint64_t> clusterUp{0};         // 1 while Redis answers
    std::atomic<std::uint64_t> clusterReconnects{0};
    std::atomic<std::uint64_t> clusterSent{0};       // messages published to other nodes
    std::atomic<std::uint64_t> clusterReceived{0};

    void drop(DropCause cause) { drops[std::size_t(cause)].fetch_add(1, std::memory_order_relaxed); }
    std::string prometheusText() const;
};

// Answers every request on its port with the counters, then closes.
class MetricsEndpoint {
public:
    MetricsEndpoint(asio::io_context &context, const RelayCounters &counters);
    bool listen(const asio::ip::tcp::endpoint &at, std::string &error);
    asio::ip::tcp::endpoint local() const { return acceptor_.local_endpoint(); }

private:
    void accept();
    asio::io_context &context_;
    const RelayCounters &counters_;
    asio::ip::tcp::acceptor acceptor_;
    asio::steady_timer retry_; // after a failed accept (no descriptor left)
};
