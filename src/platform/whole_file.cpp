/*
 * Reads a file into memory only after its metadata passes each check, and records the first check
 * that fails as a Refusal. Reason then turns that Contents into a message and should get the same
 * maxBytes, so the limit it quotes is the one applied.
 */
#include "platform/whole_file.h"
#include <QFile>
#include <QFileInfo>

namespace WholeFile {

Contents Read(const QString &path, qint64 maxBytes)
{
    Contents c;
    const QFileInfo info(path);
    if (!info.exists()) {
        c.refusal = Refusal::Missing;
        return c;
    }
    if (!info.isFile()) {
        c.refusal = Refusal::NotRegular;
        return c;
    }
    // The size test runs before open, so a huge file is refused without any read. QFileInfo
    // follows links here, so a link to a regular file passes.
    if (info.size() > maxBytes) {
        c.refusal = Refusal::TooLarge;
        return c;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        c.refusal = Refusal::Unreadable;
        c.systemError = file.errorString();
        return c;
    }
    // One byte more than allowed tells a file that grew since it was looked at.
    c.bytes = file.read(maxBytes + 1);
    // With maxBytes 100, a file that grew to 150 bytes after the size check yields 101 bytes here.
    // It is refused as TooLarge and its bytes are cleared.
    if (c.bytes.size() > maxBytes) {
        c.bytes.clear();
        c.refusal = Refusal::TooLarge;
    } else if (file.error() != QFileDevice::NoError) {
        c.bytes.clear();
        c.refusal = Refusal::Unreadable;
        c.systemError = file.errorString();
    }
    return c;
}

QString Reason(const Contents &c, qint64 maxBytes, bool chinese)
{
    switch (c.refusal) {
    case Refusal::None:
        return QString();
    case Refusal::Missing:
        return chinese ? QStringLiteral("文件不存在") : QStringLiteral("no such file");
    case Refusal::NotRegular:
        return chinese ? QStringLiteral("不是普通文件") : QStringLiteral("not a regular file");
    case Refusal::TooLarge:
        return chinese ? QStringLiteral("文件过大（最多%1字节）").arg(maxBytes)
                       : QStringLiteral("larger than %1 bytes").arg(maxBytes);
    case Refusal::Unreadable:
        return (chinese ? QStringLiteral("无法读取：") : QStringLiteral("cannot be read: ")) + c.systemError;
    }
    return QString();
}

}
