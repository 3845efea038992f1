/*
 * Lets several relay nodes share their devices through Redis over two hiredis connections, one for
 * commands and one subscribed to this node's channel. A key per device names the node holding it
 * and expires after the time to live: registering sets it and tells a previous holder to close its
 * copy, releasing deletes it only while it still names this node, and findNode reads it. Data for
 * a device on another node goes to that node's channel as a D message, and the device's answer
 * comes back as an R message to the sending node, matched by the tool's connection ID. All Redis
 * work runs on the home worker, and calls from other workers are posted there. Losing either
 * connection drops both and retries with a doubling delay.
 */
#include "relay_cluster.h"
#include "redis_asio.h"
#include "relay_peer.h"
#include "relay_remote_peer.h"
#include "relay_server.h"
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <cstdarg>
#include <cstdio>
#include <hiredis/hiredis.h>
#include <vector>

namespace {
// A device's key is this prefix followed by its ID, and a node's channel is the second prefix
// followed by its node name.
const std::string DeviceKey = "dtu-relay:device:";
const std::string NodeChannel = "dtu-relay:node:";
// Deletes a device's entry only while it still names this node.
const char *ReleaseScript =
    "if redis.call('get', KEYS[1]) == ARGV[1] then return redis.call('del', KEYS[1]) end return 0";

// Messages between nodes, on the receiving node's channel:
//   D target(11) tool(16 hex) nodeLength(1) node payload   data for a device here
//   R tool(16 hex) payload                                  a device's answer for a tool here
//   T id(11)                                                id registered elsewhere: close it here
std::string hex16(std::uint64_t value)
{
    // Always 16 lowercase, zero-padded hex digits, so the receiver can cut the field at fixed
    // offsets; for example, 255 gives "00000000000000ff".
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::uint64_t fromHex16(const char *text)
{
    // Reads exactly the 16 characters at text by copying them out first, so it stops even when the
    // payload follows without any separator.
    return std::strtoull(std::string(text, 16).c_str(), nullptr, 16);
}

// Callbacks reach the cluster through the context's data pointer; lost() and the destructor set it
// to null, so late callbacks from a dropped context find no cluster and do nothing.
RelayCluster *clusterOf(const redisAsyncContext *context)
{
    return static_cast<RelayCluster *>(context->data);
}
} // namespace

bool ParseClusterAddress(const std::string &text, ClusterOptions &options, std::string &error)
{
    const std::string scheme = "redis://";
    // Rejects any text that does not start with the scheme, and the bare scheme with nothing after
    // it.
    if (text.rfind(scheme, 0) != 0 || text.size() == scheme.size()) {
        error = "--cluster takes redis://HOST:PORT";
        return false;
    }
    std::string rest = text.substr(scheme.size());
    if (!rest.empty() && rest.back() == '/')
        rest.pop_back();
    const auto colon = rest.rfind(':');
    const auto bracket = rest.rfind(']');
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
        const std::string port = rest.substr(colon + 1);
        // A port longer than five digits is rejected before stoul is called, and stoul then rules
        // out 0 and anything above 65535, for example "70000".
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos
            || std::stoul(port) == 0 || std::stoul(port) > 65535) {
            error = "--cluster: bad port in " + text;
            return false;
        }
        options.port = static_cast<unsigned short>(std::stoul(port));
        rest = rest.substr(0, colon);
    }
    if (rest.size() >= 2 && rest.front() == '[' && rest.back() == ']')
        rest = rest.substr(1, rest.size() - 2);
    if (rest.empty()) {
        error = "--cluster: no host in " + text;
        return false;
    }
    options.host = rest;
    return true;
}

// The retry, connect and sweep timers all run on the home worker's loop, the same loop that the
// Redis adapters are attached to.
RelayCluster::RelayCluster(RelayServer &server, Worker &home, ClusterOptions options, int ttlSeconds)
    : server_(server), home_(home), options_(std::move(options)), ttlSeconds_(ttlSeconds), retry_(home.context),
      connectTimer_(home.context), sweepTimer_(home.context)
{
}

// Clears each data pointer before freeing, so any callback that runs during the free finds no
// cluster.
RelayCluster::~RelayCluster()
{
    for (redisAsyncContext *context : {commands_, subscriber_})
        if (context) {
            context->data = nullptr;
            redisAsyncFree(context);
        }
}

