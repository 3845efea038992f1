#pragma once
// The controls of the main window's parameter pages: one row per control, visible
// or hidden, in the order each page shows them. The window is built from these rows,
// and the Form set-up, the clearing, the key filters and the English texts walk them.
//
// Labels are rows of their own; an input row names the label that stands beside it
// (ControlRow::label). Where the window's label has no name of its own (the timed
// light page, a few hidden fields) the input row carries the label's text itself in
// its caption, and the window shows it as an unnamed label.
#include "pages/key_filters.h"
#include <QList>
#include <QString>
#include <QStringList>

enum class ControlKind {
    Label,
    Edit,        // one-line text box
    Memo,        // multi-line text box
    Combo,       // drop-down list: the value is the item index, -1 = none
    EditCombo,   // drop-down list whose text can also be typed
    Check,
    Radio,
    Button,
    Group,       // group box; rows inside it name it in ControlRow::group
    Time,        // time-of-day picker, text "HH:mm:ss"
    Spin,        // number box with arrows, text is the number
    SpinButton,  // bare up/down arrow pair
    Progress,
};

struct ControlRow {
    QString name;
    ControlKind kind = ControlKind::Label;
    // Text of a label, button, group box or check box; for an input: the text of
    // its unnamed label, else empty (the named label holds the text).
    QString captionCn;
    QString captionEn;       // "" = the Chinese text in both languages
    QStringList itemsCn;
    QStringList itemsEn;     // empty = the Chinese items in both languages
    QString design;          // design text of an edit, memo, time or spin box
    int designIndex = -1;    // design selection of a list
    bool designChecked = false;
    int limit = 0;           // typing limit in characters; 0 = none
    int limitEn = 0;         // the typing limit in English where it differs; 0 = as limit
    KeyFilter filter = KeyFilter::None;
    bool enabled = true;
    bool visible = true;
    bool readOnly = false;
    QString group;           // the group box it sits in; "" = straight on the page
    QString label;           // the named label beside an input
    int column = 0;          // 0 left, 1 right column (the local page has two)

    QString caption(bool english) const;
    QStringList items(bool english) const;
    int maxLength(bool english) const;
    // Edit, memo, list, time or spin box: a control that holds a value.
    bool holdsValue() const;
};

// One tab sheet of the parameter area.
struct PageTable {
    QString tab;             // "TabSheet1"
    QString captionCn;
    QString captionEn;       // "" = the Chinese caption in both languages
    bool visible = true;     // shown when the window is created (DTU mode)
    QList<ControlRow> rows;

    QString caption(bool english) const { return english && !captionEn.isEmpty() ? captionEn : captionCn; }
};

// The pages in the window's order: local, APN/server, serial, SMS-related,
// SMS extended, SMS-Modem parameters, SMS sending, position/time, timed light,
// MQTT, HTTP.
const QList<PageTable> &ParameterPages();

const PageTable *FindPage(const QString &tab);
const ControlRow *FindControl(const QString &name);
// The page a control sits on; nullptr for an unknown name.
const PageTable *PageOfControl(const QString &name);

// The text that names an input on the screen: its label's caption, or its own
// caption where the label has no name. A label, button, group or check box: its caption.
QString FieldCaption(const ControlRow &row, bool english);

// The window takes its English texts when the language is exactly "EN"; any other
// value keeps the Chinese design texts.
bool UseEnglishTexts(const QString &uiLanguage);
