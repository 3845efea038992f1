#pragma once
// Which connection holds which device ID. Shared by the relay's threads.
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class Peer;

class RelayRegistry {
public:
    // Registers id for peer and returns the other peer that held it until now
    // (a device that reconnected takes its ID over), or null.
    std::shared_ptr<Peer> claim(const std::string &id, const std::shared_ptr<Peer> &peer);
    // Forgets id when peer still holds it; false when another peer holds it now.
    bool release(const std::string &id, const Peer *peer);
    std::vector<std::string> ids() const;
    std::shared_ptr<Peer> find(const char *id) const; // id: 11 bytes
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::weak_ptr<Peer>> byId_;
};
