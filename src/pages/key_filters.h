#pragma once
// Key filters of the parameter pages: they run on every typed character before the
// field sees it. They restrict typing only; pasted text and values set by reads or
// parameter files are not filtered.
#include <QChar>

enum class KeyFilter {
    None,        // every character
    Digits,      // "0" to "9" and backspace
    DigitsPlus,  // "0" to "9", "+" and backspace
};

// Backspace (character 8) always passes. Every other control character (among them
// the copy and paste shortcuts Ctrl+C = 3 and Ctrl+V = 22) is refused by the digit
// filters like any other character. Only the ASCII digits count as digits.
bool KeyAllowed(KeyFilter filter, QChar c);
