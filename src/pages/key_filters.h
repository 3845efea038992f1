#pragma once
// Key filters and typing limits of the parameter pages. The window applies them to
// every way text enters a field (typing, paste, drop, input method) and dtuctl to the
// values it is given, both from the same table rows. Values set by reads or
// parameter files are shown whole.
#include <QChar>
#include <QString>

enum class KeyFilter {
    None,        // every character
    Digits,      // "0" to "9" and backspace
    DigitsPlus,  // "0" to "9", "+" and backspace
};

// Backspace (character 8) always passes. Every other control character (among them
// the copy and paste shortcuts Ctrl+C = 3 and Ctrl+V = 22) is refused by the digit
// filters like any other character. Only the ASCII digits count as digits.
bool KeyAllowed(KeyFilter filter, QChar c);

// What of an insertion a field takes: nothing when one of its characters breaks the
// filter (refused whole), else as much as fits under the limit (0 = no limit) beside
// the keptLength characters that stay in the field.
QString AcceptedInsertion(KeyFilter filter, int limit, int keptLength, const QString &inserted);