// Resolves the host once, blocking, and reuses the address for every reconnect; if resolution
// fails, hiredis is given the host text itself.
void RelayCluster::start()
{
    asio::error_code ec;
    asio::ip::tcp::resolver resolver(home_.context);
    const auto found = resolver.resolve(options_.host, std::to_string(options_.port), ec);
    address_ = !ec && !found.empty() ? found.begin()->endpoint().address().to_string() : options_.host;
    connect();
    sweep();
}

// Opens both connections together; if either cannot even start, lost() tears both down and
// schedules the next attempt.
void RelayCluster::connect()
{
    connected_ = 0;
    commands_ = redisAsyncConnect(address_.c_str(), options_.port);
    subscriber_ = redisAsyncConnect(address_.c_str(), options_.port);
    for (redisAsyncContext *context : {commands_, subscriber_}) {
        if (!context || context->err) {
            const std::string why = context ? context->errstr : "out of memory";
            if (context)
                redisAsyncFree(context);
            (context == commands_ ? commands_ : subscriber_) = nullptr;
            lost(why);
            return;
        }
    }
    // Covers a connection that neither completes nor fails; once joined() sets up_, the timer's
    // handler does nothing.
    connectTimer_.expires_after(std::chrono::seconds(5));
    connectTimer_.async_wait([this](const asio::error_code &ec) {
        if (!ec && !up_ && (commands_ || subscriber_))
            lost("no answer within 5 s");
    });
    // data is set before Attach and before the callbacks are installed, so every callback can find
    // the cluster.
    for (redisAsyncContext *context : {commands_, subscriber_}) {
        context->data = this;
        RedisAsioAdapter::Attach(home_.context, context);
        redisAsyncSetConnectCallback(context, [](const redisAsyncContext *c, int status) {
            if (RelayCluster *self = clusterOf(c))
                self->onConnected(const_cast<redisAsyncContext *>(c), status == REDIS_OK);
        });
        redisAsyncSetDisconnectCallback(context, [](const redisAsyncContext *c, int) {
            if (RelayCluster *self = clusterOf(c))
                self->onDisconnected(const_cast<redisAsyncContext *>(c));
        });
    }
}

void RelayCluster::onConnected(redisAsyncContext *context, bool ok)
{
    // Events from contexts that lost() has already dropped are ignored.
    if (context != commands_ && context != subscriber_)
        return;
    if (!ok) {
        const std::string why = context->errstr;
        (context == commands_ ? commands_ : subscriber_) = nullptr; // hiredis frees it
        lost(why);
        return;
    }
    // connected_ counts both connections; the PING goes out only after the second one is up.
    if (++connected_ < 2)
        return;
    // Connected is not yet Redis: it is up once it answers.
    redisAsyncCommand(commands_, [](redisAsyncContext *c, void *reply, void *) {
        RelayCluster *self = clusterOf(c);
        if (!self)
            return;
        auto *r = static_cast<redisReply *>(reply);
        if (r && r->type == REDIS_REPLY_STATUS && std::string(r->str, r->len) == "PONG")
            self->joined();
        else if (c == self->commands_)
            self->lost(r && r->type == REDIS_REPLY_ERROR ? std::string(r->str, r->len) : "no Redis answer");
    }, nullptr, "PING");
}

// Resets the outage state, so the next loss is logged again and its retry starts at 1 s.
void RelayCluster::joined()
{
    up_ = true;
    connectTimer_.cancel();
    lostLogged_ = false;
    backoff_ = std::chrono::seconds(1);
    server_.counters().clusterUp = 1;
    server_.log("cluster: node " + options_.node + " joined through Redis at " + options_.host + ":" + std::to_string(options_.port));
    // The subscription callback runs for each pushed message; only three-element "message" arrays
    // are handled, and their third element is the payload.
    redisAsyncCommand(subscriber_, [](redisAsyncContext *c, void *reply, void *) {
        auto *r = static_cast<redisReply *>(reply);
        RelayCluster *self = clusterOf(c);
        if (self && r && r->type == REDIS_REPLY_ARRAY && r->elements == 3 && r->element[2]->type == REDIS_REPLY_STRING
            && std::string(r->element[0]->str, r->element[0]->len) == "message")
            self->onChannelMessage(r->element[2]->str, r->element[2]->len);
    }, nullptr, "SUBSCRIBE %s", (NodeChannel + options_.node).c_str());
    // After an outage the directory may have lost our devices: enter them again.
    for (const std::string &id : server_.registry().ids())
        deviceRegistered(id);
}

void RelayCluster::onDisconnected(redisAsyncContext *context)
{
    if (context != commands_ && context != subscriber_)
        return;
    (context == commands_ ? commands_ : subscriber_) = nullptr; // hiredis frees it
    lost(context->errstr[0] ? context->errstr : "connection closed");
}

