/*
 * Maps COM numbers to device paths. setConfigured() and setDetected() store their input, and
 * rebuild() recomputes the whole mapping from both. path() reads the mapping, but first runs a
 * detection when nothing has been detected yet and the number is not bound by hand. Detect() pairs
 * each serial port with its by-id link, Ordered() sorts adapters first in natural name order, and
 * rebuild() hands out detected ports in that order to the numbers left free.
 */
#include "links/port_binding.h"
#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>

namespace {
bool isAdapter(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.startsWith(QLatin1String("ttyUSB")) || name.startsWith(QLatin1String("ttyACM"));
}

// A digit run without its leading zeros ("007" -> "7", "0" -> "0").
QStringView digitRun(const QString &s, qsizetype &pos)
{
    const qsizetype start = pos;
    while (pos < s.size() && s.at(pos).isDigit())
        ++pos;
    qsizetype first = start;
    // Skips zeros but stops before the last digit, so an all-zero run keeps one "0".
    while (first + 1 < pos && s.at(first) == QLatin1Char('0'))
        ++first;
    return QStringView(s).mid(first, pos - first);
}

// Compares digit runs by value, so ttyUSB2 comes before ttyUSB10.
bool naturalLess(const QString &a, const QString &b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            const QStringView na = digitRun(a, i), nb = digitRun(b, j);
            // With leading zeros gone, the runs compare by length first, so "2" (one digit) comes
            // before "10" (two). Runs of equal length compare as text, and equal runs such as
            // "007" and "7" go on to the next characters.
            if (na.size() != nb.size())
                return na.size() < nb.size();
            if (na != nb)
                return na < nb;
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j);
        ++i;
        ++j;
    }
    // When the names are equal up to where one ends, the one with less left over comes first, so
    // "ttyS" sorts before "ttyS1".
    return a.size() - i < b.size() - j;
}

QString canonical(const QString &path)
{
    const QString c = QFileInfo(path).canonicalFilePath();
    // A path that does not exist canonicalizes to empty, so it is compared by its own text.
    return c.isEmpty() ? path : c;
}
} // namespace

void PortBinding::setConfigured(const QHash<int, QString> &paths)
{
    configured_.clear();
    for (auto it = paths.constBegin(); it != paths.constEnd(); ++it)
        if (it.key() >= 1 && it.key() <= MaxPorts && !it.value().trimmed().isEmpty())
            configured_.insert(it.key(), it.value().trimmed());
    rebuild();
}

void PortBinding::setDetected(const QList<DetectedPort> &ports)
{
    detected_ = Ordered(ports);
    detectedOnce_ = true;
    rebuild();
}

void PortBinding::refresh()
{
    setDetected(Detect());
}

QString PortBinding::path(int port) const
{
    // Detection runs only when nothing was detected or given yet and the number has no configured
    // path, so a number bound by hand never triggers a scan.
    if (!detectedOnce_ && !configured_.contains(port)) {
        detected_ = Ordered(Detect());
        detectedOnce_ = true;
        rebuild();
    }
    return bound_.value(port);
}

QList<DetectedPort> PortBinding::Detect()
{
    QHash<QString, QString> stableOf; // canonical device path -> by-id link
    const QDir byId(QStringLiteral("/dev/serial/by-id"));
    const QFileInfoList links = byId.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &link : links) {
        const QString target = link.canonicalFilePath();
        // Links are listed by name, so when several links lead to one device, the first by name
        // wins.
        if (!target.isEmpty() && !stableOf.contains(target))
            stableOf.insert(target, link.absoluteFilePath());
    }
    QList<DetectedPort> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        const QString path = info.systemLocation();
        // stablePath stays empty for a port with no by-id link.
        ports.append({path, stableOf.value(canonical(path))});
    }
    return ports;
}

QList<DetectedPort> PortBinding::Ordered(QList<DetectedPort> ports)
{
    std::stable_sort(ports.begin(), ports.end(), [&](const DetectedPort &a, const DetectedPort &b) {
        const bool ua = isAdapter(a.path), ub = isAdapter(b.path);
        if (ua != ub)
            return ua;
        return naturalLess(a.path, b.path);
    });
    return ports;
}

void PortBinding::rebuild() const
{
    bound_.clear();
    QStringList taken;
    // Configured paths are canonicalized, so a detected port that is the same device under another
    // name is not handed out again.
    for (auto it = configured_.constBegin(); it != configured_.constEnd(); ++it) {
        bound_.insert(it.key(), it.value());
        taken.append(canonical(it.value()));
    }
    int next = 0;
    for (int port = 1; port <= MaxPorts; ++port) {
        if (bound_.contains(port))
            continue;
        // Example: COM2 is bound to /dev/ttyUSB0 and the detected ports are [/dev/ttyUSB0,
        // /dev/ttyUSB1, /dev/ttyS0]. COM1 skips ttyUSB0 and takes ttyUSB1, COM2 keeps its path,
        // COM3 takes ttyS0, and the numbers after it stay unbound.
        while (next < detected_.size() && taken.contains(canonical(detected_.at(next).path)))
            ++next;
        if (next >= detected_.size())
            break;
        const DetectedPort &d = detected_.at(next++);
        bound_.insert(port, d.stablePath.isEmpty() ? d.path : d.stablePath);
    }
}
