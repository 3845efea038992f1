#pragma once
// The two ends of a conversation that crosses relay nodes, as peers so that the
// routing of Peer stays the same:
//   - RemoteDevice, on the tool's node: a device held by another node. Payload
//     waits while the directory is asked where the device is, then is published
//     to that node; with no node it is dropped.
//   - RemoteTool, on the device's node: the tool on another node that last
//     addressed a local device. The device's answers are published back to it.
// Both live on the cluster's worker and hold no socket.
#include "relay_peer.h"
#include <cstdint>

class RelayCluster;

class RemoteDevice final : public Peer {
public:
    RemoteDevice(RelayServer &server, RelayCluster &cluster, const std::string &id, const std::shared_ptr<Peer> &tool);
    // Asks the directory; call once, right after construction.
    void locate();
    std::string name() const override { return "device " + id_ + " on node " + (node_.empty() ? "?" : node_); }

private:
    void deliver(const char *bytes, std::size_t size) override;
    void shutdown() override {}
    void located(const std::string &node);

    RelayCluster &cluster_;
    std::string id_;
    std::weak_ptr<Peer> tool_;
    enum { Asking, Found, Absent } state_ = Asking;
    std::string node_;
    std::string waiting_; // payload that came while the directory was asked
};

class RemoteTool final : public Peer {
public:
    RemoteTool(RelayServer &server, RelayCluster &cluster, const std::string &node, std::uint64_t tool);
    std::string name() const override { return "tool " + std::to_string(tool_) + " on node " + node_; }

private:
    void deliver(const char *bytes, std::size_t size) override;
    void shutdown() override {}

    RelayCluster &cluster_;
    std::string node_;
    std::uint64_t tool_;
};
