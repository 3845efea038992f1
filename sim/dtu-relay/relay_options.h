#pragma once
// What dtu-relay is told on its command line, checked.
#include <asio/ip/address.hpp>
#include <asio/ip/network_v4.hpp>
#include <asio/ip/network_v6.hpp>
#include "relay_cluster.h"
#include <asio/ip/tcp.hpp>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

struct RelayOptions {
    asio::ip::address listen = asio::ip::make_address_v4("127.0.0.1");
    unsigned short port = 64251;
    bool udp = false;
    int threads = 1;
    // Sources allowed to send data messages; empty: any.
    std::vector<asio::ip::network_v4> toolNetworksV4;
    std::vector<asio::ip::network_v6> toolNetworksV6;
    // Device IDs allowed to register; none: any.
    std::optional<std::unordered_set<std::string>> devices;
    std::optional<asio::ip::tcp::endpoint> metrics;
    int idleSeconds = 90;                  // 3 heartbeat periods of 30 s
    std::size_t outputLimit = 256 * 1024;  // bytes waiting for a client that does not read
    std::size_t garbageLimit = 256 * 1024; // bytes without a valid message before closing
    std::size_t maxConnections = 0;        // 0: as many as descriptors allow
    bool verbose = false;
    std::optional<ClusterOptions> cluster; // with --cluster

    bool toolAllowed(const asio::ip::address &source) const;
};

// "10.0.0.0/8,::1/128" into the two lists; false with error set on a bad entry.
bool ParseToolNetworks(const std::string &text, RelayOptions &options, std::string &error);
// One device ID a line; blank lines and lines starting with # are skipped.
bool ReadDeviceList(const std::string &path, RelayOptions &options, std::string &error);
// An address and port as people write them: 10.0.0.1:5000, [2001:db8::1]:5000
// (an IPv4 client of an IPv6 socket shows as IPv4).
std::string EndpointText(const asio::ip::address &address, unsigned short port);
// "ADDR:PORT" or "[V6ADDR]:PORT".
bool ParseEndpoint(const std::string &text, asio::ip::tcp::endpoint &endpoint);
