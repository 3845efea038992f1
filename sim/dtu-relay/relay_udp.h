#pragma once
// The relay on UDP: each datagram is one or more whole messages. A source
// address is a peer like a TCP connection (registered by its heartbeat, answered
// and reached by datagrams) from its first datagram that starts with a message
// until it falls idle. Runs on the first worker.
#include "relay_peer.h"
#include <asio/ip/udp.hpp>
#include <map>

class UdpService;

class UdpPeer final : public Peer {
public:
    UdpPeer(RelayServer &server, Worker &worker, UdpService &service, const asio::ip::udp::endpoint &source);
    std::string name() const override;

private:
    void deliver(const char *bytes, std::size_t size) override;
    void shutdown() override;

    UdpService &service_;
    asio::ip::udp::endpoint source_;
};

class UdpService {
public:
    UdpService(RelayServer &server, Worker &worker);
    bool listen(const asio::ip::udp::endpoint &at, std::string &error);
    void sendTo(const asio::ip::udp::endpoint &to, const char *bytes, std::size_t size);
    void forget(const asio::ip::udp::endpoint &source);
    void closeIdle(Peer::Clock::time_point before);
    void closeAll();

private:
    void receive();
    void onDatagram(const char *bytes, std::size_t size);

    RelayServer &server_;
    Worker &worker_;
    asio::ip::udp::socket socket_;
    asio::ip::udp::endpoint from_;
    std::map<asio::ip::udp::endpoint, std::shared_ptr<UdpPeer>> peers_;
};
