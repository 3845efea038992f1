/*
 * Formats the relay's atomic counters as Prometheus text and serves them on a minimal HTTP/1.0
 * listener. Each accepted connection gets its own MetricsRequest, which the shared_ptr captured in
 * every pending handler keeps alive until the last one finishes. A request is read up to the blank
 * line that ends its headers and answered with a fresh snapshot of the counters, whatever its
 * method or path, and then the socket is shut down and closed. A 5 s timer closes sockets that
 * send nothing, and a failed accept is retried after a second.
 */
#include "relay_metrics.h"
#include <asio/read_until.hpp>
#include <asio/steady_timer.hpp>
#include <asio/streambuf.hpp>
#include <asio/write.hpp>
#include <memory>
#include <sstream>

namespace {
// Indexed by DropCause value, so the order must follow the enum; the static_assert catches a count
// mismatch but not a reordering.
const char *const CauseNames[] = {"no_target", "unaddressed", "tool_network", "unknown_device",
                                  "slow_reader", "garbage", "idle", "taken_over"};
static_assert(sizeof(CauseNames) / sizeof(*CauseNames) == std::size_t(DropCause::Count));

// Writes one metric with its HELP and TYPE lines, for example name x, type gauge and value 3 give
// "# HELP x ...", "# TYPE x gauge" and "x 3".
void metric(std::ostringstream &out, const char *name, const char *type, const char *help, std::uint64_t value)
{
    out << "# HELP " << name << ' ' << help << "\n# TYPE " << name << ' ' << type << '\n' << name << ' ' << value << '\n';
}

// The 4096-byte limit on request means a header block that grows past it without a blank line
// makes the read fail, and the connection is dropped unanswered.
struct MetricsRequest : std::enable_shared_from_this<MetricsRequest> {
    explicit MetricsRequest(asio::io_context &context) : socket(context), timer(context) {}
    asio::ip::tcp::socket socket;
    asio::steady_timer timer;
    asio::streambuf request{4096};
    std::string response;
};
} // namespace

// Each counter is loaded on its own, so the metrics are not one consistent snapshot; the drops
// form one family with a cause label per DropCause, and the cluster metrics appear only when the
// cluster flag is set.
std::string RelayCounters::prometheusText() const
{
    std::ostringstream out;
    metric(out, "dtu_relay_connections", "gauge", "Connections open now.", connections.load());
    metric(out, "dtu_relay_connections_accepted_total", "counter", "Connections accepted.", accepted.load());
    metric(out, "dtu_relay_devices", "gauge", "Device IDs registered now.", devices.load());
    metric(out, "dtu_relay_heartbeats_total", "counter", "Heartbeats answered.", heartbeats.load());
    metric(out, "dtu_relay_messages_routed_total", "counter", "Data messages routed to a device.", messages.load());
    metric(out, "dtu_relay_bytes_routed_total", "counter", "Payload bytes routed, both ways.", bytes.load());
    out << "# HELP dtu_relay_drops_total Messages dropped and connections closed, by cause.\n"
           "# TYPE dtu_relay_drops_total counter\n";
    for (std::size_t i = 0; i < drops.size(); ++i)
        out << "dtu_relay_drops_total{cause=\"" << CauseNames[i] << "\"} " << drops[i].load() << '\n';
    if (cluster) {
        metric(out, "dtu_relay_cluster_up", "gauge", "1 while Redis answers, 0 while it is away.", clusterUp.load());
        metric(out, "dtu_relay_cluster_reconnects_total", "counter", "Attempts to reach Redis again.", clusterReconnects.load());
        metric(out, "dtu_relay_cluster_sent_total", "counter", "Messages published to other nodes.", clusterSent.load());
        metric(out, "dtu_relay_cluster_received_total", "counter", "Messages from other nodes.", clusterReceived.load());
    }
    return out.str();
}

// Stops at the first failing step and leaves its error in ec; reuse_address lets a restarted relay
// bind while old connections linger.
void OpenAcceptor(asio::ip::tcp::acceptor &acceptor, const asio::ip::tcp::endpoint &at, int backlog,
                  asio::error_code &ec)
{
    acceptor.open(at.protocol(), ec);
    if (!ec)
        acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
    if (!ec)
        acceptor.bind(at, ec);
    if (!ec)
        acceptor.listen(backlog, ec);
}

MetricsEndpoint::MetricsEndpoint(asio::io_context &context, const RelayCounters &counters)
    : context_(context), counters_(counters), acceptor_(context), retry_(context)
{
}

bool MetricsEndpoint::listen(const asio::ip::tcp::endpoint &at, std::string &error)
{
    asio::error_code ec;
    OpenAcceptor(acceptor_, at, 64, ec);
    if (ec) {
        // Prefixed with the option name so the message reads as a command-line error.
        error = "--metrics: " + ec.message();
        return false;
    }
    accept();
    return true;
}

void MetricsEndpoint::accept()
{
    auto request = std::make_shared<MetricsRequest>(context_);
    acceptor_.async_accept(request->socket, [this, request](const asio::error_code &ec) {
        // The acceptor was closed, so accepting stops here for good.
        if (ec == asio::error::operation_aborted)
            return;
        // Other failures, such as running out of descriptors, wait a second before trying again
        // instead of failing in a tight loop.
        if (ec) {
            retry_.expires_after(std::chrono::seconds(1));
            retry_.async_wait([this](const asio::error_code &e) {
                if (!e)
                    accept();
            });
            return;
        }
        // Re-armed before serving, so other clients are accepted while this one is handled.
        accept();
        // A client that sends no request within 5 s is let go.
        request->timer.expires_after(std::chrono::seconds(5));
        // Closing the socket makes the pending read fail, and its handler then releases the
        // request.
        request->timer.async_wait([request](const asio::error_code &e) {
            if (!e)
                request->socket.close();
        });
        asio::async_read_until(request->socket, request->request, "\r\n\r\n",
                               [this, request](const asio::error_code &e, std::size_t) {
            if (e) {
                // Cancelling the timer drops its reference, so the request can be freed now rather
                // than after 5 s.
                request->timer.cancel();
                return;
            }
            const std::string body = counters_.prometheusText();
            request->response = "HTTP/1.0 200 OK\r\nContent-Type: text/plain; version=0.0.4\r\nContent-Length: "
                + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            asio::async_write(request->socket, asio::buffer(request->response),
                              [request](const asio::error_code &, std::size_t) {
                // Write errors are ignored: the exchange ends either way, and cancelling the timer
                // releases the last reference.
                asio::error_code ignored;
                request->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
                request->socket.close(ignored);
                request->timer.cancel();
            });
        });
    });
}
