#pragma once
// The relay server: one epoll loop (an Asio io_context) per thread, the first one
// also accepting, serving UDP and metrics. Connections are spread over the
// threads; the ID registry and the counters are shared.
#include "relay_metrics.h"
#include "relay_options.h"
#include "relay_registry.h"
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

class Peer;
class UdpService;
class RelayCluster;

struct Worker {
    asio::io_context context{1};
    asio::executor_work_guard<asio::io_context::executor_type> keepRunning = asio::make_work_guard(context);
    std::unordered_set<std::shared_ptr<Peer>> peers; // the TCP connections this thread serves
    asio::steady_timer idleTimer{context};
    asio::steady_timer holdTimer{context};
    std::vector<std::weak_ptr<Peer>> holding; // peers holding back a partial header

    void hold(const std::shared_ptr<Peer> &peer);

private:
    void armHoldTimer();
};

// The worker whose thread is running, null elsewhere.
extern thread_local Worker *CurrentWorker;

class RelayServer {
public:
    explicit RelayServer(RelayOptions options);
    ~RelayServer();

    bool listen(std::string &error);
    unsigned short port() const;
    std::optional<asio::ip::tcp::endpoint> metricsEndpoint() const;
    // Serves until SIGINT or SIGTERM.
    void run();

    const RelayOptions &options() const { return options_; }
    RelayCounters &counters() { return counters_; }
    RelayRegistry &registry() { return registry_; }
    RelayCluster *cluster() { return cluster_.get(); } // null without --cluster
    void log(const std::string &line) const;
    void peerOpened();
    void peerClosed();

private:
    void accept();
    void pauseAccepting(const std::string &why);
    void resumeAccepting();
    void sweepIdle(Worker &worker);

    RelayOptions options_;
    RelayCounters counters_;
    RelayRegistry registry_;
    std::vector<std::unique_ptr<Worker>> workers_;
    asio::ip::tcp::acceptor acceptor_;
    asio::steady_timer acceptRetry_;
    std::atomic<bool> acceptPaused_{false};
    std::size_t nextWorker_ = 0;
    std::unique_ptr<UdpService> udp_;
    std::unique_ptr<MetricsEndpoint> metrics_;
    std::unique_ptr<RelayCluster> cluster_;
};
