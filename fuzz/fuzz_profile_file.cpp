// The profile-file reader and writer. The input is a file as it lies on disk.
// Round trip: every value the reader finds, written back (into the same file as it
// stood, and into a new file key by key), reads the same; except that a value is
// one line, so a write puts blanks for the line-break characters in it.
#include "fuzz_support.h"
#include "platform/profile_file.h"
#include <QFile>
#include <QHash>

DTU_FUZZ_INIT

namespace {
using Values = QList<std::pair<std::pair<QString, QString>, QString>>;

Values valuesOf(const ProfileFile &file)
{
    Values out;
    for (const QString &section : file.sections())
        for (const QString &key : file.keys(section))
            out.append({{section, key}, file.readString(section, key, QStringLiteral("\x01missing"))});
    return out;
}

QString asOneLine(QString value)
{
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

void requireSame(const Values &values, const ProfileFile &file, const char *what, bool oneLine = false)
{
    for (const auto &v : values)
        fuzz::require(file.readString(v.first.first, v.first.second, QString())
                          == (oneLine ? asOneLine(v.second) : v.second),
                      what);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::writeScratch(QStringLiteral("profile.ini"), fuzz::bytes(data, size));
    const ProfileFile read(path);
    const Values values = valuesOf(read);
    read.readInt(QStringLiteral("Ver"), QStringLiteral("Key"), 0);

    ProfileFile copy(path);
    fuzz::require(copy.save(), "an existing file saves");
    requireSame(values, ProfileFile(path), "a file saved as it stood reads the same");

    const QString fresh = fuzz::scratchPath(QStringLiteral("fresh.ini"));
    QFile::remove(fresh);
    ProfileFile written(fresh);
    // A key that begins with "[" cannot be written as a key: it reads as a section
    // (a file may hold one behind a leading control character, which a write drops).
    Values writable;
    for (const auto &v : values)
        if (!v.first.second.startsWith(QLatin1Char('[')))
            writable.append(v);
    for (const auto &v : writable)
        written.setString(v.first.first, v.first.second, v.second);
    fuzz::require(written.save(), "a new file saves");
    requireSame(writable, ProfileFile(fresh), "values written key by key read the same", true);
    return 0;
}
