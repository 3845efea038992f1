/*
 * Serves the relay over one UDP socket. A source endpoint whose first datagram starts with a
 * heartbeat or data header becomes a UdpPeer in peers_. Later datagrams from that endpoint go to
 * the same peer, and its replies go back through sendTo. The socket waits for readiness, then
 * drains datagrams without blocking and writes each sender into from_ for onDatagram to look up. A
 * peer leaves the map through forget when it shuts down.
 */
#include "relay_udp.h"
#include "protocol/relay_messages.h"
#include "relay_server.h"
#include <vector>

UdpPeer::UdpPeer(RelayServer &server, Worker &worker, UdpService &service, const asio::ip::udp::endpoint &source)
    : Peer(server, worker, source.address()), service_(service), source_(source)
{
}

std::string UdpPeer::name() const
{
    return "udp " + EndpointText(source_.address(), source_.port());
}

void UdpPeer::deliver(const char *bytes, std::size_t size)
{
    if (!isClosed())
        service_.sendTo(source_, bytes, size);
}

void UdpPeer::shutdown()
{
    service_.forget(source_);
}

UdpService::UdpService(RelayServer &server, Worker &worker) : server_(server), worker_(worker), socket_(worker.context)
{
}

bool UdpService::listen(const asio::ip::udp::endpoint &at, std::string &error)
{
    asio::error_code ec;
    socket_.open(at.protocol(), ec);
    if (!ec)
        socket_.bind(at, ec);
    if (!ec)
        socket_.non_blocking(true, ec);
    if (ec) {
        error = "--udp: " + ec.message();
        return false;
    }
    receive();
    return true;
}

void UdpService::receive()
{
    socket_.async_wait(asio::ip::udp::socket::wait_read, [this](const asio::error_code &ec) {
        // An error, such as the wait being cancelled when closeAll closes the socket, ends the
        // loop without arming another wait.
        if (ec)
            return;
        // A few datagrams a turn, then the others get theirs.
        for (int i = 0; i < 16; ++i) {
            thread_local char buffer[64 * 1024];
            asio::error_code e;
            const std::size_t n = socket_.receive_from(asio::buffer(buffer), from_, 0, e);
            if (e)
                break;
            onDatagram(buffer, n);
        }
        receive();
    });
}

void UdpService::onDatagram(const char *bytes, std::size_t size)
{
    auto it = peers_.find(from_);
    if (it == peers_.end()) {
        const RelayHead head = RelayHeadAt(bytes, qsizetype(size));
        if (head != RelayHead::Heartbeat && head != RelayHead::DataHeader) {
            server_.counters().drop(DropCause::Unaddressed);
            return;
        }
        auto peer = std::make_shared<UdpPeer>(server_, worker_, *this, from_);
        it = peers_.emplace(from_, peer).first;
        server_.peerOpened();
        server_.log("connect " + peer->name());
    }
    // The local copy keeps the peer alive while it handles the datagram, even if that ends in
    // forget erasing it from peers_.
    const std::shared_ptr<UdpPeer> peer = it->second;
    peer->received(bytes, size, true);
}

void UdpService::sendTo(const asio::ip::udp::endpoint &to, const char *bytes, std::size_t size)
{
    asio::error_code ignored; // a datagram that does not fit now is lost, as UDP may lose it
    socket_.send_to(asio::buffer(bytes, size), to, 0, ignored);
}

void UdpService::forget(const asio::ip::udp::endpoint &source)
{
    peers_.erase(source);
}

void UdpService::closeIdle(Peer::Clock::time_point before)
{
    // Peers are collected first because a close that reaches shutdown calls forget, and that would
    // erase entries from peers_ during the loop over it.
    std::vector<std::shared_ptr<UdpPeer>> idle;
    for (const auto &entry : peers_)
        if (entry.second->idleSince(before))
            idle.push_back(entry.second);
    const DropCause cause = DropCause::Idle;
    for (const auto &peer : idle)
        peer->close("idle", &cause);
}

void UdpService::closeAll()
{
    socket_.close();
    peers_.clear();
}
