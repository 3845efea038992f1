/*
 * Handles the messages that the stream parser reports for one connection: heartbeats register the
 * connection's device ID in the server registry and, with a cluster, in the directory, while data
 * messages are routed to the registered target or to a RemoteDevice that forwards through the
 * cluster. Bytes outside any message go back to the tool that last addressed this device through
 * replyTo_. send and closeLater hop onto the peer's own worker, so delivery and closing run on its
 * thread.
 */
#include "relay_peer.h"
#include "protocol/relay_messages.h"
#include "relay_cluster.h"
#include "relay_remote_peer.h"
#include "relay_server.h"
#include <asio/post.hpp>

namespace {
// Shared by every worker so connection IDs stay unique across threads; the first is 1.
std::atomic<std::uint64_t> NextConnectionId{1};
}

// Whether the source may send data messages is decided once, from the address it connected from.
Peer::Peer(RelayServer &server, Worker &worker, const asio::ip::address &source)
    : server_(server), worker_(worker), connectionId_(NextConnectionId++), lastValid_(Clock::now()),
      toolAllowed_(server.options().toolAllowed(source))
{
}

void Peer::received(const char *bytes, std::size_t size, bool final)
{
    stream_.feed(bytes, size, *this, final);
    // An incomplete piece held by the stream puts the peer once on the worker's hold list;
    // heldSince_ is refreshed on each arrival.
    if (!closed_ && stream_.holding()) {
        heldSince_ = Clock::now();
        if (!inHoldList_) {
            inHoldList_ = true;
            worker_.hold(shared_from_this());
        }
    }
}

// Returns true when the peer can leave the hold list; false while bytes arrived after before, so a
// stream still receiving is not flushed early.
bool Peer::flushIfHeldSince(Clock::time_point before)
{
    if (closed_ || !stream_.holding()) {
        inHoldList_ = false;
        return true;
    }
    if (heldSince_ > before)
        return false;
    inHoldList_ = false;
    stream_.flush(*this);
    return true;
}

void Peer::close(const std::string &why, const DropCause *cause)
{
    // The atomic exchange lets only the first caller, from any thread, count the drop and release
    // the ID.
    if (closed_.exchange(true))
        return;
    if (cause)
        server_.counters().drop(*cause);
    if (!deviceId_.empty()) {
        // release is true only when the registry still maps the ID to this peer, so a taken-over
        // connection neither removes the new holder nor reports a release to the cluster.
        if (server_.registry().release(deviceId_, this) && server_.cluster())
            server_.cluster()->deviceReleased(deviceId_);
        server_.counters().devices = server_.registry().size();
    }
    remoteTarget_.reset();
    server_.log("close " + name() + (deviceId_.empty() ? "" : " " + deviceId_) + ": " + why);
    shutdown();
    server_.peerClosed();
}

void Peer::send(const char *bytes, std::size_t size)
{
    if (CurrentWorker == &worker_) {
        deliver(bytes, size);
        return;
    }
    // Off the owning worker the bytes are copied into the task, and the shared_ptr keeps the peer
    // alive until it runs.
    asio::post(worker_.context, [self = shared_from_this(), data = std::string(bytes, size)] {
        self->deliver(data.data(), data.size());
    });
}

void Peer::closeLater(const std::string &why, DropCause cause)
{
    asio::post(worker_.context, [self = shared_from_this(), why, cause] { self->close(why, &cause); });
}

void Peer::setReplyTo(const std::shared_ptr<Peer> &tool)
{
    // Set from the tool's worker while payload reads it on this peer's worker.
    std::lock_guard<std::mutex> lock(replyMutex_);
    replyTo_ = tool;
}

void Peer::deliverBytes(const QByteArray &bytes)
{
    deliver(bytes.constData(), std::size_t(bytes.size()));
}

