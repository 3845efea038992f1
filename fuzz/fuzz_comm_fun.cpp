// The hex codec. Properties: bytes to hex and back is the identity; hex to bytes
// takes every two characters (an odd one counts as a pair); the sum check is two
// hex digits.
#include "fuzz_support.h"
#include "protocol/comm_fun.h"

DTU_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    fuzz::require(TCommFun::HexToBytes(TCommFun::BytesToHex(input)) == input, "hex round trip");
    fuzz::require(TCommFun::HexToBytes(TCommFun::BytesToHex(input, true)).size() >= input.size(),
                  "spaced hex holds every byte");
    fuzz::require(TCommFun::HexToBytes(input).size() == (input.size() + 1) / 2, "one byte a pair");
    fuzz::require(TCommFun::SumCheck(input).size() == 2, "a sum check is two digits");
    TCommFun::HexToInt(input);
    TCommFun::BinaryToHex(input);
    if (size >= 9) {
        quint64 value = 0;
        for (int i = 0; i < 8; ++i)
            value = value << 8 | data[i];
        const int bytes = data[8] % 9;
        fuzz::require(TCommFun::IntToHex(value, bytes).size() == 2 * bytes, "IntToHex width");
        fuzz::require(TCommFun::IntToBinary(qint64(value), data[8] % 65).size() == data[8] % 65,
                      "IntToBinary width");
    }
    return 0;
}
