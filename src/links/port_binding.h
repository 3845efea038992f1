#pragma once
// Which device path stands behind COMn (1..36). A path bound by hand ([Ports] COMn=
// of Config.ini) wins; the other numbers take the detected ports in a stable
// order: USB and ACM adapters first, then the rest, each group in natural name
// order (ttyUSB2 before ttyUSB10). A detected port is named by its stable
// /dev/serial/by-id/ link where one exists, and a port bound by hand is not
// handed out a second time.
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

    // The path COMn opens; "" when nothing is bound to it.
    QString path(int port) const;
    bool boundByHand(int port) const { return configured_.contains(port); }

    // The system's serial ports with their by-id links.
    static QList<DetectedPort> Detect();
    // USB and ACM first, then natural name order.
    static QList<DetectedPort> Ordered(QList<DetectedPort> ports);

private:
    void rebuild();

    QHash<int, QString> configured_;
    QList<DetectedPort> detected_;
    QHash<int, QString> bound_;
};
