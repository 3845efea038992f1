#pragma once
// INI files with the semantics of the Windows profile functions: sections and keys
// are found case-insensitively, the first of duplicates wins, blanks around keys
// and values are dropped, a value in matching quotes loses them. A write updates
// one key and keeps every other line byte for byte (whatever its encoding, its
// line ending, a byte-order mark at the head); the first write creates the file.
// Loading and saving take time linear in the file's size.
//
// Files are saved through a temporary file and a rename, so a failed save leaves
// the old file whole. The temporary file has no name while it is written, and the
// one name it takes for the rename is cleared by the next save, so no
// temporary copy outlives a save, even one cut short by a kill.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class ProfileFile {
public:
    explicit ProfileFile(const QString &path);

    const QString &path() const { return path_; }
    bool existed() const { return existed_; }

    bool contains(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &def) const;
    // A value that is not a decimal integer gives def.
    int readInt(const QString &section, const QString &key, int def) const;

    // In-memory update; save() puts it on disk.
    void setString(const QString &section, const QString &key, const QString &value);
    void setInt(const QString &section, const QString &key, int value);
    // Deletes a key, as the Windows write function does when given no value.
    void removeKey(const QString &section, const QString &key);
    // A new file, or one of plain ASCII, is written in the configured code page, as
    // 8-bit INI files are; a file that held UTF-8 text stays UTF-8.
    void useCodePageUnlessUtf8() { if (!existed_ || asciiOnly_) utf8_ = false; }

    // Writes the file. On failure returns false, leaves the file as it was and
    // sets error to "Unable to write to <path>".
    bool save(QString *error = nullptr);

    // One key written at once, as the Windows write function does.
    bool writeString(const QString &section, const QString &key, const QString &value,
                     QString *error = nullptr);

    // The section names, in file order.
    QStringList sections() const;
    // The keys of a section, in file order.
    QStringList keys(const QString &section) const;

    // The name the temporary copy takes for the moment of the rename.
    static QString temporaryPath(const QString &path);

private:
    struct Line {
        QByteArray bytes; // as in the file, without its line ending
        QByteArray end;   // "\n", "\r\n", or "" for a last line without one
    };
    struct Section {
        QString name;
        bool header = false;        // false for the lines before the first section
        std::vector<Line> lines;    // the header line first, when there is one
        QHash<QString, int> keys;   // lower-case key -> its first line
        int lastFilled = -1;        // the last line that is not blank
    };

    void parse(const QByteArray &bytes);
    void addLine(QByteArray bytes, QByteArray end);
    void reindex(Section &s) const; // its keys and last non-blank line, from its lines
    QString decodeLine(const QByteArray &bytes) const;
    QByteArray encodeLine(const QString &text) const;
    const Section *findSection(const QString &name) const;
    const Line *findLine(const QString &section, const QString &key) const;
    QByteArray serialise() const;
    static bool isSectionLine(const QString &line, QString *name = nullptr);
    static bool splitKeyLine(const QString &line, QString *key, QString *value);

    QString path_;
    std::vector<Section> sections_;
    QHash<QString, int> sectionIndex_; // lower-case name -> first section of that name
    bool existed_ = false;
    bool unreadable_ = false;
    bool utf8_ = true;        // new and changed lines: UTF-8, else the code page
    bool asciiOnly_ = true;
    bool byteOrderMark_ = false;
    QByteArray lineEnd_ = "\n"; // for new lines: the file's own
};
