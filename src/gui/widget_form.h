#pragma once
// The Form bound to real widgets: each control name maps to a widget (or a menu
// action, or a tab sheet of PageControl1). Names without a widget yet are kept in
// memory, so the logic can address every control whatever the window shows.
#include "platform/form.h"
#include <QHash>
#include <QPointer>

class QAction;
class QTabWidget;
class QWidget;

class WidgetForm : public Form {
public:
    void bind(const QString &name, QWidget *widget);
    void bindAction(const QString &name, QAction *action);
    // Tab sheets are addressed by their name; "PageControl1" text = the active sheet.
    void bindTabs(QTabWidget *tabs, const QString &controlName);
    // A widget placed in a tool bar shows and hides through the bar's action for it.
    void bindToolbarAction(const QString &name, QAction *action) { toolbarActions_.insert(name, action); }
    // A widget that shows and hides with a named control (its unnamed label).
    void bindCompanion(const QString &name, QWidget *companion) { companions_.insert(name, companion); }
    QWidget *widget(const QString &name) const { return widgets_.value(name); }

    bool has(const QString &name) const override;
    QString text(const QString &name) const override;
    void setText(const QString &name, const QString &text) override;
    int index(const QString &name) const override;
    void setIndex(const QString &name, int index) override;
    QStringList items(const QString &name) const override;
    void setItems(const QString &name, const QStringList &items) override;
    bool checked(const QString &name) const override;
    void setChecked(const QString &name, bool checked) override;
    bool enabled(const QString &name) const override;
    void setEnabled(const QString &name, bool enabled) override;
    bool visible(const QString &name) const override;
    void setVisible(const QString &name, bool visible) override;
    QString hint(const QString &name) const override;
    void setHint(const QString &name, const QString &hint) override;
    int maxLength(const QString &name) const override;
    void setMaxLength(const QString &name, int length) override;
    void setFocus(const QString &name) override;
    QString focused() const override;

private:
    int tabIndex(const QString &name) const;

    QHash<QString, QPointer<QWidget>> widgets_;
    QHash<QString, QPointer<QAction>> actions_;
    QHash<QString, QPointer<QWidget>> companions_;
    QHash<QString, QPointer<QAction>> toolbarActions_;
    QPointer<QTabWidget> tabs_;
    QString tabsName_;
    // Tab sheets keep their name and caption here; visibility is the tab bar's.
    QHash<QString, QWidget *> sheets_;
    MemoryForm rest_;
};
