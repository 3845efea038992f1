// The relay server's message parser: one connection's bytes cut into reads of
// sizes the input chooses. Properties: nothing is handed on that was not received
// (payload bytes and whole headers never add up to more than the input), and a
// flush leaves nothing held.
#include "fuzz_support.h"
#include "relay_stream.h"
#include <string>

DTU_FUZZ_INIT

namespace {
struct Counting : RelayStream::Events {
    std::size_t payloadBytes = 0;
    std::size_t headers = 0;
    void heartbeat(const char *, const char *) override { ++headers; }
    void dataHeader(const char *, const char *) override { ++headers; }
    void onlineCheck() override {}
    void payload(const char *, std::size_t size) override { payloadBytes += size; }
    bool stopped() const override { return false; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // The first byte: the read sizes' pattern; the second: datagram or stream.
    const std::size_t step = 1 + data[0] % 37;
    const bool datagrams = data[1] & 1;
    const char *bytes = reinterpret_cast<const char *>(data + 2);
    const std::size_t total = size - 2;
    RelayStream stream;
    Counting events;
    for (std::size_t at = 0; at < total; at += step)
        stream.feed(bytes + at, std::min(step, total - at), events, datagrams);
    stream.flush(events);
    fuzz::require(!stream.holding(), "a flush leaves nothing held");
    // A heartbeat is 20 bytes and a data header 29, each at most one byte of which
    // (a lone A8 ending a read) also went on as payload.
    fuzz::require(events.payloadBytes + 19 * events.headers <= total,
                  "nothing is handed on that was not received");
    return 0;
}
