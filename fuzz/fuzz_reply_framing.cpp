// The reply assembler's framing, fed bytes as a link delivers them. First byte:
// bit 0 SMS answer rules, bit 1 old-version head byte, bits 2..7 the piece size.
// Properties: a measure never points outside the buffer, and the assembler loses
// and invents no byte (what it handed over, then what it still holds, is the input).
#include "fuzz_support.h"
#include "links/reply_assembler.h"

DTU_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const FrameRules rules{bool(data[0] & 1), !(data[0] & 2)};
    const qsizetype piece = (data[0] >> 2) + 1;
    const QByteArray input = fuzz::bytes(data + 1, size - 1);

    const FrameMeasure m = MeasureReply(input, rules);
    switch (m.kind) {
    case FrameMeasure::Empty:
        fuzz::require(input.isEmpty(), "Empty only for an empty buffer");
        break;
    case FrameMeasure::Noise:
    case FrameMeasure::Unsized:
        fuzz::require(m.size > 0 && m.size <= input.size(), "noise or unsized within the buffer");
        break;
    case FrameMeasure::Whole:
        fuzz::require(m.size > 0 && m.size <= input.size(), "a whole frame within the buffer");
        break;
    case FrameMeasure::Short:
    case FrameMeasure::TooLarge:
        break;
    }
    if (m.kind == FrameMeasure::Whole && m.endMarked)
        fuzz::require(EndsWithEndMark(input.left(m.size), rules) || input.at(0) != 0x7B,
                      "an end-marked direct frame ends with its end mark");
    EndsWithEndMark(input, rules);

    ReplyAssembler assembler;
    assembler.setRules([rules] { return rules; });
    QByteArray out;
    QObject::connect(&assembler, &ReplyAssembler::replyReady, [&](const QByteArray &b) { out += b; });
    QObject::connect(&assembler, &ReplyAssembler::replyIncomplete, [&](const QByteArray &b) { out += b; });
    QObject::connect(&assembler, &ReplyAssembler::noiseDropped, [&](const QByteArray &b) { out += b; });
    for (qsizetype at = 0; at < input.size(); at += piece)
        assembler.append(input.mid(at, piece));
    fuzz::require(out + assembler.pending() == input, "the assembler keeps every byte in order");
    return 0;
}
