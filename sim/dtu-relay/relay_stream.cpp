#include "relay_stream.h"
#include "protocol/relay_messages.h"
#include <cstring>

namespace {
constexpr char CheckOnLine[] = "CheckOnLine?";
constexpr int CheckOnLineSize = 12;
} // namespace

void RelayStream::feed(const char *bytes, std::size_t size, Events &events, bool final)
{
    const bool lastA8 = lastA8_;
    lastA8_ = false;
    if (held_.empty() && !lastA8) {
        scan(bytes, size, events, final, 0);
        return;
    }
    // Rare: the last read ended inside a header, or in an A8 already handed on.
    // One copy of this read.
    thread_local std::string joined;
    joined.assign(lastA8 ? std::string(1, '\xA8') : held_);
    joined.append(bytes, size);
    const std::size_t sent = lastA8 ? 1 : heldSent_;
    held_.clear();
    heldSent_ = 0;
    scan(joined.data(), joined.size(), events, final, sent);
}

void RelayStream::flush(Events &events)
{
    std::string held;
    held.swap(held_);
    const std::size_t sent = heldSent_;
    heldSent_ = 0;
    scan(held.data(), held.size(), events, true, sent);
}

void RelayStream::scan(const char *bytes, std::size_t size, Events &events, bool final, std::size_t from)
{
    // from: first byte not yet handed on
    std::size_t at = 0;
    while (at < size && !events.stopped()) {
        const void *hit = std::memchr(bytes + at, 0xA8, size - at);
        if (!hit)
            break;
        at = std::size_t(static_cast<const char *>(hit) - bytes);
        RelayHead head = RelayHeadAt(bytes + at, qsizetype(size - at));
        if (head == RelayHead::Partial && final)
            head = RelayHead::None;
        if (head == RelayHead::None) {
            ++at;
            continue;
        }
        if (head == RelayHead::Partial && at + 1 == size) {
            // One A8 ends the read: a device frame's check byte far more often than
            // a header cut after its first byte, so it goes on now, not 250 ms later.
            handOn(bytes + from, size - from, events);
            lastA8_ = true;
            return;
        }
        if (at > from)
            handOn(bytes + from, at - from, events);
        if (head == RelayHead::Partial) {
            held_.assign(bytes + at, size - at);
            heldSent_ = from > at ? from - at : 0;
            return;
        }
        endOnlineCheck(events);
        if (events.stopped())
            return;
        if (head == RelayHead::Heartbeat) {
            events.heartbeat(bytes + at + 2, bytes + at + 13);
            at += RelayAnswerSize;
        } else {
            events.dataHeader(bytes + at + 2, bytes + at + 17);
            onlineMatched_ = 0;
            at += SendDataHeaderSize;
        }
        from = at;
    }
    if (!events.stopped())
        handOn(bytes + from, size - from, events);
    if (final)
        endOnlineCheck(events);
}

void RelayStream::handOn(const char *bytes, std::size_t size, Events &events)
{
    if (size == 0 || events.stopped())
        return;
    if (onlineMatched_ >= 0) {
        const std::size_t want = std::size_t(CheckOnLineSize - onlineMatched_);
        std::size_t k = 0;
        while (k < size && k < want && bytes[k] == CheckOnLine[onlineMatched_ + int(k)])
            ++k;
        if (k == want) {
            onlineMatched_ = -1;
            events.onlineCheck();
            bytes += k;
            size -= k;
        } else if (k == size) {
            onlineMatched_ += int(k);
            return;
        } else {
            endOnlineCheck(events);
        }
    }
    if (size > 0 && !events.stopped())
        events.payload(bytes, size);
}

// The payload did not become "CheckOnLine?": what matched of it is payload.
void RelayStream::endOnlineCheck(Events &events)
{
    const int matched = onlineMatched_;
    onlineMatched_ = -1;
    if (matched > 0 && !events.stopped())
        events.payload(CheckOnLine, std::size_t(matched));
}