// Drops both connections with their data pointers cleared, so their disconnect callbacks do not
// call back in. The delay then doubles per attempt: 1, 2, 4, 8, 16, 30, 30 s.
void RelayCluster::lost(const std::string &why)
{
    for (redisAsyncContext **context : {&commands_, &subscriber_})
        if (redisAsyncContext *c = *context) {
            *context = nullptr;
            c->data = nullptr;
            redisAsyncDisconnect(c);
        }
    up_ = false;
    connected_ = 0;
    server_.counters().clusterUp = 0;
    if (!lostLogged_) {
        lostLogged_ = true;
        server_.log("cluster: Redis at " + options_.host + ":" + std::to_string(options_.port) + " unreachable (" + why
                    + "): serving local devices only, other nodes' devices count as offline; retrying");
    }
    // When both connections fail at once, this is reached twice; the check keeps a single retry
    // pending.
    if (retry_.expiry() > asio::steady_timer::clock_type::now())
        return; // a retry is already due
    retry_.expires_after(backoff_);
    backoff_ = std::min<std::chrono::seconds>(backoff_ * 2, std::chrono::seconds(30));
    retry_.async_wait([this](const asio::error_code &ec) {
        if (ec)
            return;
        server_.counters().clusterReconnects++;
        connect();
    });
}

// done is called exactly once here or from hiredis: with null when Redis is down or the command
// cannot be queued, otherwise with the reply. The heap copy is deleted after it runs.
void RelayCluster::command(std::function<void(redisReply *)> done, const char *format, ...)
{
    if (!up_ || !commands_) {
        done(nullptr);
        return;
    }
    auto *callback = new std::function<void(redisReply *)>(std::move(done));
    va_list arguments;
    va_start(arguments, format);
    const int status = redisvAsyncCommand(commands_, [](redisAsyncContext *, void *reply, void *data) {
        auto *f = static_cast<std::function<void(redisReply *)> *>(data);
        (*f)(static_cast<redisReply *>(reply));
        delete f;
    }, callback, format, arguments);
    va_end(arguments);
    if (status != REDIS_OK) {
        (*callback)(nullptr);
        delete callback;
    }
}

void RelayCluster::deviceRegistered(const std::string &id)
{
    // Redis is touched only from the home worker; a call from another worker is re-posted to it
    // with a copy of the ID.
    if (CurrentWorker != &home_) {
        asio::post(home_.context, [this, id] { deviceRegistered(id); });
        return;
    }
    const std::string key = DeviceKey + id;
    command([this, id](redisReply *reply) {
        // The node that held the device before closes its old connection.
        if (reply && reply->type == REDIS_REPLY_STRING) {
            const std::string before(reply->str, reply->len);
            if (before != options_.node) {
                server_.log("cluster: " + id + " moved here from node " + before);
                const std::string message = "T" + id;
                const std::string channel = NodeChannel + before;
                command([](redisReply *) {}, "PUBLISH %b %b", channel.data(), channel.size(), message.data(), message.size());
            }
        }
    }, "SET %b %b EX %d GET", key.data(), key.size(), options_.node.data(), options_.node.size(), ttlSeconds_);
}

void RelayCluster::deviceReleased(const std::string &id)
{
    if (CurrentWorker != &home_) {
        asio::post(home_.context, [this, id] { deviceReleased(id); });
        return;
    }
    const std::string key = DeviceKey + id;
    // The script compares and deletes in one step, so a device that has since registered on
    // another node keeps that node's entry.
    command([](redisReply *) {}, "EVAL %s 1 %b %b", ReleaseScript, key.data(), key.size(), options_.node.data(),
            options_.node.size());
}

// The answer is empty both when no node holds the ID and when Redis is down or does not answer.
void RelayCluster::findNode(const std::string &id, std::function<void(const std::string &node)> answer)
{
    if (CurrentWorker != &home_) {
        asio::post(home_.context, [this, id, answer = std::move(answer)]() mutable { findNode(id, std::move(answer)); });
        return;
    }
    const std::string key = DeviceKey + id;
    command([answer = std::move(answer)](redisReply *reply) {
        answer(reply && reply->type == REDIS_REPLY_STRING ? std::string(reply->str, reply->len) : std::string());
    }, "GET %b", key.data(), key.size());
}

