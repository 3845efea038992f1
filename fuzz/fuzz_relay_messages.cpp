// What a relay server sends the tool: classified, and its answers cut out of
// device data. Properties: cutting only ever removes whole 20-byte answers, so the
// result is never longer than the input and differs by a multiple of 20.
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
        fuzz::require((input.size() - stripped.size()) % RelayAnswerSize == 0, "only whole answers are cut");
        ClassifyRelayMessage(input, id, input.mid(13, 4));
    }
    return 0;
}
