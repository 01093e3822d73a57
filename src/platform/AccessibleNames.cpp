#include "platform/AccessibleNames.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

namespace corvane {

QString NameFromLabel(const QString &labelText)
{
    QString name = labelText;
    name.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    name = name.trimmed();
    for (const QString &tail : { QStringLiteral("->"), QStringLiteral(":") }) {
        if (name.endsWith(tail))
            name.chop(tail.size());
    }
    return name.trimmed();
}

QStringList NameControlsByLabels(QWidget *root, std::initializer_list<LabelledControl> pairs)
{
    return NameControlsByLabels(root, pairs.begin(), pairs.end());
}

QStringList NameControlsByLabels(QWidget *root, const LabelledControl *begin, const LabelledControl *end)
{
    QStringList missing;
    if (!root)
        return missing;
    const QList<QLabel *> labels = root->findChildren<QLabel *>();
    for (const LabelledControl *it = begin; it != end; ++it) {
        const LabelledControl &pair = *it;
        const QString text = QString::fromLatin1(pair.label);
        QWidget *control = root->findChild<QWidget *>(QString::fromLatin1(pair.control));
        QLabel *label = nullptr;
        for (QLabel *candidate : labels) {
            if (candidate->text() == text) {
                label = candidate;
                break;
            }
        }
        if (!control || !label) {
            missing << QString::fromLatin1(pair.control);
            continue;
        }
        label->setBuddy(control);
        control->setAccessibleName(NameFromLabel(text));
    }
    return missing;
}

bool NameControl(QWidget *root, const char *control, const QString &name)
{
    QWidget *widget = root ? root->findChild<QWidget *>(QString::fromLatin1(control)) : nullptr;
    if (widget)
        widget->setAccessibleName(name);
    return widget != nullptr;
}

} // namespace corvane

namespace corvane {

namespace {
QAccessibleInterface *TopLevelWidgetWindow(const QString &className, QObject *object)
{
    // The name first: the object may be asked for while it is still being
    // made or destroyed (QtWebEngine asks so on focus), when calling into it
    // is not safe; only our own classes go further.
    if (!className.startsWith(QLatin1String("corvane::")) || !object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (!widget->isWindow())
        return nullptr;
    // Only our own classes made straight from QWidget, asked for by their
    // most derived name: dialogs, main windows and Qt's own widgets (menus,
    // pop-ups) keep their roles.
    const QMetaObject *meta = object->metaObject();
    if (className != QLatin1String(meta->className()) || meta->superClass() != &QWidget::staticMetaObject)
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}
} // namespace

void UseWindowRoleForTopLevelWidgets()
{
    static const bool installed = [] {
        QAccessible::installFactory(&TopLevelWidgetWindow);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace corvane
