#include "platform/profile_file.h"
#include "platform/fd_io.h"
#include "platform/text_codec.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QByteArray ByteOrderMark("\xEF\xBB\xBF");

bool isAscii(const QByteArray &bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool isBlank(const QByteArray &bytes)
{
    for (const char c : bytes)
        if (c != ' ' && c != '\t' && c != '\r')
            return false;
    return true;
}

// The read-only mark of a file or folder is honoured even where the process could
// override it (as root), so that a file the user protected stays as it is.
bool markedReadOnly(const QFileInfo &info)
{
    // WriteUser is what access() says for this process: true for root, so only the mode bits count.
    const auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.exists() && !(info.permissions() & writeBits);
}

// Writes bytes to target through a temporary file: an unnamed one (O_TMPFILE) where
// the file system has them, linked to its temporary name only once complete;
// otherwise the temporary name from the start. Then the rename puts it in place.
bool replaceFile(const QString &target, const QByteArray &bytes)
{
    const QByteArray targetName = QFile::encodeName(target);
    const QByteArray tempName = QFile::encodeName(ProfileFile::temporaryPath(target));
    const QByteArray dirName = QFile::encodeName(QFileInfo(target).absolutePath());
    ::unlink(tempName.constData()); // left by a save that was killed at the rename

    struct stat old = {};
    const bool keepMode = ::stat(targetName.constData(), &old) == 0;
    bool named = false;
    int fd = ::open(dirName.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        named = true;
    }
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (ok && keepMode)
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    if (ok && !named) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        ok = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, tempName.constData(), AT_SYMLINK_FOLLOW) == 0;
        named = ok;
    }
    ok = ok && ::rename(tempName.constData(), targetName.constData()) == 0;
    if (!ok && named)
        ::unlink(tempName.constData());
    ::close(fd);
    return ok;
}
} // namespace

QString ProfileFile::temporaryPath(const QString &path)
{
    const QFileInfo info(path);
    return info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() + QLatin1String(".saving"));
}

ProfileFile::ProfileFile(const QString &path) : path_(path)
{
    sections_.push_back(Section{}); // the lines before the first section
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
    parse(f.readAll());
}

void ProfileFile::parse(const QByteArray &all)
{
    QByteArrayView bytes(all);
    if (bytes.startsWith(ByteOrderMark)) {
        byteOrderMark_ = true;
        bytes = bytes.sliced(ByteOrderMark.size());
    }
    bool wasUtf8 = true;
    asciiOnly_ = isAscii(bytes.toByteArray());
    if (!asciiOnly_)
        TextCodec::decodeFileText(all, &wasUtf8);
    utf8_ = wasUtf8;
    if (bytes.contains("\r\n"))
        lineEnd_ = "\r\n";
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', start);
        const qsizetype stop = newline < 0 ? bytes.size() : newline;
        const bool cr = stop > start && bytes.at(stop - 1) == '\r' && newline >= 0;
        addLine(bytes.sliced(start, stop - start - (cr ? 1 : 0)).toByteArray(),
                newline < 0 ? QByteArray() : cr ? QByteArray("\r\n") : QByteArray("\n"));
        start = stop + 1;
    }
}

void ProfileFile::addLine(QByteArray bytes, QByteArray end)
{
    // Only the bracket, the equals sign and what stands before it need reading: in
    // GBK a trail byte can be "[" or "]", never "=", so only those lines are decoded whole.
    const qsizetype firstChar = [&] {
        qsizetype i = 0;
        while (i < bytes.size() && (bytes.at(i) == ' ' || bytes.at(i) == '\t'))
            ++i;
        return i;
    }();
    QString name;
    if (firstChar < bytes.size() && bytes.at(firstChar) == '[' && isSectionLine(decodeLine(bytes), &name)) {
        Section s;
        s.name = name;
        s.header = true;
        s.lastFilled = 0;
        s.lines.push_back({std::move(bytes), std::move(end)});
        const QString folded = name.toLower();
        if (!sectionIndex_.contains(folded))
            sectionIndex_.insert(folded, int(sections_.size()));
        sections_.push_back(std::move(s));
        return;
    }
    Section &s = sections_.back();
    const qsizetype eq = bytes.indexOf('=');
    QString key, value;
    if (eq > 0 && splitKeyLine(decodeLine(bytes.left(eq + 1)), &key, &value)) {
        const QString folded = key.toLower();
        if (!s.keys.contains(folded))
            s.keys.insert(folded, int(s.lines.size()));
    }
    if (!isBlank(bytes))
        s.lastFilled = int(s.lines.size());
    s.lines.push_back({std::move(bytes), std::move(end)});
}

QString ProfileFile::decodeLine(const QByteArray &bytes) const
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    // A byte-order mark inside a line is a character of that line, not a mark to drop.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? TextCodec::decode(bytes) : text;
}

