// The number list file. The input is the file as it lies on disk. Round trip: its
// lines written back and read again are the same lines.
#include "fuzz_support.h"
#include "files/number_list_file.h"

DTU_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::writeScratch(QStringLiteral("SimCode.txt"), fuzz::bytes(data, size));
    bool exists = false;
    const QStringList lines = NumberListFile::ReadLines(path, &exists);
    fuzz::require(exists, "the file reads");
    NumberListFile::Numbers(lines);
    const QString again = fuzz::scratchPath(QStringLiteral("again.txt"));
    fuzz::require(NumberListFile::Write(again, lines), "the list writes");
    fuzz::require(NumberListFile::ReadLines(again) == lines, "lines written read the same");
    return 0;
}
