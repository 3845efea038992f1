#pragma once
// INI files with the semantics of the Windows profile functions: sections and keys
// are found case-insensitively, the first of duplicates wins, blanks around keys
// and values are dropped, a value in matching quotes loses them. A write updates
// one key and keeps every other line as it stood; the first write creates the
// file. Files are saved through a temporary file and a rename, so a failed save
// leaves the old file whole.
#include <QString>
#include <QStringList>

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

private:
    int findSection(const QString &section) const;     // line index or -1
    int findKey(int sectionLine, const QString &key) const; // line index or -1
    static bool isSectionLine(const QString &line, QString *name = nullptr);
    static bool splitKeyLine(const QString &line, QString *key, QString *value);

    QString path_;
    QStringList lines_;
    bool existed_ = false;
    bool unreadable_ = false;
    bool utf8_ = true;
    bool asciiOnly_ = true;
    bool crlf_ = false;
};
