#pragma once
// Several relay nodes sharing their devices through Redis. The device directory
// is a key per device naming its node ("dtu-relay:device:ID" = node, with a time to
// live that heartbeats refresh); data for a device on another node, and the
// device's answers, travel on the nodes' channels ("dtu-relay:node:NAME").
// Local routing never waits for Redis: when Redis is away the node serves its
// own devices, answers remote targets as offline and reconnects with backoff.
// Lives on the first worker; the entry points may be called from any thread.
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

struct redisAsyncContext;
struct redisReply;
class Peer;
class RelayServer;
struct Worker;

struct ClusterOptions {
    std::string host = "127.0.0.1";
    unsigned short port = 6379;
    std::string node;           // this node's name, unique in the cluster
};

// "redis://HOST:PORT" (port 6379 when left out).
bool ParseClusterAddress(const std::string &text, ClusterOptions &options, std::string &error);

class RelayCluster {
public:
    RelayCluster(RelayServer &server, Worker &home, ClusterOptions options, int ttlSeconds);
    ~RelayCluster();
    void start();
    Worker &home() const { return home_; }
    const std::string &node() const { return options_.node; }

    // Any thread.
    void deviceRegistered(const std::string &id);
    void deviceReleased(const std::string &id);
    // Whether another node holds id; answered on the home worker (false when Redis
    // is away).
    void findNode(const std::string &id, std::function<void(const std::string &node)> answer);

    // Home worker only.
    void publishData(const std::string &node, const std::string &targetId, const std::shared_ptr<Peer> &tool,
                     const std::string &payload);
    void publishReply(const std::string &node, std::uint64_t tool, const char *bytes, std::size_t size);
    bool up() const { return up_; }

private:
    void connect();
    void onConnected(redisAsyncContext *context, bool ok);
    void joined();
    void onDisconnected(redisAsyncContext *context);
    void lost(const std::string &why);
    void onChannelMessage(const char *bytes, std::size_t size);
    void command(std::function<void(redisReply *)> done, const char *format, ...);
    void sweep();

    RelayServer &server_;
    Worker &home_;
    ClusterOptions options_;
    int ttlSeconds_;
    redisAsyncContext *commands_ = nullptr;
    redisAsyncContext *subscriber_ = nullptr;
    int connected_ = 0;        // of the two contexts
    bool up_ = false;
    bool lostLogged_ = false;
    std::chrono::seconds backoff_{1};
    std::string address_;      // the host resolved once, at start: the loop never waits for DNS
    asio::steady_timer retry_;
    asio::steady_timer connectTimer_; // hiredis has no connect timeout of its own
    asio::steady_timer sweepTimer_;
    std::map<std::uint64_t, std::weak_ptr<Peer>> tools_;                          // local tools with remote targets
    struct RemoteToolEntry {
        std::shared_ptr<Peer> peer;
        std::chrono::steady_clock::time_point used;
    };
    std::map<std::pair<std::string, std::uint64_t>, RemoteToolEntry> remoteTools_; // by node and connection
};
