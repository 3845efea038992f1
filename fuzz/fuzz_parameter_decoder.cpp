// Both parameter-block decoders on the window's pages as set up at start. First
// byte: bit 0 SMS-modem decoder, bit 1 English pages, bit 2 the rest is raw bytes
// (decoded as their hex text, as the dispatcher cuts it) rather than hex text
// itself (which may hold odd lengths and stray characters).
#include "fuzz_support.h"
#include "pages/form_setup.h"
#include "pages/parameter_decoder.h"
#include "protocol/comm_fun.h"

DTU_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest = fuzz::bytes(data + 1, size - 1);
    const QByteArray hex = (data[0] & 4) ? TCommFun::BytesToHex(rest) : rest;
    // The pages as set up at start, made once per language and copied for each input.
    static const MemoryForm pages[2] = {[] { MemoryForm f; SetUpPageControls(f, QStringLiteral("CN")); return f; }(),
                                        [] { MemoryForm f; SetUpPageControls(f, QStringLiteral("EN")); return f; }()};
    MemoryForm form = pages[(data[0] >> 1) & 1];
    if (data[0] & 1)
        ApplySmsModemParameterBlock(hex, form);
    else
        ApplyParameterBlock(hex, form);
    return 0;
}
