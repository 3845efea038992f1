#pragma once
// The phone number list SimCode.txt: plain text, one number per line. The editor
// shows and saves every line as it stands; the target number list takes the
// non-blank lines only.
#include "platform/whole_file.h"
#include <QString>
#include <QStringList>

namespace NumberListFile {

inline constexpr const char *FileName = "SimCode.txt";
// Far above any real list: a file beyond it is refused, not read.
inline constexpr qint64 MaxFileBytes = 1 << 20;

// SimCode.txt in dir ("" = the current directory).
QString PathIn(const QString &dir);

// Every line of the file, line breaks (LF or CR LF) removed; UTF-8, or the code
// page for a file the Windows tool wrote. exists is false (and the list empty)
// when the file is missing or cannot be read. Only a regular file of at most
// MaxFileBytes is read; status (when given) tells why another was refused.
QStringList ReadLines(const QString &path, bool *exists = nullptr, WholeFile::Contents *status = nullptr);

// Why the file was refused ("" when it was read or is missing), in the language.
QString Refusal(const WholeFile::Contents &status, bool chinese);

// The numbers of a list of lines: the non-blank lines, blanks around them dropped.
QStringList Numbers(const QStringList &lines);

// Replaces the file with the lines (CR LF after each, UTF-8) through a temporary
// file and a rename, so a failed write keeps the old file. On failure returns
// false with the reason in error.
bool Write(const QString &path, const QStringList &lines, QString *error = nullptr);

}