// Example with node "n1", target "05597955001" and tool 42: the bytes are "D05597955001", then
// "000000000000002a", then length byte 2, then "n1", then the payload. The receiver reads them at
// fixed offsets, so targetId must be 11 bytes.
void RelayCluster::publishData(const std::string &node, const std::string &targetId, const std::shared_ptr<Peer> &tool,
                               const std::string &payload)
{
    if (!up_) {
        server_.counters().drop(DropCause::NoTarget);
        return;
    }
    // Only a weak reference is kept, so a tool that closes while its answer is still pending is
    // simply skipped in onChannelMessage, and sweep() later removes the entry.
    tools_[tool->connectionId()] = tool;
    std::string message = "D" + targetId + hex16(tool->connectionId());
    message += char(options_.node.size());
    message += options_.node;
    message += payload;
    const std::string channel = NodeChannel + node;
    server_.counters().clusterSent++;
    command([](redisReply *) {}, "PUBLISH %b %b", channel.data(), channel.size(), message.data(), message.size());
}

void RelayCluster::publishReply(const std::string &node, std::uint64_t tool, const char *bytes, std::size_t size)
{
    // With Redis down, the device's answer is dropped here without being counted.
    if (!up_)
        return;
    std::string message = "R" + hex16(tool);
    message.append(bytes, size);
    const std::string channel = NodeChannel + node;
    server_.counters().clusterSent++;
    command([](redisReply *) {}, "PUBLISH %b %b", channel.data(), channel.size(), message.data(), message.size());
}

void RelayCluster::onChannelMessage(const char *bytes, std::size_t size)
{
    server_.counters().clusterReceived++;
    // Layout: byte 0 is 'D', bytes 1 to 11 the target, bytes 12 to 27 the tool in hex, byte 28 the
    // node length, then the node name, then the payload. The second size test covers the node
    // name.
    if (size >= 1 + 11 + 16 + 1 && bytes[0] == 'D') {
        const std::size_t nodeLength = static_cast<unsigned char>(bytes[28]);
        if (size < 29 + nodeLength)
            return;
        const std::shared_ptr<Peer> device = server_.registry().find(bytes + 1);
        if (!device) {
            server_.counters().drop(DropCause::NoTarget);
            return;
        }
        // One RemoteTool exists per pair of node and tool, reused across messages; used is
        // refreshed so that sweep() keeps active pairs.
        const auto key = std::make_pair(std::string(bytes + 29, nodeLength), fromHex16(bytes + 12));
        auto &entry = remoteTools_[key];
        if (!entry.peer)
            entry.peer = std::make_shared<RemoteTool>(server_, *this, key.first, key.second);
        entry.used = std::chrono::steady_clock::now();
        // The device's next answers go to this remote tool, which carries them back to the sending
        // node.
        device->setReplyTo(entry.peer);
        server_.counters().messages++;
        server_.counters().bytes += size - 29 - nodeLength;
        device->send(bytes + 29 + nodeLength, size - 29 - nodeLength);
    } else if (size >= 17 && bytes[0] == 'R') {
        const auto it = tools_.find(fromHex16(bytes + 1));
        const std::shared_ptr<Peer> tool = it == tools_.end() ? nullptr : it->second.lock();
        if (!tool) {
            server_.counters().drop(DropCause::Unaddressed);
            return;
        }
        server_.counters().bytes += size - 17;
        tool->send(bytes + 17, size - 17);
    } else if (size == 12 && bytes[0] == 'T') {
        if (const std::shared_ptr<Peer> device = server_.registry().find(bytes + 1))
            device->closeLater("its ID " + std::string(bytes + 1, 11) + " registered on another node", DropCause::TakenOver);
    }
}

// Forgets tools that have closed and remote tools not heard of for a time to live.
void RelayCluster::sweep()
{
    // Runs every time-to-live period, at least 1 s, and reschedules itself; it stops once the
    // timer is cancelled.
    sweepTimer_.expires_after(std::chrono::seconds(std::max(1, ttlSeconds_)));
    sweepTimer_.async_wait([this](const asio::error_code &ec) {
        if (ec)
            return;
        for (auto it = tools_.begin(); it != tools_.end();)
            it = it->second.expired() ? tools_.erase(it) : std::next(it);
        // Remote tools with no data for longer than the time to live are forgotten; a later
        // message for that pair creates a fresh one.
        const auto before = std::chrono::steady_clock::now() - std::chrono::seconds(ttlSeconds_);
        for (auto it = remoteTools_.begin(); it != remoteTools_.end();)
            it = it->second.used < before ? remoteTools_.erase(it) : std::next(it);
        sweep();
    });
}
