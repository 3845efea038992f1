/*
 * Checks and converts dtu-relay's command-line values: the tool source networks, the device ID
 * list and the endpoints, each reporting its first problem in error. toolAllowed then matches a
 * source address against the stored networks, turning an IPv4-mapped IPv6 address into plain IPv4
 * first, so an IPv4 client of a dual-stack socket is checked against the IPv4 list.
 */
#include "relay_options.h"
#include <asio/ip/tcp.hpp>
#include <fstream>
#include <sstream>

bool RelayOptions::toolAllowed(const asio::ip::address &source) const
{
    // No networks configured means every source may send data messages.
    if (toolNetworksV4.empty() && toolNetworksV6.empty())
        return true;
    asio::ip::address a = source;
    if (a.is_v6() && a.to_v6().is_v4_mapped())
        a = asio::ip::make_address_v4(asio::ip::v4_mapped, a.to_v6());
    if (a.is_v4()) {
        for (const auto &net : toolNetworksV4)
            if (asio::ip::make_network_v4(a.to_v4(), net.prefix_length()).canonical() == net.canonical())
                return true;
        return false;
    }
    for (const auto &net : toolNetworksV6)
        if (asio::ip::make_network_v6(a.to_v6(), net.prefix_length()).canonical() == net.canonical())
            return true;
    return false;
}

// Entries are appended to the lists already in options; a colon decides whether an entry is IPv6,
// and an empty item between two commas fails as a bad entry.
bool ParseToolNetworks(const std::string &text, RelayOptions &options, std::string &error)
{
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        if (item.find('/') == std::string::npos)
            item += item.find(':') == std::string::npos ? "/32" : "/128";
        asio::error_code ec;
        if (item.find(':') == std::string::npos) {
            const auto net = asio::ip::make_network_v4(item, ec);
            if (!ec)
                options.toolNetworksV4.push_back(net.canonical());
        } else {
            const auto net = asio::ip::make_network_v6(item, ec);
            if (!ec)
                options.toolNetworksV6.push_back(net.canonical());
        }
        if (ec) {
            error = "--tool-networks: \"" + item + "\" is not an address or ADDRESS/PREFIX";
            return false;
        }
    }
    // Catches empty text, where getline yields no item at all.
    if (options.toolNetworksV4.empty() && options.toolNetworksV6.empty()) {
        error = "--tool-networks: no network given";
        return false;
    }
    return true;
}

bool ReadDeviceList(const std::string &path, RelayOptions &options, std::string &error)
{
    std::ifstream file(path);
    if (!file) {
        error = "--devices: cannot read " + path;
        return false;
    }
    // The set exists even when the file holds no IDs, and an existing but empty set refuses every
    // device; duplicate IDs collapse into one.
    options.devices.emplace();
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        // Counts skipped lines too, so the error names the line as it stands in the file.
        ++number;
        const auto begin = line.find_first_not_of(" \t\r");
        if (begin == std::string::npos || line[begin] == '#')
            continue;
        // Trims trailing spaces, tabs and carriage returns; the rest must be exactly 11
        // characters.
        const std::string id = line.substr(begin, line.find_last_not_of(" \t\r") - begin + 1);
        if (id.size() != 11) {
            error = "--devices: " + path + " line " + std::to_string(number) + ": a device ID has 11 characters";
            return false;
        }
        options.devices->insert(id);
    }
    return true;
}

bool ParseEndpoint(const std::string &text, asio::ip::tcp::endpoint &endpoint)
{
    // Splits at the last colon, so a bracketed IPv6 host keeps its own colons; only numeric
    // addresses are accepted, never host names.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon + 1 == text.size())
        return false;
    std::string host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    const std::string portText = text.substr(colon + 1);
    // At most five digits keeps stoul from throwing or overflowing; a value such as 70000 is then
    // refused by the check against 65535.
    if (portText.find_first_not_of("0123456789") != std::string::npos || portText.size() > 5)
        return false;
    const unsigned long port = std::stoul(portText);
    asio::error_code ec;
    const auto address = asio::ip::make_address(host, ec);
    if (ec || port > 65535)
        return false;
    endpoint = asio::ip::tcp::endpoint(address, static_cast<unsigned short>(port));
    return true;
}

std::string EndpointText(const asio::ip::address &address, unsigned short port)
{
    asio::ip::address a = address;
    if (a.is_v6() && a.to_v6().is_v4_mapped())
        a = asio::ip::make_address_v4(asio::ip::v4_mapped, a.to_v6());
    // IPv6 gets brackets so the port colon cannot be read as part of the address.
    return (a.is_v6() ? "[" + a.to_string() + "]" : a.to_string()) + ":" + std::to_string(port);
}
