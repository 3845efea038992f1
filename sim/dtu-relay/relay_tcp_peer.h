#pragma once
// A TCP client of the relay. Reads go into the thread's one buffer when the socket
// is readable (an idle connection holds no buffer); writes go out at once and only
// what the kernel does not take waits, up to the output limit: a client that does
// not read is closed rather than let the relay's memory grow.
#include "relay_peer.h"
#include <asio/ip/tcp.hpp>

class TcpPeer final : public Peer {
public:
    TcpPeer(RelayServer &server, Worker &worker, asio::ip::tcp::socket socket);
    void start();
    std::string name() const override;

private:
    void deliver(const char *bytes, std::size_t size) override;
    void shutdown() override;
    void waitRead();
    void onReadable();
    void waitWrite();
    void onWritable();

    asio::ip::tcp::socket socket_;
    asio::ip::tcp::endpoint remote_;
    std::string out_;          // bytes the kernel has not taken yet
    std::size_t outSent_ = 0;  // of out_, already written
    bool writing_ = false;     // waiting for the socket to take more
};
