#pragma once
// The device's side of the serial line: splits the byte stream the tool sends into
// requests. A request is a search (ten 0xAA or ten 0xBB) or a direct frame
// 7B code length(2) payload 7C. Bytes that start neither are dropped as noise;
// a frame whose end byte is not 7C is noise from its 7B on.
#include <QByteArray>
#include <QList>

struct DeviceRequest {
    enum Kind { SearchDtu, SearchSmsModem, DirectFrame };
    Kind kind = SearchDtu;
    quint8 code = 0;        // direct frames only
    QByteArray payload;     // direct frames only
};

class DeviceRequestReader {
public:
    // Appends bytes and returns every request they complete, in order.
    QList<DeviceRequest> feed(const QByteArray &bytes);
    // Drops a request that has begun but not ended (the line went quiet).
    void reset() { pending_.clear(); }
    // Bytes dropped as noise since the last call.
    QByteArray takeDropped();
    bool hasPending() const { return !pending_.isEmpty(); }

private:
    // One step on the front of pending_: true when it consumed or dropped bytes.
    bool step(QList<DeviceRequest> &out);
    void drop(int count);

    QByteArray pending_;
    QByteArray dropped_;
};
