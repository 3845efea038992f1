// The SMS modem's answer as the tool reads it (from hex text, either head-byte
// version) and an A frame at the front of a byte stream as the simulated modem
// reads it. Property: a complete frame takes no more bytes than there are.
#include "fuzz_support.h"
#include "protocol/comm_fun.h"
#include "protocol/sms_frame.h"

DTU_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    for (const bool newVersion : {true, false}) {
        ParseSmsAnswer(input, newVersion);
        ParseSmsAnswer(TCommFun::BytesToHex(input), newVersion);
    }
    SmsFrame frame;
    if (ScanSmsFrame(input, &frame) == SmsFrameScan::Complete)
        fuzz::require(frame.size > 0 && frame.size <= input.size(), "a frame within the stream");
    return 0;
}
