#pragma once
// Parameter files: the values of the local, APN/server, serial, MQTT and HTTP pages
// kept in an INI file, and the same keys of the first three pages kept beside the
// tool's own settings in Config.ini. One row per key, in the file's order; the save
// and load code walks the rows.
#include "platform/form.h"
#include <QList>
#include <QString>
#include <QStringList>

class ProfileFile;

// The four commands of the Parameters menu.
enum class FileCommand {
    SaveAs,  // N22: save to a chosen file
    Load,    // N23: load from a chosen file
    Save,    // N19: save into Config.ini
    Recall,  // N20: load from Config.ini
    SmsModemSaveAs, // dtuctl --sms-modem save: the SMS-Modem pages to a chosen file
    SmsModemLoad,   // dtuctl --sms-modem load
};

enum class FileValue {
    Text,    // the control's text, unchanged
    Index,   // item index as a decimal integer, -1 = no selection
    Flag,    // tick as "1" or "0"; any nonzero integer ticks
    Number,  // the field's text as an integer, written only when the field is not empty;
             // on load -1 (also a missing key) empties the field
};

// Which commands write and read a key.
enum FileUse : unsigned {
    ByNone = 0,
    BySaveAs = 1u << 0,
    ByLoad = 1u << 1,
    BySave = 1u << 2,
    ByRecall = 1u << 3,
    ByFileCommands = BySaveAs | ByLoad,
    ByAll = BySaveAs | ByLoad | BySave | ByRecall,
    BySmsModemFile = 1u << 4, // the SMS-Modem file commands, both ways
};

struct FileKey {
    const char *section;
    const char *key;
    const char *control;
    FileValue kind;
    const char *defaultText;  // Text: the default of a missing key
    int defaultValue;         // Index, Flag, Number: the default of a missing or unreadable value
    unsigned use;             // FileUse bits
};

namespace ParameterFile {
// The documentation address stands in for the relay-side server a device is
// normally pointed at, so that a default never sends a device's data to a real host.
inline constexpr const char *DefaultServerAddress = "203.0.113.1";
inline constexpr const char *DefaultWebAddress = "http://www.example.com";

// The sections of the file commands, in the order they are written and read.
const QStringList &Sections();
// The sections of an SMS modem's file: one for each of its three Set buttons.
const QStringList &SmsModemSections();
}

// Why a file is not one to load: it cannot be read (missing, not a regular file,
// larger than any parameter file), it holds binary data (a NUL or another control
// character than tab, line breaks and form feed), or it lacks a section the load
// needs. A load refuses it before anything changes.
struct FileRefusal {
    enum Reason { None, Unreadable, Binary, MissingSection } reason = None;
    QString section; // MissingSection: the first one missing
    bool ok() const { return reason == None; }
};
FileRefusal CheckParameterFile(const QString &path, const QStringList &requiredSections);

// Every key in the order of the file's sections: local, APN/server, serial, MQTT, HTTP.
const QList<FileKey> &ParameterFileKeys();
// The keys of an SMS modem's file, in the order of its pages.
const QList<FileKey> &SmsModemFileKeys();

// The keys a command writes or reads, in the order it walks them (Recall reads the
// local keys in an order of its own).
QList<FileKey> KeysOf(FileCommand command);

// The control names a command reads, in its order.
QStringList ControlsOf(FileCommand command);

// Puts the keys a save command (SaveAs, Save or SmsModemSaveAs) writes into file, in
// memory; save() puts them on disk. A Number field left empty deletes its key. A Number field whose text is not a decimal integer stops before
// anything is changed: false, with error "'<text>' is not a valid integer value".
bool WriteParameterKeys(const Form &form, ProfileFile &file, FileCommand command, QString *error);

// Sets the controls from the keys a load command (Load or Recall) reads, in order.
// Missing or unreadable values take the defaults; an index outside a list's items
// leaves it without a selection. Returns the check boxes whose tick changed, so
// the caller can run their click rules.
QStringList ReadParameterKeys(Form &form, const ProfileFile &file, FileCommand command);

// The name a save-as writes to: an extension other than exactly ".ini" is replaced
// by ".ini" ("site1" and "site1.txt" both become "site1.ini").
QString WithIniExtension(const QString &fileName);
