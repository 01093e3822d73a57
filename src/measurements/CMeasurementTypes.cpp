/*
 * Runs the catalogue page: a type filter, two linked age fields and a checkable list of tests,
 * ticked as the catalogue's FillTestList decides from the session's client age. An age is
 * committed only by Enter, Return or Escape, which the event filter catches on either field and
 * records as the source. ApplyClientAge then stores the age in the shared session, rewrites the
 * other field and rebuilds the list. Selecting a row or toggling its tick opens a web search for
 * the test's name through the supplied callback, once per row until the list is rebuilt.
 */
#include "measurements/CMeasurementTypes.h"

#include "measurements/TestCatalog.h"
#include "platform/Clock.h"
#include "web/WebSettings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvane {

QString MeasurementSearchAddress(const QString &term)
{
    return SearchServiceAddress() + QStringLiteral("?q=") + term;
}

CMeasurementTypes::CMeasurementTypes(
    MeasurementSession *session, std::function<void(const QString &)> openAddress, QWidget *parent)
    : QWidget(parent)
    , session_(session)
    , openAddress_(std::move(openAddress))
{
    setObjectName(QStringLiteral("measurementTypesPage"));
    auto *layout = new QGridLayout(this);

    auto *typeLabel = new QLabel(QStringLiteral("Select Measurement Type (default = All tyes)"), this);
    typeCombo_ = new QComboBox(this);
    typeCombo_->setObjectName(QStringLiteral("measurementTypeCombo"));
    typeCombo_->setMaxVisibleItems(20);
    typeLabel->setBuddy(typeCombo_);
    layout->addWidget(typeLabel, 0, 0, 1, 2);
    layout->addWidget(typeCombo_, 1, 0, 1, 2);

    // One validator serves both fields and admits only digits; because the pattern allows zero
    // digits, an empty text is also accepted.
    auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    auto *birthLabel = new QLabel(QStringLiteral("Client's Birth Year"), this);
    birthYearEdit_ = new QLineEdit(this);
    birthYearEdit_->setObjectName(QStringLiteral("birthYearEdit"));
    birthYearEdit_->setValidator(digits);
    birthLabel->setBuddy(birthYearEdit_);
    auto *ageLabel = new QLabel(QStringLiteral("Client's Age"), this);
    ageEdit_ = new QLineEdit(this);
    ageEdit_->setObjectName(QStringLiteral("ageEdit"));
    ageEdit_->setValidator(digits);
    ageLabel->setBuddy(ageEdit_);
    layout->addWidget(birthLabel, 0, 2);
    layout->addWidget(birthYearEdit_, 1, 2);
    layout->addWidget(ageLabel, 0, 3);
    layout->addWidget(ageEdit_, 1, 3);

    auto *listLabel = new QLabel(QStringLiteral("Measurement Assessment (checked if client's age qualifies)"), this);
    auto *typeColumnLabel = new QLabel(QStringLiteral("Type of test"), this);
    auto *rangeLabel = new QLabel(QStringLiteral("Age Range (years)"), this);
    layout->addWidget(listLabel, 2, 0, 1, 2);
    layout->addWidget(typeColumnLabel, 2, 2);
    layout->addWidget(rangeLabel, 2, 3);

    testList_ = new QTreeWidget(this);
    testList_->setObjectName(QStringLiteral("testList"));
    testList_->setRootIsDecorated(false);
    testList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    testList_->setHeaderLabels(
        { QStringLiteral("Test Name"), QStringLiteral("Test Type"), QStringLiteral("Age Range") });
    testList_->setUniformRowHeights(true);
    testList_->setTextElideMode(Qt::ElideRight);
    listLabel->setBuddy(testList_);
    layout->addWidget(testList_, 3, 0, 1, 4);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 1);

    typeCombo_->addItems(TestTypeNames());
    typeCombo_->setCurrentIndex(0);
    FillTestList(AllTestTypes());
    // The age field shows the age the ticks follow: one age drives both.
    birthYearEdit_->clear();
    ageEdit_->setText(QString::number(session_->clientAge));

    // activated fires only when the user picks an item, so the setCurrentIndex call above does not
    // refill the list a second time.
    connect(typeCombo_, &QComboBox::activated, this, [this](int index) { FillTestList(typeCombo_->itemText(index)); });
    // A change of current row and a change of check state both go through notifyRow, which drops
    // the signals raised during a rebuild and any repeat for the same row.
    connect(testList_, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem *current, QTreeWidgetItem *) { notifyRow(current); });
    connect(testList_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int) { notifyRow(item); });
    // Filtering on the fields themselves lets the page see Enter and Escape before the line edit
    // or the dialog does.
    birthYearEdit_->installEventFilter(this);
    ageEdit_->installEventFilter(this);
}

