#include "platform/profile_file.h"
#include "platform/text_codec.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

ProfileFile::ProfileFile(const QString &path) : path_(path)
{
    // Only a regular file is read (a named pipe would hold the window); a file that
    // is there but cannot be read is never replaced by a save.
    const QFileInfo info(path);
    QFile f(path);
    if (info.exists() && (!info.isFile() || !f.open(QIODevice::ReadOnly))) {
        unreadable_ = true;
        return;
    }
    if (!f.isOpen())
        return;
    existed_ = true;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    crlf_ = bytes.contains("\r\n");
    asciiOnly_ = std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; });
    QString text = TextCodec::decodeFileText(bytes, &utf8_);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines_ = text.split(QLatin1Char('\n'));
    if (!lines_.isEmpty() && lines_.last().isEmpty())
        lines_.removeLast();
}

bool ProfileFile::isSectionLine(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const int close = int(t.indexOf(QLatin1Char(']')));
    if (close < 0)
        return false;
    if (name)
        *name = t.mid(1, close - 1).trimmed();
    return true;
}

bool ProfileFile::splitKeyLine(const QString &line, QString *key, QString *value)
{
    const int eq = int(line.indexOf(QLatin1Char('=')));
    if (eq <= 0 || line.trimmed().startsWith(QLatin1Char(';')))
        return false;
    *key = line.left(eq).trimmed();
    QString v = line.mid(eq + 1).trimmed();
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\''))
        && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    *value = v;
    return !key->isEmpty();
}

int ProfileFile::findSection(const QString &section) const
{
    QString name;
    for (int i = 0; i < lines_.size(); ++i)
        if (isSectionLine(lines_.at(i), &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int ProfileFile::findKey(int sectionLine, const QString &key) const
{
    QString k, v;
    for (int i = sectionLine + 1; i < lines_.size() && !isSectionLine(lines_.at(i)); ++i)
        if (splitKeyLine(lines_.at(i), &k, &v) && k.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool ProfileFile::contains(const QString &section, const QString &key) const
{
    const int s = findSection(section);
    return s >= 0 && findKey(s, key) >= 0;
}

QString ProfileFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const int s = findSection(section);
    const int k = s < 0 ? -1 : findKey(s, key);
    if (k < 0)
        return def;
    QString name, value;
    splitKeyLine(lines_.at(k), &name, &value);
    return value;
}

int ProfileFile::readInt(const QString &section, const QString &key, int def) const
{
    bool ok = false;
    const int v = readString(section, key, QString()).toInt(&ok);
    return ok ? v : def;
}

void ProfileFile::setString(const QString &section, const QString &key, const QString &rawValue)
{
    // A value is one line: a line break in it would write keys and sections of its own.
    QString value = rawValue;
    for (QChar &c : value)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    // A value that reading would change (blanks at its ends, or a pair of quotes
    // around it) goes in quotes, which reading removes: it reads back as written.
    const bool quotedAlready = value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front();
    if (quotedAlready || value != value.trimmed())
        value = QLatin1Char('"') + value + QLatin1Char('"');
    int s = findSection(section);
    const int existing = s < 0 ? -1 : findKey(s, key);
    QString spelled = key, old;
    if (existing >= 0)
        splitKeyLine(lines_.at(existing), &spelled, &old); // keep the file's spelling of the key
    const QString line = spelled + QLatin1Char('=') + value;
    if (s < 0) {
        lines_.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines_.append(line);
        return;
    }
    if (existing >= 0) {
        lines_[existing] = line;
        return;
    }
    // After the last non-blank line of the section.
    int at = s + 1;
    for (int i = s + 1; i < lines_.size() && !isSectionLine(lines_.at(i)); ++i)
        if (!lines_.at(i).trimmed().isEmpty())
            at = i + 1;
    lines_.insert(at, line);
}

void ProfileFile::removeKey(const QString &section, const QString &key)
{
    const int s = findSection(section);
    const int k = s < 0 ? -1 : findKey(s, key);
    if (k >= 0)
        lines_.removeAt(k);
}

void ProfileFile::setInt(const QString &section, const QString &key, int value)
{
    setString(section, key, QString::number(value));
}

QStringList ProfileFile::sections() const
{
    QStringList out;
    QString name;
    for (const QString &l : lines_)
        if (isSectionLine(l, &name))
            out.append(name);
    return out;
}

QStringList ProfileFile::keys(const QString &section) const
{
    QStringList out;
    const int s = findSection(section);
    QString k, v;
    for (int i = s + 1; s >= 0 && i < lines_.size() && !isSectionLine(lines_.at(i)); ++i)
        if (splitKeyLine(lines_.at(i), &k, &v))
            out.append(k);
    return out;
}

namespace {
// The read-only mark of a file or folder is honoured even where the process could
// override it (as root), so that a file the user protected stays as it is.
bool markedReadOnly(const QFileInfo &info)
{
    // WriteUser is what access() says for this process: true for root, so only the mode bits count.
    const auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.exists() && !(info.permissions() & writeBits);
}
} // namespace

bool ProfileFile::save(QString *error)
{
    const QFileInfo info(path_);
    auto fail = [&]() {
        if (error)
            *error = QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(info.absoluteFilePath()));
        return false;
    };
    if (unreadable_ || markedReadOnly(info) || markedReadOnly(QFileInfo(info.absolutePath())))
        return fail();
    QString text = lines_.join(crlf_ ? QLatin1String("\r\n") : QLatin1String("\n"));
    text += crlf_ ? QLatin1String("\r\n") : QLatin1String("\n");
    QByteArray bytes = utf8_ ? text.toUtf8() : TextCodec::encode(text);
    // Text the code page cannot carry (a character it lacks, or the mark of bytes it
    // could not read) would come back changed: such a file is written in UTF-8.
    if (!utf8_ && TextCodec::decode(bytes) != text)
        bytes = text.toUtf8();
    // Reading drops a byte-order mark at the start: text that begins with one
    // keeps it behind a mark of its own.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.prepend("\xEF\xBB\xBF");
    QSaveFile out(path_);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return fail();
    existed_ = true;
    return true;
}

bool ProfileFile::writeString(const QString &section, const QString &key, const QString &value,
                              QString *error)
{
    const QStringList before = lines_;
    setString(section, key, value);
    if (save(error))
        return true;
    lines_ = before;
    return false;
}
