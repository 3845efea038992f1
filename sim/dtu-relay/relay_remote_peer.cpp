/*
 * Gives cross-node conversations a Peer face. RemoteDevice buffers payload, asks the cluster where
 * its ID lives, then publishes to that node or discards. RemoteTool publishes each delivered chunk
 * back to the tool's node as a reply.
 */
#include "relay_remote_peer.h"
#include "relay_cluster.h"
#include "relay_server.h"

RemoteDevice::RemoteDevice(RelayServer &server, RelayCluster &cluster, const std::string &id, const std::shared_ptr<Peer> &tool)
    : Peer(server, cluster.home(), asio::ip::address()), cluster_(cluster), id_(id), tool_(tool)
{
}

void RemoteDevice::locate()
{
    // The weak pointer lets the directory answer arrive after this peer closed, without keeping it
    // alive.
    std::weak_ptr<Peer> weak = shared_from_this();
    cluster_.findNode(id_, [weak](const std::string &node) {
        if (const auto self = weak.lock())
            static_cast<RemoteDevice *>(self.get())->located(node);
    });
}

void RemoteDevice::located(const std::string &node)
{
    // With no node, or only this node, there is nowhere to send. The loss is counted once as
    // NoTarget, and the buffer's memory is released.
    if (node.empty() || node == cluster_.node()) {
        state_ = Absent;
        server_.counters().drop(DropCause::NoTarget);
        std::string().swap(waiting_);
        return;
    }
    state_ = Found;
    node_ = node;
    if (!waiting_.empty()) {
        deliver(waiting_.data(), waiting_.size());
        std::string().swap(waiting_);
    }
}

void RemoteDevice::deliver(const char *bytes, std::size_t size)
{
    switch (state_) {
    case Asking:
        // Buffering stops at the output limit. A chunk that would pass it is dropped whole and
        // counted as SlowReader.
        if (waiting_.size() + size <= server_.options().outputLimit)
            waiting_.append(bytes, size);
        else
            server_.counters().drop(DropCause::SlowReader);
        return;
    case Absent:
        return;
    case Found:
        // Nothing is published once the tool that addressed the device is gone.
        if (const auto tool = tool_.lock())
            cluster_.publishData(node_, id_, tool, std::string(bytes, size));
        return;
    }
}

RemoteTool::RemoteTool(RelayServer &server, RelayCluster &cluster, const std::string &node, std::uint64_t tool)
    : Peer(server, cluster.home(), asio::ip::address()), cluster_(cluster), node_(node), tool_(tool)
{
}

void RemoteTool::deliver(const char *bytes, std::size_t size)
{
    cluster_.publishReply(node_, tool_, bytes, size);
}
