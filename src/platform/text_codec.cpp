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

// A decoder keeps an unfinished character for the next call and so would drop it at
// the end of a text. A line feed after the text completes it: the unfinished
// character shows as U+FFFD, which the encoder then refuses to send back.
QString TextCodec::decode(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    QStringDecoder dec(current().constData());
    QString text = dec.decode(bytes + '\n');
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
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
