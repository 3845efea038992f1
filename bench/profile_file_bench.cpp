// Loads a Config.ini of 1, 4 and 16 times a base size, writes the 23 keys the tool
// writes at close and saves it; prints the time per megabyte of each size relative
// to the smallest. Linear time shows as ratios near 1.
//   bench_profile_file [base megabytes, default 4]
#include "platform/profile_file.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {
QByteArray makeFile(qint64 bytes)
{
    QByteArray out;
    out.reserve(bytes + 64);
    int section = 0;
    while (out.size() < bytes) {
        out += "[Hand" + QByteArray::number(section++) + "]\r\n";
        for (int k = 0; k < 50 && out.size() < bytes; ++k)
            out += "Key" + QByteArray::number(k) + "=caf\xE9 \xD6\xD0\xCE\xC4 value " + QByteArray::number(k) + "\r\n";
    }
    return out + "[info]\r\nCOM=1\r\n";
}

double secondsFor(const QString &path)
{
    QElapsedTimer t;
    t.start();
    ProfileFile f(path);
    for (int i = 0; i < 23; ++i)
        f.setInt(i % 2 ? QStringLiteral("info") : QStringLiteral("Network"), QStringLiteral("K%1").arg(i), i);
    if (!f.save())
        std::fprintf(stderr, "save failed\n");
    return double(t.nsecsElapsed()) / 1e9;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 baseMb = argc > 1 ? QByteArray(argv[1]).toLongLong() : 4;
    QTemporaryDir dir;
    double basePerMb = 0;
    for (int factor : {1, 4, 16}) {
        const qint64 mb = baseMb * factor;
        const QString path = dir.filePath(QStringLiteral("Config%1.ini").arg(factor));
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(makeFile(mb << 20));
        out.close();
        const double perMb = secondsFor(path) / double(mb);
        if (factor == 1)
            basePerMb = perMb;
        std::printf("%4lld MB: load, 23 keys, save: time per MB %.2f x that of %lld MB\n", (long long)mb,
                    perMb / basePerMb, (long long)baseMb);
        QFile::remove(path);
    }
    return 0;
}
