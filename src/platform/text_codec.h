#pragma once
// The 8-bit code page of device texts (GBK by default, for Chinese devices), chosen
// once at start from the settings file. Device texts, parameter files written by
// the Windows tool and the SMS frames go through it.
#include <QByteArray>
#include <QString>

namespace TextCodec {
// Sets the code page by name; an unknown name keeps the previous one and returns false.
bool setCodePage(const QByteArray &name);
QByteArray codePage();
QByteArray encode(const QString &text);
QString decode(const QByteArray &bytes);
// UTF-8 when the bytes are valid UTF-8, else the code page. Used for files that
// may come from either this tool or the Windows one.
QString decodeFileText(const QByteArray &bytes, bool *wasUtf8 = nullptr);
}