void Peer::heartbeat(const char *id, const char *zone)
{
    lastValid_ = Clock::now();
    garbage_ = 0;
    server_.counters().heartbeats++;
    const std::string deviceId(id, 11);
    // Every heartbeat is answered, including refused ones, before any registration check.
    deliverBytes(BuildHeartbeatAnswer(QByteArray(id, 11), QByteArray(zone, 4)));
    // Delivering the answer can close the peer, for instance over the output limit, so nothing is
    // registered then.
    if (closed_)
        return;
    if (deviceId == deviceId_) {
        if (server_.cluster())
            server_.cluster()->deviceRegistered(deviceId); // refreshes its time to live
        return;
    }
    const auto &allowed = server_.options().devices;
    if (allowed && !allowed->count(deviceId)) {
        server_.counters().drop(DropCause::UnknownDevice);
        server_.log("refused " + deviceId + " from " + name() + ": not in the device list");
        return;
    }
    // claim hands back the previous holder of the ID; this peer's old ID, if different, is
    // released afterwards.
    const std::shared_ptr<Peer> before = server_.registry().claim(deviceId, shared_from_this());
    if (!deviceId_.empty() && server_.registry().release(deviceId_, this) && server_.cluster())
        server_.cluster()->deviceReleased(deviceId_);
    deviceId_ = deviceId;
    server_.counters().devices = server_.registry().size();
    if (server_.cluster())
        server_.cluster()->deviceRegistered(deviceId);
    if (before) {
        server_.log("takeover " + deviceId + " by " + name() + " from " + before->name());
        // Closed on its own worker, since it may belong to another thread.
        before->closeLater("its ID " + deviceId + " registered from " + name(), DropCause::TakenOver);
    } else {
        server_.log("register " + deviceId + " " + name());
    }
}

void Peer::dataHeader(const char *, const char *targetId)
{
    lastValid_ = Clock::now();
    garbage_ = 0;
    inMessage_ = true;
    messageStarted_ = false;
    std::copy(targetId, targetId + 11, targetId_);
    remotePending_ = false;
    // A refused source leaves target_ empty, so its payload is dropped silently, counted here
    // once.
    if (!toolAllowed_) {
        target_.reset();
        server_.counters().drop(DropCause::ToolNetwork);
        if (server_.options().verbose)
            server_.log("data message from " + name() + " refused: outside --tool-networks");
        return;
    }
    remoteTarget_.reset();
    target_ = server_.registry().find(targetId_);
    // Another node may hold it: asked when the payload comes (not for an online check).
    remotePending_ = target_.expired() && server_.cluster();
    if (remotePending_)
        return;
    if (target_.expired()) {
        server_.counters().drop(DropCause::NoTarget);
        if (server_.options().verbose)
            server_.log("no connection for " + std::string(targetId_, 11) + ", data from " + name() + " dropped");
    }
}

void Peer::onlineCheck()
{
    if (!toolAllowed_)
        return;
    const QByteArray id(targetId_, 11);
    const bool online = server_.registry().find(targetId_) != nullptr;
    // Answered at once when found locally or when there is no cluster; otherwise the directory
    // answers asynchronously, and the target counts as online only when a different node holds it.
    if (online || !server_.cluster()) {
        deliverBytes(BuildOnlineAnswer(id, online));
        return;
    }
    // Another node may hold it: the directory answers.
    std::weak_ptr<Peer> weak = shared_from_this();
    const std::string self = server_.cluster()->node();
    server_.cluster()->findNode(id.toStdString(), [weak, id, self](const std::string &node) {
        if (const auto peer = weak.lock()) {
            const QByteArray answer = BuildOnlineAnswer(id, !node.empty() && node != self);
            // send, because the answer runs on the cluster's home worker, and the weak pointer
            // keeps a closed peer from being kept alive.
            peer->send(answer.constData(), std::size_t(answer.size()));
        }
    });
}

void Peer::payload(const char *bytes, std::size_t size)
{
    // The first payload of the message creates the RemoteDevice and starts locating it.
    if (inMessage_ && remotePending_) {
        remotePending_ = false;
        auto remote = std::make_shared<RemoteDevice>(server_, *server_.cluster(), std::string(targetId_, 11),
                                                     shared_from_this());
        remote->locate();
        remoteTarget_ = remote;
        target_ = remote;
    }
    std::shared_ptr<Peer> to;
    if (inMessage_) {
        to = target_.lock();
    } else {
        std::lock_guard<std::mutex> lock(replyMutex_);
        to = replyTo_.lock();
    }
    if (!to || to->isClosed()) {
        if (inMessage_)
            return; // counted once, at its header
        server_.counters().drop(DropCause::Unaddressed);
        garbage_ += size;
        // Only bytes outside a message add to garbage_; past garbageLimit, 256 KiB by default, the
        // connection is closed.
        if (garbage_ > server_.options().garbageLimit) {
            const DropCause cause = DropCause::Garbage;
            close("no valid message in " + std::to_string(garbage_) + " bytes", &cause);
        }
        return;
    }
    // The first payload of a message sets the reply route and counts the message once, however
    // many pieces follow.
    if (inMessage_ && !messageStarted_) {
        messageStarted_ = true;
        to->setReplyTo(shared_from_this());
        server_.counters().messages++;
    }
    lastValid_ = Clock::now();
    server_.counters().bytes += size;
    to->send(bytes, size);
}
