#pragma once

// Reads a window the way a screen reader does: through the accessibility
// tree, collecting the controls a user fills in or chooses from.

#include <QAccessible>
#include <QLabel>
#include <QList>
#include <QWidget>

#include <functional>

namespace corvane::test {

struct AccessibleControl {
    QAccessible::Role role;
    // What a screen reader announces for the control: the label it is
    // labelled by (without "&" and a trailing colon or arrow), otherwise
    // its name. On Linux a combo box's name is its current text, so an
    // unlabelled one is announced by its description (tool tip).
    QString name;
    QWidget *widget; // null for controls that are not widgets
};

// The words of a label as read with its field.
inline QString LabelWords(QString text)
{
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    for (const char *tail : { "->", ":" }) {
        if (text.endsWith(QLatin1String(tail)))
            text.chop(int(qstrlen(tail)));
    }
    return text.trimmed();
}

inline QString AnnouncedName(QAccessibleInterface *node)
{
    const auto labels = node->relations(QAccessible::Label);
    for (const auto &relation : labels) {
        if (relation.first)
            return LabelWords(relation.first->text(QAccessible::Name));
    }
    if (node->role() == QAccessible::ComboBox)
        return node->text(QAccessible::Description);
    return node->text(QAccessible::Name);
}

inline bool IsInputRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
        return true;
    default:
        return false;
    }
}

// Every field, list, table, combo box and picker under root, in tree order.
// The parts of a combo box or picker (its list, its line edit) are not
// listed on their own: the reader announces them with the control.
inline QList<AccessibleControl> AccessibleControls(QWidget *root)
{
    QList<AccessibleControl> found;
    std::function<void(QAccessibleInterface *, int)> walk = [&](QAccessibleInterface *node, int depth) {
        if (!node || depth > 40)
            return;
        const QAccessible::Role role = node->role();
        if (IsInputRole(role)) {
            found.append({ role, AnnouncedName(node), qobject_cast<QWidget *>(node->object()) });
            return;
        }
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), depth + 1);
    };
    walk(QAccessible::queryAccessibleInterface(root), 0);
    return found;
}

// The label whose buddy is the widget, or null.
inline QLabel *BuddyLabelOf(QWidget *root, QWidget *widget)
{
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (label->buddy() == widget)
            return label;
    }
    return nullptr;
}

} // namespace corvane::test
