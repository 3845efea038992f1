/*
 * Supplies the shared selected-item lookup of Form and the choice rules of the in-memory store,
 * which keep each selection inside its item list or at -1.
 */
#include "platform/form.h"

QString Form::itemText(const QString &name) const
{
    const int i = index(name);
    const QStringList list = items(name);
    return i >= 0 && i < list.size() ? list.at(i) : QString();
}

const ControlState &MemoryForm::state(const QString &name) const
{
    static const ControlState none;
    auto it = controls_.constFind(name);
    return it == controls_.constEnd() ? none : *it;
}

// A choice behaves like a drop-down list: an index outside its items selects nothing.
void MemoryForm::setIndex(const QString &name, int index)
{
    ControlState &c = controls_[name];
    c.index = (index >= 0 && index < c.items.size()) ? index : -1;
}

void MemoryForm::setItems(const QString &name, const QStringList &items)
{
    ControlState &c = controls_[name];
    c.items = items;
    // Shrinking the list drops a selection past its end: index 3 with two new items becomes -1.
    if (c.index >= items.size())
        c.index = -1;
}
