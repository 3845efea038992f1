#include "platform/text_codec.h"
#include <QStringDecoder>
#include <QStringEncoder>

namespace {
QByteArray &current()
{
    static QByteArray name = "GBK";
    return name;
}
} // namespace

bool TextCodec::setCodePage(const QByteArray &name)
{
    if (!QStringEncoder(name.constData()).isValid())
        return false;
    current() = name;
    return true;
}

QByteArray TextCodec::codePage()
{
    return current();
}

QByteArray TextCodec::encode(const QString &text)
{
    QStringEncoder enc(current().constData());
    return enc.encode(text);
}

QString TextCodec::decode(const QByteArray &bytes)
{
    QStringDecoder dec(current().constData());
    return dec.decode(bytes);
}

QString TextCodec::decodeFileText(const QByteArray &bytes, bool *wasUtf8)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    const bool ok = !utf8.hasError();
    if (wasUtf8)
        *wasUtf8 = ok;
    return ok ? text : decode(bytes);
}
