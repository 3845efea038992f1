#pragma once
// The serial link: the serial wrappers with their messages, the send routine that
// echoes what it wrote, and the reply assembler that hands over whole replies. It reads and writes the port chosen with setComPort (ComPort).
//
//   SerialLink link(presenter);
//   link.binding().setConfigured(session.PortPaths);  // COMn -> /dev/...
//   link.open(1, 9);                                  // COM1, 115200, NONE, 8, 1
//   connect(&link, &SerialLink::replyReceived, ...);  // DispatchReply
//   link.send(BuildSearchRequest(false));
#include "links/reply_assembler.h"
#include "links/sio_messages.h"
#include "links/port_binding.h"
#include "links/sio_ports.h"
#include <QObject>
#include <QTimer>

class Presenter;

class SerialLink : public QObject {
    Q_OBJECT
public:
    // The most one read takes; the rest stays queued for the next read.
    static constexpr int ReadChunk = 1025;

    explicit SerialLink(Presenter &presenter, QObject *parent = nullptr);

    PortBinding &binding() { return binding_; }
    SioPorts &ports() { return ports_; }
    ReplyAssembler &assembler() { return assembler_; }

    // The serial wrappers: the sio call, its message on failure, true on success.
    bool SerialOpen(int port);
    void SerialIoctl(int port, int baudCode, int parityCode, int stopBitsCode, int dataBitsCode);
    bool SerialClose(int port);
    bool SerialWrite(int port, const QByteArray &bytes);
    // At most ReadChunk bytes; empty when none wait or the port is closed.
    QByteArray SerialRead(int port);

    // The port that send() writes and the receiver reads (ComPort).
    void setComPort(int port);
    int comPort() const { return comPort_; }
    bool isOpen() const { return ports_.isOpen(comPort_); }

    // SerialSend: writes the frame to ComPort; on success, with show-codes on, logs
    // "Send:" and the frame as spaced hex. Returns the write result.
    bool send(const QByteArray &frame);

    void setShowCodes(bool on) { showCodes_ = on; }
    // "CN" gives the permission advice in Chinese; the library's own messages are English.
    void setUiLanguage(const QString &language) { chinese_ = language == QLatin1String("CN"); }
    void setRxGapMs(int ms) { assembler_.setGapMs(ms); }
    int rxGapMs() const { return assembler_.gapMs(); }

    // For programs without the port dialog: COMn at the baud rate of the dialog's
    // list entry baudIndex, no parity, 8 data bits, 1 stop bit; becomes ComPort.
    bool open(int comPort, int baudIndex);
    bool close() { return SerialClose(comPort_); }

signals:
    // A whole reply (see ReplyAssembler).
    void replyReceived(const QByteArray &reply);
    // A reply that stayed short: a failure, never decoded.
    void replyIncomplete(const QByteArray &bytes);
    // Bytes in front of a reply's head, dropped.
    void noiseDropped(const QByteArray &bytes);
    // The device behind an open port went away; the port is closed.
    void portLost(int port);

private:
    void show(SioCall call, int code, const QString &extra = QString());
    void drain();

    Presenter &presenter_;
    PortBinding binding_;
    SioPorts ports_;
    ReplyAssembler assembler_;
    QTimer drainLater_;
    int comPort_ = 1;
    bool showCodes_ = false;
    bool chinese_ = false;
};
