/*
 * Maps each device ID to the peer holding it, under one mutex. Slots hold weak pointers, so a peer
 * that has been destroyed simply expires in place. claim always overwrites the slot, while release
 * removes an entry only for its current or expired holder.
 */
#include "relay_registry.h"
#include "relay_peer.h"

std::shared_ptr<Peer> RelayRegistry::claim(const std::string &id, const std::shared_ptr<Peer> &peer)
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::weak_ptr<Peer> &slot = byId_[id];
    std::shared_ptr<Peer> before = slot.lock();
    slot = peer;
    // When a peer claims an ID it already holds, the result is null, so a repeated heartbeat never
    // makes the sender close itself.
    return before == peer ? nullptr : before;
}

bool RelayRegistry::release(const std::string &id, const Peer *peer)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = byId_.find(id);
    if (it == byId_.end())
        return true;
    const std::shared_ptr<Peer> holder = it->second.lock();
    // An expired holder counts as gone, so its entry is erased and the call reports success.
    if (holder && holder.get() != peer)
        return false;
    byId_.erase(it);
    return true;
}

std::vector<std::string> RelayRegistry::ids() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const auto &entry : byId_)
        if (!entry.second.expired())
            out.push_back(entry.first);
    return out;
}

std::shared_ptr<Peer> RelayRegistry::find(const char *id) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The key is built from exactly 11 bytes, so id must point to at least that many and need not
    // be NUL-terminated.
    const auto it = byId_.find(std::string(id, 11));
    return it == byId_.end() ? nullptr : it->second.lock();
}

std::size_t RelayRegistry::size() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return byId_.size();
}
