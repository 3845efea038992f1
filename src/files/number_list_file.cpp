/*
 * Reads and writes the phone number list. ReadLines reads the whole file through WholeFile with a
 * size cap, decodes it with TextCodec and splits it into lines; Numbers then keeps the trimmed
 * non-blank ones. Refusal turns a failed read into a message, except for a missing file, and Write
 * saves the lines as UTF-8 with CR LF through QSaveFile.
 */
#include "files/number_list_file.h"
#include "platform/text_codec.h"
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <utility>

namespace NumberListFile {

QString PathIn(const QString &dir)
{
    // An empty dir means the current working directory.
    return QDir(dir.isEmpty() ? QDir::currentPath() : dir).filePath(QString::fromLatin1(FileName));
}

QStringList ReadLines(const QString &path, bool *exists, WholeFile::Contents *status)
{
    WholeFile::Contents file = WholeFile::Read(path, MaxFileBytes);
    const bool ok = file.ok();
    if (exists)
        *exists = ok;
    // The bytes are moved out first, so *status receives the read result with its bytes already
    // emptied.
    const QByteArray bytes = std::exchange(file.bytes, QByteArray());
    if (status)
        *status = file;
    if (!ok)
        return {};
    QString text = TextCodec::decodeFileText(bytes);
    // Only CR LF pairs are joined; a lone CR stays inside its line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line break ends the last line; it does not start another.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString Refusal(const WholeFile::Contents &status, bool chinese)
{
    // A missing file is not treated as a refusal, so it gives an empty message.
    if (status.refusal == WholeFile::Refusal::Missing)
        return QString();
    return WholeFile::Reason(status, MaxFileBytes, chinese);
}

QStringList Numbers(const QStringList &lines)
{
    QStringList numbers;
    for (const QString &line : lines) {
        const QString number = line.trimmed();
        if (!number.isEmpty())
            numbers.append(number);
    }
    return numbers;
}

bool Write(const QString &path, const QStringList &lines, QString *error)
{
    QSaveFile file(path);
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    // Reading drops a byte-order mark at the start: a first line that begins with
    // one keeps it behind a mark of its own.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.prepend("\xEF\xBB\xBF");
    // commit replaces the target only after every byte was written; a short write counts as a
    // failure and leaves the old file as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

}
