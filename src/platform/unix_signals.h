#pragma once
// SIGTERM, SIGINT and SIGHUP (the terminal closed, a logout) turned into a Qt signal on the event loop (a self-pipe), so
// that the main window closes the normal way and its close handler runs.
#include <QObject>

class QSocketNotifier;

class UnixSignals : public QObject {
    Q_OBJECT
public:
    explicit UnixSignals(QObject *parent = nullptr);
    ~UnixSignals() override;

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignal();
    QSocketNotifier *notifier_ = nullptr;
};
