#pragma once
// A pseudo-terminal pair for serial tests: the code under test opens path() as
// its serial port; the test plays the device on the master end. The fixture holds
// the far end open too, so the pair survives the port being closed and reopened.
#include <QByteArray>
#include <QString>

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    bool isValid() const { return master_ >= 0 && slave_ >= 0; }
    QString path() const { return path_; }

    // Writes to the port's input (what a device sends).
    bool write(const QByteArray &bytes);
    // What the port wrote so far (what a device receives); never blocks.
    QByteArray readAvailable();
    // The device goes away: both ends close, as when a USB adapter is pulled.
    void vanish();

private:
    int master_ = -1;
    int slave_ = -1;
    QString path_;
};
