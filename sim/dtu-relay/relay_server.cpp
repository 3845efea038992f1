/*
 * Runs one Worker per thread, each with its own io_context, peer set, idle sweep and hold timer.
 * The first worker also owns the acceptor, UDP, metrics and cluster. Accepted sockets are dealt
 * round-robin and started on their worker's thread. Accepting pauses at the connection limit or
 * when descriptors run out, and resumes when a peer closes or a second passes. run blocks until
 * SIGINT or SIGTERM stops every loop.
 */
#include "relay_server.h"
#include "relay_cluster.h"
#include "relay_tcp_peer.h"
#include "relay_udp.h"
#include <algorithm>
#include <asio/post.hpp>
#include <asio/signal_set.hpp>
#include <cerrno>
#include <cstdio>
#include <thread>
#include <unistd.h>

thread_local Worker *CurrentWorker = nullptr;

namespace {
// How long a partial header may wait for the rest before it counts as payload.
constexpr auto HoldTime = std::chrono::milliseconds(250);
// How often the descriptor limit is retried when no connection of ours closes.
constexpr auto AcceptRetry = std::chrono::seconds(1);
} // namespace

void Worker::hold(const std::shared_ptr<Peer> &peer)
{
    holding.push_back(peer);
    // Only the first entry arms the timer; while the list is non-empty, a wait is already pending.
    if (holding.size() == 1)
        armHoldTimer();
}

void Worker::armHoldTimer()
{
    holdTimer.expires_after(HoldTime);
    holdTimer.async_wait([this](const asio::error_code &ec) {
        if (ec)
            return;
        const auto before = Peer::Clock::now() - HoldTime;
        std::vector<std::weak_ptr<Peer>> still;
        // The list is moved out before the loop, so anything added while flushing lands in the
        // emptied list. Unflushed peers are appended after it, and destroyed peers drop out.
        for (const auto &weak : std::vector<std::weak_ptr<Peer>>(std::move(holding)))
            if (const auto peer = weak.lock(); peer && !peer->flushIfHeldSince(before))
                still.push_back(peer);
        holding.insert(holding.end(), still.begin(), still.end());
        if (!holding.empty())
            armHoldTimer();
    });
}

// workers_ is declared before acceptor_, so the lambda fills it first and gives the acceptor the
// first worker's context. There is always at least one worker, even when threads is zero or
// negative.
RelayServer::RelayServer(RelayOptions options) : options_(std::move(options)), acceptor_([this]() -> asio::io_context & {
    for (int i = 0; i < std::max(1, options_.threads); ++i)
        workers_.push_back(std::make_unique<Worker>());
    return workers_.front()->context;
}()), acceptRetry_(workers_.front()->context)
{
}

RelayServer::~RelayServer()
{
    // Connections go before the loops they belong to.
    cluster_.reset();
    if (udp_)
        udp_->closeAll();
    // Dropping these references destroys peers while their io_contexts still exist.
    for (auto &worker : workers_) {
        worker->holding.clear();
        worker->peers.clear();
    }
}

void RelayServer::log(const std::string &line) const
{
    std::fprintf(stderr, "dtu-relay: %s\n", line.c_str());
}

bool RelayServer::listen(std::string &error)
{
    const asio::ip::tcp::endpoint at(options_.listen, options_.port);
    asio::error_code ec;
    OpenAcceptor(acceptor_, at, asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on " + options_.listen.to_string() + " port " + std::to_string(options_.port) + ": " + ec.message();
        return false;
    }
    Worker &first = *workers_.front();
    if (options_.udp) {
        udp_ = std::make_unique<UdpService>(*this, first);
        // UDP binds the port TCP actually got, which matters when port 0 asked for any free one.
        if (!udp_->listen(asio::ip::udp::endpoint(options_.listen, port()), error))
            return false;
    }
    if (options_.metrics) {
        metrics_ = std::make_unique<MetricsEndpoint>(first.context, counters_);
        if (!metrics_->listen(*options_.metrics, error))
            return false;
    }
    if (options_.cluster) {
        counters_.cluster = true;
        if (options_.cluster->node.empty()) {
            char host[256] = {};
            // The buffer is zeroed and one byte short is passed, so a truncated name stays
            // terminated.
            gethostname(host, sizeof host - 1);
            options_.cluster->node = std::string(host) + ":" + std::to_string(port());
        }
        cluster_ = std::make_unique<RelayCluster>(*this, first, *options_.cluster, options_.idleSeconds);
        cluster_->start();
    }
    accept();
    for (auto &worker : workers_)
        sweepIdle(*worker);
    return true;
}

unsigned short RelayServer::port() const
{
    asio::error_code ec;
    return acceptor_.local_endpoint(ec).port();
}

