#include "relay_stream.h"
#include "protocol/relay_messages.h"
#include <cstring>

namespace {
constexpr char CheckOnLine[] = "CheckOnLine?";
constexpr int CheckOnLineSize = 12;
} // namespace

void RelayStream::feed(const char *bytes, std::size_t size, Events &events, bool final)
{
    if (held_.empty()) {
        scan(bytes, size, events, final);
        return;
    }
    // Rare: the last read ended inside a header. One copy of this read.
    thread_local std::string joined;
    joined.assign(held_);
    joined.append(bytes, size);
    held_.clear();
    scan(joined.data(), joined.size(), events, final);
}

void RelayStream::flush(Events &events)
{
    std::string held;
    held.swap(held_);
    scan(held.data(), held.size(), events, true);
}

void RelayStream::scan(const char *bytes, std::size_t size, Events &events, bool final)
{
    std::size_t from = 0; // first byte not yet handed on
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
        handOn(bytes + from, at - from, events);
        if (head == RelayHead::Partial) {
            held_.assign(bytes + at, size - at);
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
