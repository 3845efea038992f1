#pragma once
// A pseudo-terminal pair: the simulator keeps the master end, the tool opens the
// other end (slavePath(), e.g. /dev/pts/7) as its serial port. The simulator also
// holds the tool's end open, so the pair lives on while the tool closes and
// reopens it, and sets it raw so nothing is echoed or translated.
#include "transport.h"
#include <QString>

class QSocketNotifier;

class PtyTransport : public Transport {
    Q_OBJECT
public:
    explicit PtyTransport(QObject *parent = nullptr);
    ~PtyTransport() override;

    bool open(QString *error);
    QString slavePath() const { return slavePath_; }
    // A symbolic link to the tool's end, removed again when the simulator ends.
    // An existing link is replaced; any other file is left alone (error).
    bool makeLink(const QString &linkPath, QString *error);

    bool send(const QByteArray &bytes) override;

private:
    void readMaster();
    void writeMaster();

    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
    QString linkPath_;
    QByteArray outgoing_;
    QSocketNotifier *readNotifier_ = nullptr;
    QSocketNotifier *writeNotifier_ = nullptr;
};
