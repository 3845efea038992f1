#include "pages/key_filters.h"

namespace {
constexpr char16_t Backspace = 8;

bool asciiDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }
}

bool KeyAllowed(KeyFilter filter, QChar c)
{
    switch (filter) {
    case KeyFilter::None:
        return true;
    case KeyFilter::Digits:
        return c.unicode() == Backspace || asciiDigit(c);
    case KeyFilter::DigitsPlus:
        return c.unicode() == Backspace || asciiDigit(c) || c == u'+';
    }
    return false;
}
