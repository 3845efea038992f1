#pragma once
// The named control store: the one place where the logic reads and writes what the
// window shows. Keys are the control names of the window ("Edit12", "ComboBox6",
// "SpeedButton9", "TabSheet10", "N17"). The encoder reads it, the decoders write it,
// validators read it and move the focus through it.
#include <QHash>
#include <QString>
#include <QStringList>

class Form {
public:
    virtual ~Form() = default;

    virtual bool has(const QString &name) const = 0;

    // Text of an edit box, memo, label caption or button caption.
    virtual QString text(const QString &name) const = 0;
    virtual void setText(const QString &name, const QString &text) = 0;

    // Selected item of a choice; -1 = none.
    virtual int index(const QString &name) const = 0;
    virtual void setIndex(const QString &name, int index) = 0;

    virtual QStringList items(const QString &name) const = 0;
    virtual void setItems(const QString &name, const QStringList &items) = 0;

    virtual bool checked(const QString &name) const = 0;
    virtual void setChecked(const QString &name, bool checked) = 0;

    virtual bool enabled(const QString &name) const = 0;
    virtual void setEnabled(const QString &name, bool enabled) = 0;

    virtual bool visible(const QString &name) const = 0;
    virtual void setVisible(const QString &name, bool visible) = 0;

    // Hover hint of a button.
    virtual QString hint(const QString &name) const = 0;
    virtual void setHint(const QString &name, const QString &hint) = 0;

    // Typing limit of an edit box; 0 = none. It restricts typing only.
    virtual int maxLength(const QString &name) const = 0;
    virtual void setMaxLength(const QString &name, int length) = 0;

    virtual void setFocus(const QString &name) = 0;
    virtual QString focused() const = 0;

    // Text of the selected item, or "" with no selection.
    QString itemText(const QString &name) const;
};

// The state of one control as the in-memory store keeps it.
struct ControlState {
    QString text;
    int index = -1;
    QStringList items;
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    QString hint;
    int maxLength = 0;
};

// The in-memory Form used by dtuctl and the tests. A control comes into being at
// its first write; reading an unknown control gives the defaults above.
class MemoryForm : public Form {
public:
    bool has(const QString &name) const override { return controls_.contains(name); }
    QString text(const QString &name) const override { return state(name).text; }
    void setText(const QString &name, const QString &text) override { controls_[name].text = text; }
    int index(const QString &name) const override { return state(name).index; }
    void setIndex(const QString &name, int index) override;
    QStringList items(const QString &name) const override { return state(name).items; }
    void setItems(const QString &name, const QStringList &items) override;
    bool checked(const QString &name) const override { return state(name).checked; }
    void setChecked(const QString &name, bool checked) override { controls_[name].checked = checked; }
    bool enabled(const QString &name) const override { return state(name).enabled; }
    void setEnabled(const QString &name, bool enabled) override { controls_[name].enabled = enabled; }
    bool visible(const QString &name) const override { return state(name).visible; }
    void setVisible(const QString &name, bool visible) override { controls_[name].visible = visible; }
    QString hint(const QString &name) const override { return state(name).hint; }
    void setHint(const QString &name, const QString &hint) override { controls_[name].hint = hint; }
    int maxLength(const QString &name) const override { return state(name).maxLength; }
    void setMaxLength(const QString &name, int length) override { controls_[name].maxLength = length; }
    void setFocus(const QString &name) override { focused_ = name; }
    QString focused() const override { return focused_; }

private:
    const ControlState &state(const QString &name) const;
    QHash<QString, ControlState> controls_;
    QString focused_;
};