void CMeasurementTypes::FillTestList(const QString &type)
{
    // rebuilding_ makes notifyRow ignore the signals raised while the list is cleared and
    // refilled. Resetting lastNotifiedRow_ lets the first row picked in the new list open a search
    // even when it has the same index as the last one.
    rebuilding_ = true;
    testList_->clear();
    lastNotifiedRow_ = -1;
    QList<QTreeWidgetItem *> items;
    // The qualified name calls the catalogue's free function, not this member; each result comes
    // with its tick already decided for the given age.
    for (const ListedTest &listed : corvane::FillTestList(type, session_->clientAge)) {
        auto *item
            = new QTreeWidgetItem(QStringList { listed.test.name, listed.test.type, listed.test.ageRangeText() });
        // The checkable flag lets the user toggle the tick, which emits itemChanged and so also
        // leads to a search.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, listed.checked ? Qt::Checked : Qt::Unchecked);
        // Columns elide their text at the right, so the full text of each cell is repeated as its
        // tooltip.
        for (int column = 0; column < 3; ++column)
            item->setToolTip(column, item->text(column));
        items.append(item);
    }
    testList_->addTopLevelItems(items);
    rebuilding_ = false;
}

void CMeasurementTypes::ApplyClientAge()
{
    // The current year from Clock is passed to both conversions, so an age and a birth year are
    // derived from one another against the same year.
    const int year = Clock::instance().now().date().year();
    // ageSource_ stays null until a key press sets it, so a call before any entry takes the age
    // field as the source.
    if (ageSource_ == birthYearEdit_) {
        const AgeEntry entry = AgeFromBirthYear(birthYearEdit_->text(), year);
        session_->clientAge = entry.clientAge;
        ageEdit_->setText(entry.otherFieldText);
    } else {
        const AgeEntry entry = AgeFromAgeField(ageEdit_->text(), year);
        session_->clientAge = entry.clientAge;
        birthYearEdit_->setText(entry.otherFieldText);
    }
    // Refilling with the type currently shown redraws the ticks for the new age.
    FillTestList(typeCombo_->currentText());
}

bool CMeasurementTypes::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    // ShortcutOverride is caught and accepted as well, so a dialog shortcut such as Escape closing
    // the sheet cannot claim the key first. Only the KeyPress applies the age, so one press
    // applies it once.
    if (edit && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            // Enter and Escape confirm the age here; they neither close the
            // sheet nor reach the field.
            if (event->type() == QEvent::KeyPress) {
                ageSource_ = edit;
                ApplyClientAge();
            }
            event->accept();
            return true;
        }
    }
    // Other keys and other events go on to the base filter, which lets them through.
    return QWidget::eventFilter(watched, event);
}

void CMeasurementTypes::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyColumnWidths();
}

void CMeasurementTypes::applyColumnWidths()
{
    // The widths follow the viewport on every resize: three fifths for the name, one fifth for the
    // type, and the rest stretched for the age range. A 500-pixel viewport gives 300 and 100,
    // leaving 100.
    const int width = testList_->viewport()->width();
    testList_->setColumnWidth(0, width * 3 / 5);
    testList_->setColumnWidth(1, width / 5);
    testList_->header()->setStretchLastSection(true);
}

void CMeasurementTypes::notifyRow(QTreeWidgetItem *item)
{
    if (rebuilding_ || !item)
        return;
    // Repeats are compared by row index, so toggling the tick of the row just selected does not
    // search again, while going back to a row after another one does.
    const int row = testList_->indexOfTopLevelItem(item);
    if (row == lastNotifiedRow_)
        return;
    lastNotifiedRow_ = row;
    const QString name = item->text(0);
    // Nothing is opened for a row with an empty name or when no callback was supplied.
    if (!name.isEmpty() && openAddress_)
        openAddress_(MeasurementSearchAddress(name));
}

} // namespace corvane
