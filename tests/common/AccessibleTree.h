#pragma once

// Reads a window the way a screen reader does: through the accessibility
// tree, collecting the controls a user fills in or chooses from.

#include <QAccessible>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QWidget>
#include <QtTest>

#include <cstddef>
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

// A control a screen must name: its object name, the name a screen reader
// announces, and whether a label beside it leads to it.
struct ExpectedName {
    const char *object;
    const char *name;
    bool labelled;
};

// Verifies (as a test step) that every control under root has a name, that
// one with a label beside it is named by the label's words and the label
// leads to it, and that each expected control is there and named so. The
// calling test ends with it, or checks QTest::currentTestFailed().
template <std::size_t N> void VerifyControlNames(QWidget *root, const ExpectedName (&expected)[N])
{
    QMap<QString, QString> names;
    for (const AccessibleControl &c : AccessibleControls(root)) {
        QVERIFY(c.widget);
        const QString what = c.widget->objectName() + QStringLiteral(" of ")
            + QString::fromLatin1(c.widget->metaObject()->className());
        QVERIFY2(!c.name.trimmed().isEmpty(), qPrintable(what));
        if (QLabel *label = BuddyLabelOf(root, c.widget))
            QVERIFY2(label->text().remove(u'&').startsWith(c.name), qPrintable(what));
        names.insert(c.widget->objectName(), c.name);
    }
    for (const ExpectedName &e : expected) {
        const QString object = QString::fromLatin1(e.object);
        QVERIFY2(names.contains(object), e.object);
        QCOMPARE(names.value(object), QString::fromLatin1(e.name));
        auto *widget = root->findChild<QWidget *>(object);
        QCOMPARE(BuddyLabelOf(root, widget) != nullptr, e.labelled);
    }
}

} // namespace corvane::test
