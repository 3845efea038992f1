#pragma once
// Which device path stands behind COMn (1..36). A path bound by hand ([Ports] COMn=
// of Config.ini) wins; the other numbers take the detected ports in a stable
// order: USB and ACM adapters first, then the rest, each group in natural name
// order (ttyUSB2 before ttyUSB10). A detected port is named by its stable
// /dev/serial/by-id/ link where one exists, and a port bound by hand is not
// handed out a second time. The system's ports are detected on first need (a
// number not bound by hand), so a program given its port by path scans nothing.
#include <QHash>
#include <QList>
#include <QString>

struct DetectedPort {
    QString path;       // /dev/ttyUSB0
    QString stablePath; // /dev/serial/by-id/usb-..., "" when there is none
};

class PortBinding {
public:
    static constexpr int MaxPorts = 36;

    void setConfigured(const QHash<int, QString> &paths);
    void setDetected(const QList<DetectedPort> &ports);
    // Detects the system's ports again.
    void refresh();

    // The path COMn opens; "" when nothing is bound to it. Detects the system's
    // ports first when none were detected yet and COMn is not bound by hand.
    QString path(int port) const;
    // Whether the system's ports were detected (or given) at all yet.
    bool detected() const { return detectedOnce_; }
    bool boundByHand(int port) const { return configured_.contains(port); }

    // The system's serial ports with their by-id links.
    static QList<DetectedPort> Detect();
    // USB and ACM first, then natural name order.
    static QList<DetectedPort> Ordered(QList<DetectedPort> ports);

private:
    void rebuild() const;

    QHash<int, QString> configured_;
    // Filled on first need by path(): a cache of the system's state.
    mutable QList<DetectedPort> detected_;
    mutable QHash<int, QString> bound_;
    mutable bool detectedOnce_ = false;
};
