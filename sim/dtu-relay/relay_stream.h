#pragma once
// Cuts one connection's byte stream into relay messages. TCP keeps no message
// boundaries: a header split over two reads is held until it is whole, and the
// bytes between headers are handed on as they come (a payload may span reads).
// A data message whose payload starts with "CheckOnLine?" is an online check.
// One exception: a lone A8 ending a read is handed on at once (it is mostly a
// frame's check byte); should the next read complete a header with it, the header
// still counts and the A8 has gone on as a stray byte.
// Scanning costs O(bytes): memchr for 0xA8, then at most 29 bytes looked at.
#include <cstddef>
#include <string>

class RelayStream {
public:
    struct Events {
        virtual ~Events() = default;
        virtual void heartbeat(const char *id, const char *zone) = 0;  // 11 and 4 bytes
        virtual void dataHeader(const char *localId, const char *targetId) = 0;
        virtual void onlineCheck() = 0;                                // after its dataHeader
        virtual void payload(const char *bytes, std::size_t size) = 0; // bytes outside headers
        virtual bool stopped() const = 0;                              // no more events wanted
    };

    // One read. final: nothing continues these bytes (a datagram), so a partial
    // header is ordinary payload.
    void feed(const char *bytes, std::size_t size, Events &events, bool final = false);
    // Bytes held back (a partial header, a partial "CheckOnLine?") that waited long
    // enough: handed on as payload.
    void flush(Events &events);
    bool holding() const { return !held_.empty() || onlineMatched_ > 0; }

private:
    void scan(const char *bytes, std::size_t size, Events &events, bool final, std::size_t from);
    void handOn(const char *bytes, std::size_t size, Events &events);
    void endOnlineCheck(Events &events);

    std::string held_;       // a partial header that ended the last read (< 29 bytes)
    std::size_t heldSent_ = 0; // of held_, bytes already handed on (that A8)
    bool lastA8_ = false;    // the last read ended in an A8 that was handed on
    int onlineMatched_ = -1; // bytes of "CheckOnLine?" matched so far; -1: not at a payload's start
};
