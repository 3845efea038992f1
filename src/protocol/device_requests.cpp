/*
 * Parses the tool's request stream incrementally. feed appends bytes to pending_ and calls step
 * until the front needs more input. step reads the front byte as a search run, a direct frame or
 * noise. Noise collects in dropped_ until takeDropped takes it, and an unfinished request waits
 * for the next feed or a reset.
 */
#include "protocol/device_requests.h"
#include "protocol/search_reply.h"

namespace {
constexpr char FrameStart = char(0x7B);
constexpr char FrameEnd = char(0x7C);
constexpr int FrameOverhead = 5; // 7B, code, two length bytes, 7C

bool isSearchByte(char c)
{
    return c == char(SearchWire::DtuByte) || c == char(SearchWire::SmsModemByte);
}
} // namespace

QList<DeviceRequest> DeviceRequestReader::feed(const QByteArray &bytes)
{
    pending_.append(bytes);
    QList<DeviceRequest> out;
    // step returns false only when the front needs more bytes, and those bytes stay pending.
    while (!pending_.isEmpty() && step(out)) {
    }
    return out;
}

QByteArray DeviceRequestReader::takeDropped()
{
    QByteArray d = dropped_;
    dropped_.clear();
    return d;
}

void DeviceRequestReader::drop(int count)
{
    dropped_.append(pending_.left(count));
    pending_.remove(0, count);
}

bool DeviceRequestReader::step(QList<DeviceRequest> &out)
{
    const char first = pending_.at(0);
    if (isSearchByte(first)) {
        int run = 1;
        // The run counts at most RequestLength equal bytes, so a longer run yields one request and
        // then starts a new run.
        while (run < pending_.size() && run < SearchWire::RequestLength && pending_.at(run) == first)
            ++run;
        if (run == SearchWire::RequestLength) {
            DeviceRequest r;
            r.kind = first == char(SearchWire::DtuByte) ? DeviceRequest::SearchDtu : DeviceRequest::SearchSmsModem;
            out.append(r);
            pending_.remove(0, run);
            return true;
        }
        // A run broken by another byte is dropped whole. For example, three 0xAA followed by 0x7B
        // drops the three, and the 7B is read as a frame start next.
        if (run == pending_.size())
            return false; // the run may go on in the next bytes
        drop(run);
        return true;
    }
    if (first == FrameStart) {
        if (pending_.size() < 4)
            return false;
        // The length is big-endian: 7B 91 00 02 xx xx 7C has length 2 and total 7.
        const int length = (quint8(pending_.at(2)) << 8) | quint8(pending_.at(3));
        const int total = length + FrameOverhead;
        if (pending_.size() < total)
            return false;
        if (pending_.at(total - 1) != FrameEnd) {
            // Only the 7B is dropped, so a request that begins inside the bad frame is still
            // found.
            drop(1);
            return true;
        }
        DeviceRequest r;
        r.kind = DeviceRequest::DirectFrame;
        r.code = quint8(pending_.at(1));
        r.payload = pending_.mid(4, length);
        out.append(r);
        pending_.remove(0, total);
        return true;
    }
    int noise = 1;
    // Noise extends up to the next byte that could start a request.
    while (noise < pending_.size() && !isSearchByte(pending_.at(noise)) && pending_.at(noise) != FrameStart)
        ++noise;
    drop(noise);
    return true;
}
