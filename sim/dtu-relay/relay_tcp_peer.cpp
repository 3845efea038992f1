/*
 * Serves one TCP connection on its worker's thread through a non-blocking socket. A readiness wait
 * triggers a single read into a per-thread buffer, which is passed to received. deliver writes at
 * once and queues only the rest in out_ until the socket is writable. Each pending wait holds a
 * shared pointer to the peer, and worker.peers owns it until shutdown.
 */
#include "relay_tcp_peer.h"
#include "relay_server.h"

namespace {
asio::ip::tcp::endpoint remoteOf(const asio::ip::tcp::socket &socket)
{
    asio::error_code ec;
    return socket.remote_endpoint(ec);
}
} // namespace

// The base takes the address before the socket moves. remote_ reads socket_ afterwards, because
// socket_ is declared first.
TcpPeer::TcpPeer(RelayServer &server, Worker &worker, asio::ip::tcp::socket socket)
    : Peer(server, worker, remoteOf(socket).address()), socket_(std::move(socket)), remote_(remoteOf(socket_))
{
}

std::string TcpPeer::name() const
{
    return EndpointText(remote_.address(), remote_.port());
}

void TcpPeer::start()
{
    asio::error_code ignored;
    // Non-blocking mode makes read_some and write_some return would_block instead of stalling the
    // thread.
    socket_.non_blocking(true, ignored);
    socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
    worker_.peers.insert(shared_from_this());
    server_.log("connect " + name());
    waitRead();
}

void TcpPeer::waitRead()
{
    socket_.async_wait(asio::ip::tcp::socket::wait_read, [self = shared_from_this(), this](const asio::error_code &ec) {
        if (!ec && !isClosed())
            onReadable();
    });
}

void TcpPeer::onReadable()
{
    // One read a turn keeps a flooding client from holding up the others.
    thread_local char buffer[64 * 1024];
    asio::error_code ec;
    const std::size_t n = socket_.read_some(asio::buffer(buffer), ec);
    if (ec == asio::error::would_block || ec == asio::error::try_again) {
        waitRead();
        return;
    }
    if (ec || n == 0) {
        close(ec == asio::error::eof ? "closed by the client" : ec.message());
        return;
    }
    received(buffer, n);
    if (!isClosed())
        waitRead();
}

void TcpPeer::deliver(const char *bytes, std::size_t size)
{
    if (isClosed() || size == 0)
        return;
    // While earlier bytes wait, new ones queue behind them to keep their order. Otherwise the
    // kernel gets them first.
    if (!writing_) {
        asio::error_code ec;
        const std::size_t n = socket_.write_some(asio::buffer(bytes, size), ec);
        if (ec && ec != asio::error::would_block && ec != asio::error::try_again) {
            close(ec.message());
            return;
        }
        if (!ec && n == size)
            return;
        if (!ec) {
            bytes += n;
            size -= n;
        }
    }
    // Waiting plus new bytes over the limit close the client. For example, with 1 MiB allowed, 900
    // KiB waiting and 200 KiB more arriving, the client is closed.
    if (out_.size() - outSent_ + size > server_.options().outputLimit) {
        const DropCause cause = DropCause::SlowReader;
        close("does not read: over " + std::to_string(server_.options().outputLimit) + " bytes waiting", &cause);
        return;
    }
    out_.append(bytes, size);
    if (!writing_) {
        writing_ = true;
        waitWrite();
    }
}

void TcpPeer::waitWrite()
{
    socket_.async_wait(asio::ip::tcp::socket::wait_write, [self = shared_from_this(), this](const asio::error_code &ec) {
        if (!ec && !isClosed())
            onWritable();
    });
}

void TcpPeer::onWritable()
{
    asio::error_code ec;
    const std::size_t n = socket_.write_some(asio::buffer(out_.data() + outSent_, out_.size() - outSent_), ec);
    if (ec && ec != asio::error::would_block && ec != asio::error::try_again) {
        close(ec.message());
        return;
    }
    outSent_ += ec ? 0 : n;
    if (outSent_ == out_.size()) {
        std::string().swap(out_); // an idle connection keeps no buffer
        outSent_ = 0;
        writing_ = false;
        return;
    }
    // Sent bytes are cut off once they pass half the buffer, e.g. 600 of 1000, so the front is not
    // erased on every partial write.
    if (outSent_ > out_.size() / 2) {
        out_.erase(0, outSent_);
        outSent_ = 0;
    }
    waitWrite();
}

void TcpPeer::shutdown()
{
    asio::error_code ignored;
    socket_.close(ignored);
    std::string().swap(out_);
    // Closing the socket ends any pending waits with an error, which their handlers ignore.
    worker_.peers.erase(shared_from_this());
}
