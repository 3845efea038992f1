#pragma once
// What every fuzz target shares: a Qt core application (timers, codecs and the
// event loop need one), the input as bytes, and a check that stops the run with a
// message libFuzzer reports as a crash.
#include <QByteArray>
#include <QCoreApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void startQt()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = new QCoreApplication(argc, argv);
    (void)app;
}

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A property that must hold for every input; a break is a finding.
inline void require(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

} // namespace fuzz

#define DTU_FUZZ_INIT                                                                  \
    extern "C" int LLVMFuzzerInitialize(int *, char ***)                               \
    {                                                                                  \
        fuzz::startQt();                                                               \
        return 0;                                                                      \
    }

#include <QDir>
#include <QFile>
#include <QString>
#include <unistd.h>

namespace fuzz {

// A file of this process's own scratch folder, made to hold bytes; the same name is
// reused from input to input. The folder goes when the process ends.
inline QString scratchPath(const QString &name)
{
    // Never destroyed: the exit handler that removes the folder still needs it.
    static const QString *dir = [] {
        // In memory where the machine has it: the file targets then run at speed.
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        auto *d = new QString(base + QStringLiteral("/dtu-fuzz-%1").arg(getpid()));
        QDir().mkpath(*d);
        std::atexit([] { QDir(*dir).removeRecursively(); });
        return d;
    }();
    return *dir + QLatin1Char('/') + name;
}

inline QString writeScratch(const QString &name, const QByteArray &bytes)
{
    const QString path = scratchPath(name);
    QFile f(path);
    require(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(),
            "scratch file written");
    return path;
}

} // namespace fuzz