QByteArray ProfileFile::encodeLine(const QString &text) const
{
    // A line the code page cannot carry (a character it lacks, or the mark of bytes
    // it could not read) would come back changed: it is written in UTF-8, which
    // reading tries first for every line.
    if (!utf8_) {
        const QByteArray bytes = TextCodec::encode(text);
        if (TextCodec::decode(bytes) == text)
            return bytes;
    }
    return text.toUtf8();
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

const ProfileFile::Section *ProfileFile::findSection(const QString &name) const
{
    const auto it = sectionIndex_.constFind(name.toLower());
    return it == sectionIndex_.constEnd() ? nullptr : &sections_[size_t(it.value())];
}

const ProfileFile::Line *ProfileFile::findLine(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    if (!s)
        return nullptr;
    const auto it = s->keys.constFind(key.toLower());
    return it == s->keys.constEnd() ? nullptr : &s->lines[size_t(it.value())];
}

bool ProfileFile::contains(const QString &section, const QString &key) const
{
    return findLine(section, key) != nullptr;
}

QString ProfileFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const Line *line = findLine(section, key);
    if (!line)
        return def;
    QString name, value;
    splitKeyLine(decodeLine(line->bytes), &name, &value);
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
    const bool quotedAlready = value.size() >= 2
        && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front();
    if (quotedAlready || value != value.trimmed())
        value = QLatin1Char('"') + value + QLatin1Char('"');
    const QString folded = key.toLower();
    auto it = sectionIndex_.constFind(section.toLower());
    if (it == sectionIndex_.constEnd()) {
        for (auto last = sections_.rbegin(); last != sections_.rend(); ++last)
            if (!last->lines.empty()) {
                if (last->lines.back().end.isEmpty())
                    last->lines.back().end = lineEnd_; // the file ended without a line end
                break;
            }
        addLine(encodeLine(QLatin1Char('[') + section + QLatin1Char(']')), lineEnd_);
        it = sectionIndex_.constFind(section.toLower());
    }
    Section &s = sections_[size_t(it.value())];
    if (const auto k = s.keys.constFind(folded); k != s.keys.constEnd()) {
        Line &line = s.lines[size_t(k.value())];
        QString spelled, old;
        splitKeyLine(decodeLine(line.bytes), &spelled, &old); // keep the file's spelling of the key
        line.bytes = encodeLine(spelled + QLatin1Char('=') + value);
        return;
    }
    // After the last non-blank line of the section; only blank lines follow it, so no
    // key moves.
    const int at = s.lastFilled + 1;
    Line fresh{encodeLine(key + QLatin1Char('=') + value), lineEnd_};
    if (at > 0 && s.lines[size_t(at - 1)].end.isEmpty()) {
        s.lines[size_t(at - 1)].end = lineEnd_;
        fresh.end = QByteArray(); // the file went on without a final line end
    }
    s.lines.insert(s.lines.begin() + at, std::move(fresh));
    s.keys.insert(folded, at);
    s.lastFilled = at;
}

void ProfileFile::reindex(Section &s) const
{
    s.keys.clear();
    s.lastFilled = s.header ? 0 : -1;
    QString key, value;
    for (int i = s.header ? 1 : 0; i < int(s.lines.size()); ++i) {
        const QByteArray &bytes = s.lines[size_t(i)].bytes;
        const qsizetype eq = bytes.indexOf('=');
        if (eq > 0 && splitKeyLine(decodeLine(bytes.left(eq + 1)), &key, &value) && !s.keys.contains(key.toLower()))
            s.keys.insert(key.toLower(), i);
        if (!isBlank(bytes))
            s.lastFilled = i;
    }
}

void ProfileFile::removeKey(const QString &section, const QString &key)
{
    const auto it = sectionIndex_.constFind(section.toLower());
    if (it == sectionIndex_.constEnd())
        return;
    Section &s = sections_[size_t(it.value())];
    const auto k = s.keys.constFind(key.toLower());
    if (k == s.keys.constEnd())
        return;
    const int at = k.value();
    const QByteArray end = s.lines[size_t(at)].end;
    s.lines.erase(s.lines.begin() + at);
    if (end.isEmpty() && at > 0 && size_t(at) == s.lines.size())
        s.lines.back().end = QByteArray(); // the file still ends without a line end
    reindex(s); // a later duplicate of the key now counts
}

void ProfileFile::setInt(const QString &section, const QString &key, int value)
{
    setString(section, key, QString::number(value));
}

QStringList ProfileFile::sections() const
{
    QStringList out;
    for (const Section &s : sections_)
        if (s.header)
            out.append(s.name);
    return out;
}

QStringList ProfileFile::keys(const QString &section) const
{
    QStringList out;
    const Section *s = findSection(section);
    QString k, v;
    for (size_t i = 1; s && i < s->lines.size(); ++i) {
        const QByteArray &bytes = s->lines[i].bytes;
        const qsizetype eq = bytes.indexOf('=');
        if (eq > 0 && splitKeyLine(decodeLine(bytes.left(eq + 1)), &k, &v))
            out.append(k);
    }
    return out;
}

QByteArray ProfileFile::serialise() const
{
    qsizetype size = byteOrderMark_ ? ByteOrderMark.size() : 0;
    for (const Section &s : sections_)
        for (const Line &l : s.lines)
            size += l.bytes.size() + l.end.size();
    QByteArray out;
    out.reserve(size);
    if (byteOrderMark_)
        out += ByteOrderMark;
    for (const Section &s : sections_)
        for (const Line &l : s.lines) {
            out += l.bytes;
            out += l.end;
        }
    return out;
}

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
    // A link is followed: the file it names is replaced, the link stays.
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : path_;
    if (!replaceFile(target, serialise()))
        return fail();
    existed_ = true;
    return true;
}

bool ProfileFile::writeString(const QString &section, const QString &key, const QString &value,
                              QString *error)
{
    const std::vector<Section> sections = sections_;
    const QHash<QString, int> index = sectionIndex_;
    setString(section, key, value);
    if (save(error))
        return true;
    sections_ = sections;
    sectionIndex_ = index;
    return false;
}
