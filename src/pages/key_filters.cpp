/*
 * Decides for each character whether a key filter lets it through, and cuts an insertion down to
 * what a length-limited field still has room for.
 */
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

QString AcceptedInsertion(KeyFilter filter, int limit, int keptLength, const QString &inserted)
{
    for (const QChar c : inserted)
        if (!KeyAllowed(filter, c))
            return QString();
    if (limit <= 0)
        return inserted;
    // Example: with limit 11, 9 characters kept and "12345" inserted, the field takes "12". With
    // 12 characters kept, the room is clamped to 0 and nothing is taken.
    return inserted.left(qMax(0, limit - keptLength));
}