std::optional<asio::ip::tcp::endpoint> RelayServer::metricsEndpoint() const
{
    if (!metrics_)
        return std::nullopt;
    return metrics_->local();
}

void RelayServer::accept()
{
    if (options_.maxConnections && counters_.connections >= options_.maxConnections) {
        pauseAccepting("connection limit " + std::to_string(options_.maxConnections) + " reached");
        return;
    }
    // The socket is accepted straight onto the chosen worker's context, while this handler runs on
    // the first worker.
    Worker &worker = *workers_[nextWorker_++ % workers_.size()];
    acceptor_.async_accept(worker.context, [this, &worker](const asio::error_code &ec, asio::ip::tcp::socket socket) {
        if (ec == asio::error::operation_aborted)
            return;
        if (ec) {
            const int code = ec.value();
            // Without free descriptors or memory, an immediate retry would fail again, so
            // accepting pauses. Other errors are logged and accepting continues.
            if (code == EMFILE || code == ENFILE || code == ENOBUFS || code == ENOMEM) {
                pauseAccepting("no descriptor left (" + ec.message() + ")");
            } else {
                log("accept: " + ec.message());
                accept();
            }
            return;
        }
        peerOpened();
        counters_.accepted++;
        auto peer = std::make_shared<TcpPeer>(*this, worker, std::move(socket));
        // start touches worker.peers, which only that worker's thread uses, so it is posted there.
        asio::post(worker.context, [peer] { peer->start(); });
        accept();
    });
}

// Waiting connections stay in the kernel's queue until a descriptor frees: a
// connection of ours closing resumes at once, anything else within a second.
void RelayServer::pauseAccepting(const std::string &why)
{
    // Only the first caller logs and arms the retry timer.
    if (acceptPaused_.exchange(true))
        return;
    log("not accepting: " + why);
    acceptRetry_.expires_after(AcceptRetry);
    acceptRetry_.async_wait([this](const asio::error_code &ec) {
        if (!ec)
            resumeAccepting();
    });
}

void RelayServer::resumeAccepting()
{
    // Whichever comes first, the timer or a closing peer, restarts accepting; the other finds the
    // flag cleared. The cancelled wait ends with an error and does nothing.
    if (!acceptPaused_.exchange(false))
        return;
    acceptRetry_.cancel();
    accept();
}

void RelayServer::peerOpened()
{
    counters_.connections++;
}

void RelayServer::peerClosed()
{
    counters_.connections--;
    // This may run on any worker's thread, so the resume is posted to the first worker, where the
    // acceptor and its timer live.
    if (acceptPaused_)
        asio::post(workers_.front()->context, [this] { resumeAccepting(); });
}

void RelayServer::sweepIdle(Worker &worker)
{
    const auto idle = std::chrono::milliseconds(std::chrono::seconds(options_.idleSeconds));
    // The sweep period is a quarter of the idle time, kept between 100 ms and 5 s. For example, 60
    // s gives 15 s, which is clamped to 5 s.
    worker.idleTimer.expires_after(std::clamp<std::chrono::milliseconds>(idle / 4, std::chrono::milliseconds(100),
                                                                          std::chrono::milliseconds(5000)));
    worker.idleTimer.async_wait([this, &worker, idle](const asio::error_code &ec) {
        if (ec)
            return;
        const auto before = Peer::Clock::now() - idle;
        // Idle peers are gathered first because closing a TCP peer erases it from worker.peers
        // during the loop.
        std::vector<std::shared_ptr<Peer>> quiet;
        for (const auto &peer : worker.peers)
            if (peer->idleSince(before))
                quiet.push_back(peer);
        const DropCause cause = DropCause::Idle;
        for (const auto &peer : quiet)
            peer->close("no heartbeat for " + std::to_string(options_.idleSeconds) + " s", &cause);
        // UDP lives on the first worker, so only its sweep checks UDP sources.
        if (udp_ && &worker == workers_.front().get())
            udp_->closeIdle(before);
        sweepIdle(worker);
    });
}

void RelayServer::run()
{
    Worker &first = *workers_.front();
    asio::signal_set stopSignals(first.context, SIGINT, SIGTERM);
    stopSignals.async_wait([this](const asio::error_code &ec, int) {
        if (ec)
            return;
        for (auto &worker : workers_)
            worker->context.stop();
    });
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < workers_.size(); ++i)
        threads.emplace_back([worker = workers_[i].get()] {
            CurrentWorker = worker;
            worker->context.run();
        });
    CurrentWorker = &first;
    first.context.run();
    // When the first loop returns, the others are stopped too, so the joins finish.
    for (auto &worker : workers_)
        worker->context.stop();
    for (auto &thread : threads)
        thread.join();
}
