// What a relay server sends the tool: classified, and its answers cut out of
// device data. Properties: cutting never adds bytes, and what it leaves has nothing
// more to cut (the first head left, if any, names another ID).
#include "fuzz_support.h"
#include "protocol/relay_messages.h"

DTU_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const QByteArray localId = "12345678901";
    const QByteArray localZone = "0000";
    ClassifyRelayMessage(input, localId, localZone);
    // The ID the answers name may be any 11 bytes: take it from the input too.
    const QByteArray ids[] = {localId, input.mid(2, 11)};
    for (const QByteArray &id : ids) {
        const QByteArray stripped = StripRelayAnswers(input, id);
        fuzz::require(stripped.size() <= input.size(), "cutting never adds bytes");
        fuzz::require(StripRelayAnswers(stripped, id) == stripped, "one cutting leaves nothing to cut");
        ClassifyRelayMessage(input, id, input.mid(13, 4));
    }
    return 0;
}
