#pragma once
// One client of the relay, a TCP connection or a UDP source, and the routing of
// what it sends:
//   - a heartbeat is answered and registers the ID (unless --devices leaves it
//     out); a heartbeat for an ID another peer holds takes the ID over and closes
//     that peer (a device that reconnected);
//   - a data message goes to the peer holding TargetId and makes that peer's
//     replies come back here; it never registers LocalId. Bytes without a header
//     continue the last data message;
//   - bytes from a peer that sent no data message go to the peer that last
//     addressed it, and are dropped when there is none.
// Everything but send(), closeLater() and setReplyTo() runs on the peer's own thread.
#include "relay_metrics.h"
#include "relay_stream.h"
#include <QByteArray>
#include <asio/ip/address.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class RelayServer;
struct Worker;

class Peer : public std::enable_shared_from_this<Peer>, public RelayStream::Events {
public:
    using Clock = std::chrono::steady_clock;
    Peer(RelayServer &server, Worker &worker, const asio::ip::address &source);

    void received(const char *bytes, std::size_t size, bool final = false);
    // Held bytes that waited HoldTime go on as payload; true when it did so.
    bool flushIfHeldSince(Clock::time_point before);
    bool idleSince(Clock::time_point before) const { return lastValid_ < before; }
    // cause: what the close counts as in the drop counters (none for a peer that left).
    void close(const std::string &why, const DropCause *cause = nullptr);
    bool isClosed() const { return closed_; }
    Worker &worker() const { return worker_; }

    // From any thread.
    void send(const char *bytes, std::size_t size);
    void closeLater(const std::string &why, DropCause cause);
    void setReplyTo(const std::shared_ptr<Peer> &tool);

    virtual std::string name() const = 0;
    // Unique in this process; names a tool to other relay nodes.
    std::uint64_t connectionId() const { return connectionId_; }

protected:
    // Writes bytes now or queues them; on the peer's thread.
    virtual void deliver(const char *bytes, std::size_t size) = 0;
    // Releases the socket or the UDP slot.
    virtual void shutdown() = 0;

    RelayServer &server_;
    Worker &worker_;

private:
    void heartbeat(const char *id, const char *zone) override;
    void dataHeader(const char *localId, const char *targetId) override;
    void onlineCheck() override;
    void payload(const char *bytes, std::size_t size) override;
    bool stopped() const override { return closed_; }
    void deliverBytes(const QByteArray &bytes);

    RelayStream stream_;
    const std::uint64_t connectionId_;
    std::shared_ptr<Peer> remoteTarget_; // a device on another relay node, while addressed
    std::string deviceId_;       // the ID this peer registered, if any
    char targetId_[11] = {};     // TargetId of the current data message
    std::weak_ptr<Peer> target_; // who the current data message goes to
    std::mutex replyMutex_;
    std::weak_ptr<Peer> replyTo_; // the tool that last addressed this peer
    Clock::time_point lastValid_; // last valid message or routed byte
    Clock::time_point heldSince_;
    std::size_t garbage_ = 0;     // unroutable bytes since the last valid message
    bool inMessage_ = false;      // sent a data message: bare bytes continue it
    bool messageStarted_ = false; // the current message's payload has begun
    bool remotePending_ = false;  // TargetId not here: ask the cluster once payload comes
    bool toolAllowed_;
    bool inHoldList_ = false;
    std::atomic<bool> closed_{false};
};
