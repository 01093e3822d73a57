// The program on a 1280 x 720 laptop screen: every main screen opens inside
// the screen, can shrink to what a window manager leaves of it, and still
// shows its texts whole.
#include "TestSupport.h"

#include "app/AppServices.h"
#include "app/CMainFrame.h"
#include "appointments/AppointmentGrid.h"
#include "appointments/AppointmentStore.h"
#include "appointments/AppointmentWhen.h"
#include "appointments/CAppointmentsDlg.h"
#include "billing/BillingStore.h"
#include "billing/CNewSuperbill.h"
#include "patients/CMentalStatusExam.h"
#include "patients/COverView.h"
#include "patients/PatientStore.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/ScreenFit.h"
#include "platform/Settings.h"
#include "richtext/CRichEditCtrl.h"
#include "richtext/CRulerRichEditCtrl.h"
#include "richtext/RtfImages.h"
#include "storage/NumberSource.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>
#include <QtTest>

using namespace corvane;

namespace {
// What a laptop leaves a window of its 1280 x 720 screen: a top panel of
// 27 pixels, a title bar of 32 and borders of 4.
const QSize kClientRoom(1280 - 8, 720 - 27 - 36);

const QDate kWednesday(2026, 9, 30);
// The visits and the appointments screen use this long spelling of kWednesday, and
// appointmentTextsWhole expects the date editor to show exactly this text.
const QString kLongDate = QStringLiteral("Wednesday, September 30, 2026");

// Whether a single-line field shows its whole text.
bool showsWhole(const QLineEdit *field)
{
    // Room for the text is the contents width minus the field's text margins and 4 more pixels.
    // The text is whole when its advance in the field's font is no wider: a 200 px contents rect
    // with no margins fits text up to 196 px.
    const QFontMetrics metrics(field->font());
    const QMargins text = field->textMargins();
    return field->contentsRect().width() - text.left() - text.right() - 4 >= metrics.horizontalAdvance(field->text());
}

QString describe(const QWidget *w)
{
    // Object name and size, used in failure messages.
    return QStringLiteral("%1: %2 x %3").arg(w->objectName()).arg(w->width()).arg(w->height());
}

PatientRecord visit(const QString &time)
{
    // One record of patient 1001 with long name, insurance, email and address texts, dated
    // kLongDate at the given time. init stores two, so the chart-entry list holds two visits of
    // one day, told apart only by time.
    PatientRecord r;
    r.setText(PatientRecord::Id, QStringLiteral("1001"));
    r.setText(PatientRecord::FirstName, QStringLiteral("Maximiliana"));
    r.setText(PatientRecord::LastName, QStringLiteral("Featherstonehaugh"));
    r.setText(PatientRecord::Dob, QStringLiteral("September 30, 1975"));
    r.setText(PatientRecord::Insurance1, QStringLiteral("BCBS XYZ123456789-01"));
    r.setText(PatientRecord::Email, QStringLiteral("maxi.feather@example.com"));
    r.setText(PatientRecord::Address, QStringLiteral("1234 Riverside Avenue, Springfield"));
    r.setText(PatientRecord::Date, kLongDate);
    r.setText(PatientRecord::Time, time);
    r.setText(PatientRecord::SoapNote, QStringLiteral("Seen at %1.").arg(time));
    return r;
}

// A photo of 400 x 300 pixels as the rich text the photo box keeps.
QString photoText()
{
    // The image is added to the document through AddRtfImage and inserted at its full 400 x 300
    // size, and the document is turned into RTF. Only that text outlives the temporary box.
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(QColor(120, 160, 200));
    CRichEditCtrl box;
    const QString name = AddRtfImage(box.document(), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(400);
    format.setHeight(300);
    QTextCursor(box.document()).insertImage(format);
    return box.GetRTF();
}

// The screen as it looks on the laptop, for the eye: written to the folder
// ORVIK_SCREENSHOT_DIR names, when it names one.
void keepScreenshot(QWidget *screen, const char *name)
{
    const QString folder = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
    // Pending layout and painting run before the grab. With the variable unset nothing is written,
    // so screenshots never change a test's outcome.
    QApplication::processEvents();
    if (!folder.isEmpty())
        screen->grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

QList<QTextImageFormat> picturesOf(const QTextDocument *doc)
{
    // Walks every fragment of every block and collects image formats in document order.
    QList<QTextImageFormat> out;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                out.append(it.fragment().charFormat().toImageFormat());
    return out;
}
} // namespace

class TestSmallScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void screenIsALaptop();
    void windowsOpenInsideAndShrink_data();
    void windowsOpenInsideAndShrink();
    void savedPlacementIsPulledBack();
    void everyWindowFittedWhenShown();
    void arrangingKeepsBothOnScreen();
    void patientRecordTextsWhole();
    void photoScaledToTheBox();
    void mentalStatusExamBesideTheNote();
    void personalDictionaryKeepsTheEditor();
    void appointmentTextsWhole();
    void superbillColumnsWhole();

private:
    QWidget *open(const QString &which);
    COverView *patientRecordShowingVisits();
    CAppointmentsDlg *appointmentsOnWednesday();

    AppServices services_;
    // Created in init and deleted last in cleanup, after the windows and stores that use its
    // files.
    test::TempDataFolder *data_ = nullptr;
    // ManualClock set to 10:00 on kWednesday, created per test and deleted in cleanup.
    ManualClock *clock_ = nullptr;
    // Passed as owner to the screens open() creates; deleted in cleanup after the windows in
    // opened_.
    QMainWindow *owner_ = nullptr;
    // Guarded pointers: a window already destroyed reads as null, and deleting null does nothing.
    QList<QPointer<QWidget>> opened_;
};

void TestSmallScreen::initTestCase()
{
    // Done once for the run, so every measured text width uses the interface font.
    InstallFontSubstitutions();
    QApplication::setFont(InterfaceFont());
}

void TestSmallScreen::init()
{
    // Each test starts from empty settings and a fresh data folder seeded with the default note
    // templates and dictionary files. It then gets one patient with two visits that day, stored
    // and reloaded, appointments loaded, and billing reset.
    OpenSettings()->clear();
    data_ = new test::TempDataFolder;
    for (const char *name :
        { "DefaultSoapNote.txt", "DefaultProgressNote.txt", "DefaultCustomNote.txt", "DefaultReferralNote.txt",
            "DefaultFiveAxisDSMNote.txt", "DefaultMedicationsNote.txt", "DefaultLabResultsNote.txt",
            "DefaultAllergiesNote.txt", "DefaultMentalStatusExamNote.txt", "EDXDIC.DIC", "EDXMYAUX1DIC.TXT" })
        QVERIFY(data_->seedFromDefaults(QString::fromLatin1(name)));
    clock_ = new ManualClock(QDateTime(kWednesday, QTime(10, 0)), 123456);
    NumberSource::ForgetIssued();
    PatientStore &store = services_.patients;
    store.Reset();
    store.MutablePatients() = { visit(QStringLiteral("10:00:00 AM")), visit(QStringLiteral("2:30:00 PM")) };
    ClinicalRecord clinical;
    clinical.setText(ClinicalRecord::Id, QStringLiteral("1001"));
    clinical.setText(ClinicalRecord::FirstName, QStringLiteral("Maximiliana"));
    clinical.setText(ClinicalRecord::LastName, QStringLiteral("Featherstonehaugh"));
    store.MutableClinicals() = { clinical };
    // Saving must succeed; the store is then reloaded from what was saved.
    QVERIFY(store.SavePatientStore(test::Presented()));
    store.ReloadPatientStore(test::Presented());
    services_.appointments.Load(test::Presented());
    services_.billing.Reset();
    owner_ = new QMainWindow;
}

void TestSmallScreen::cleanup()
{
    services_.patients.Current().unsavedChanges = false;
    // Windows go first, then owner_, then the patient store, clock and data folder they may use.
    for (const QPointer<QWidget> &w : opened_)
        delete w.data();
    opened_.clear();
    delete owner_;
    services_.patients.Reset();
    delete clock_;
    delete data_;
}

QWidget *TestSmallScreen::open(const QString &which)
{
    // Opens one of the four main screens by name. An unknown name gives nullptr, which is still
    // appended and is skipped for exposure. A window that is not exposed only warns, leaving the
    // verdict to each test's own checks.
    QWidget *w = nullptr;
    if (which == QLatin1String("main window")) {
        auto *frame = new CMainFrame(services_);
        frame->show();
        w = frame;
    } else if (which == QLatin1String("patient record")) {
        w = COverView::Open(services_.patientScreens, owner_);
    } else if (which == QLatin1String("appointments")) {
        w = CAppointmentsDlg::OpenAppointmentsScreen(services_.appointments, services_.patients, {}, owner_);
    } else if (which == QLatin1String("superbill")) {
        w = CNewSuperbill::Open(services_.billing, services_.patients, SuperbillServices(), owner_);
    }
    opened_.append(w);
    if (w && !QTest::qWaitForWindowExposed(w))
        qWarning("window not exposed");
    return w;
}

void TestSmallScreen::screenIsALaptop()
{
    // The primary screen must be exactly the 1280 x 720 screen that main() configures, at the
    // origin.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 720));
}

void TestSmallScreen::windowsOpenInsideAndShrink_data()
{
    QTest::addColumn<QString>("which");
    for (const char *name : { "main window", "patient record", "appointments", "superbill" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestSmallScreen::windowsOpenInsideAndShrink()
{
    // Each screen's frame, title bar and borders included, must open inside the available area.
    // Its minimum size must be no larger than kClientRoom (1272 x 657), and it must take a resize
    // to that size.
    QFETCH(QString, which);
    QWidget *w = open(which);
    QVERIFY(w);
    const QRect available = w->screen()->availableGeometry();
    QVERIFY2(available.contains(w->frameGeometry()),
        qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                       .arg(w->frameGeometry().x())
                       .arg(w->frameGeometry().y())
                       .arg(w->frameGeometry().width())
                       .arg(w->frameGeometry().height())));
    // Its layout lets it shrink to what the window manager leaves.
    const QSize minimum = w->minimumSizeHint().expandedTo(w->minimumSize());
    QVERIFY2(minimum.width() <= kClientRoom.width() && minimum.height() <= kClientRoom.height(),
        qPrintable(QStringLiteral("minimum %1 x %2").arg(minimum.width()).arg(minimum.height())));
    w->resize(kClientRoom);
    // QTRY, because the new size may only be reported after events are processed.
    QTRY_COMPARE(w->size(), kClientRoom);
}

void TestSmallScreen::savedPlacementIsPulledBack()
{
    // A placement saved on a 2560 x 1440 screen: right and below this one.
    QMainWindow elsewhere;
    elsewhere.setGeometry(1500, 800, 1400, 900);
    OpenSettings()->setValue(QStringLiteral("Corvane/WP"), elsewhere.saveGeometry());
    // open() shows the window, so the restored placement must already have been pulled inside the
    // screen.
    QWidget *frame = open(QStringLiteral("main window"));
    QVERIFY(frame->screen()->availableGeometry().contains(frame->frameGeometry()));
}

void TestSmallScreen::everyWindowFittedWhenShown()
{
    // With fitting installed on the application, a plain dialog of 1400 x 900 at 600,300 would
    // reach 2000,1200 if unfitted. It must end up moved and shrunk inside the available area.
    InstallWindowFitting(qApp);
    QDialog dialog(owner_);
    dialog.resize(1400, 900);
    dialog.move(600, 300);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The message includes the minimum size, since a minimum larger than the screen could never
    // fit.
    QTRY_VERIFY2(dialog.screen()->availableGeometry().contains(dialog.frameGeometry()),
        qPrintable(QStringLiteral("%1,%2 %3x%4 min %5x%6")
                       .arg(dialog.frameGeometry().x())
                       .arg(dialog.frameGeometry().y())
                       .arg(dialog.frameGeometry().width())
                       .arg(dialog.frameGeometry().height())
                       .arg(dialog.minimumWidth())
                       .arg(dialog.minimumHeight())));
}

void TestSmallScreen::arrangingKeepsBothOnScreen()
{
    QWidget *record = open(QStringLiteral("patient record"));
    QWidget *appointments = open(QStringLiteral("appointments"));
    QVERIFY(record && appointments);
    // The record is placed partly above the screen (y = -40) and the appointments at 900,100
    // before arranging. Both frames must then lie inside the available area.
    record->move(300, -40);
    appointments->move(900, 100);
    ArrangeBesidePatientScreen(record, appointments);
    const QRect available = record->screen()->availableGeometry();
    QVERIFY(available.contains(record->frameGeometry()));
    QVERIFY(available.contains(appointments->frameGeometry()));
}

COverView *TestSmallScreen::patientRecordShowingVisits()
{
    // Opens the record at kClientRoom on the 2:30 PM visit of patient 1001, the second of the two
    // visits init stores. Returns nullptr if the screen is not a COverView.
    auto *screen = qobject_cast<COverView *>(open(QStringLiteral("patient record")));
    if (!screen)
        return nullptr;
    screen->resize(kClientRoom);
    screen->ShowChartEntry(QStringLiteral("1001"), kLongDate, QStringLiteral("2:30:00 PM"));
    return screen;
}

void TestSmallScreen::patientRecordTextsWhole()
{
    COverView *screen = patientRecordShowingVisits();
    QVERIFY(screen);
    QTRY_COMPARE(screen->size(), kClientRoom);
    // Every command in sight on the laptop: the column needs no scrolling.
    auto *commands = screen->findChild<QScrollArea *>(QStringLiteral("commandColumnArea"));
    QVERIFY(commands);
    QVERIFY2(!commands->verticalScrollBar()->isVisible(),
        qPrintable(
            QStringLiteral("column %1 px in %2").arg(commands->widget()->sizeHint().height()).arg(commands->height())));
    // The texts stay whole at the narrowest the window gets.
    screen->resize(screen->minimumSizeHint());
    QApplication::processEvents();
    const QStringList names = { QStringLiteral("dobEdit"), QStringLiteral("insurance1Edit"),
        QStringLiteral("emailEdit"), QStringLiteral("dateEdit"), QStringLiteral("timeEdit") };
    // Widths recorded to compare after the hint is hidden.
    QMap<QString, int> widths;
    for (const QString &name : names) {
        auto *field = screen->findChild<QLineEdit *>(name);
        QVERIFY2(field, qPrintable(name));
        QVERIFY(!field->text().isEmpty());
        QVERIFY2(showsWhole(field), qPrintable(describe(field) + QStringLiteral(" for ") + field->text()));
        widths.insert(name, field->width());
    }
    // The chart-entry list tells the two visits of the day apart by time.
    QComboBox *list = screen->chartEntryList();
    QCOMPARE(list->count(), 2);
    QVERIFY(list->currentText().contains(QStringLiteral("2:30:00 PM")));
    // The edit-field rect is computed as the style lays out a framed, non-editable combo. Each
    // item, with tabs turned to spaces and ends trimmed, must fit its width.
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = false;
    option.frame = true;
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
    for (int i = 0; i < list->count(); ++i) {
        QString shown = list->itemText(i);
        shown.replace(QLatin1Char('\t'), QLatin1Char(' '));
        QVERIFY2(field.width() >= QFontMetrics(list->font()).horizontalAdvance(shown.trimmed()),
            qPrintable(QStringLiteral("%1 px for %2").arg(field.width()).arg(shown)));
    }
    // A photo added later does not re-flow the form.
    auto *hint = screen->findChild<QLabel *>(QStringLiteral("photoHint"));
    QVERIFY(hint && hint->isVisible());
    hint->hide();
    QApplication::processEvents();
    // Each width must equal the one recorded with the hint shown, to the pixel.
    for (const QString &name : names)
        QCOMPARE(screen->findChild<QLineEdit *>(name)->width(), widths.value(name));
    // The hint is shown again and the screen restored to kClientRoom before the screenshot.
    hint->show();
    screen->resize(kClientRoom);
    QTRY_COMPARE(screen->size(), kClientRoom);
    keepScreenshot(screen, "patient-record-1280x720");
}

// The exam writes into the note: the two windows share the screen and the
// exam covers none of the note editor.
void TestSmallScreen::mentalStatusExamBesideTheNote()
{
    COverView *screen = patientRecordShowingVisits();
    QVERIFY(screen);
    QTRY_COMPARE(screen->size(), kClientRoom);
    CMentalStatusExam *exam = CMentalStatusExam::Open(screen);
    QVERIFY(QTest::qWaitForWindowExposed(exam));
    QApplication::processEvents();
    const QRect available = screen->screen()->availableGeometry();
    QWidget *editor = screen->noteEditor();
    // The note rect is in global coordinates, like the exam's frame, so the two can be tested for
    // overlap.
    const QRect note(editor->mapToGlobal(QPoint(0, 0)), editor->size());
    const QString where = QStringLiteral("exam %1,%2 %3x%4, note %5,%6 %7x%8")
                              .arg(exam->frameGeometry().x())
                              .arg(exam->frameGeometry().y())
                              .arg(exam->frameGeometry().width())
                              .arg(exam->frameGeometry().height())
                              .arg(note.x())
                              .arg(note.y())
                              .arg(note.width())
                              .arg(note.height());
    QVERIFY2(available.contains(exam->frameGeometry()), qPrintable(where));
    QVERIFY2(available.contains(screen->frameGeometry()), qPrintable(where));
    QVERIFY2(!exam->frameGeometry().intersects(note), qPrintable(where));
    // The exam's fields whole, the note wide enough to read.
    QVERIFY2(exam->width() >= exam->minimumSizeHint().width() && exam->height() >= exam->minimumSizeHint().height(),
        qPrintable(where));
    QVERIFY2(note.width() >= 480, qPrintable(where));
    keepScreenshot(exam, "mental-status-exam-1280x720");
}

// Shown on the laptop, the personal dictionary takes no height from the
// note editor; hidden again, the editor is as it was.
void TestSmallScreen::personalDictionaryKeepsTheEditor()
{
    COverView *screen = patientRecordShowingVisits();
    QVERIFY(screen);
    QTRY_COMPARE(screen->size(), kClientRoom);
    QApplication::processEvents();
    QWidget *editor = screen->noteEditor();
    // Editor size before the dictionary is shown; afterwards it may grow but must not lose height.
    const QSize before = editor->size();
    auto *show = screen->findChild<QCheckBox *>(QStringLiteral("showDictionaryBox"));
    QVERIFY(show && show->isEnabled());
    show->click();
    auto *area = screen->findChild<QGroupBox *>(QStringLiteral("personalDictionaryArea"));
    QTRY_VERIFY(area->isVisible());
    QApplication::processEvents();
    const QString sizes = QStringLiteral("editor %1x%2 before %3x%4")
                              .arg(editor->width())
                              .arg(editor->height())
                              .arg(before.width())
                              .arg(before.height());
    QVERIFY(screen->screen()->availableGeometry().contains(screen->frameGeometry()));
    QVERIFY2(editor->height() >= before.height(), qPrintable(sizes));
    QVERIFY2(editor->width() >= 480, qPrintable(sizes));
    // The area is whole inside the window: list, field and button.
    QVERIFY(screen->rect().contains(QRect(area->mapTo(screen, QPoint(0, 0)), area->size())));
    auto *list = area->findChild<QListWidget *>();
    auto *add = area->findChild<QPushButton *>(QStringLiteral("addWordButton"));
    // The list is at least four text lines tall, and the button is no narrower than its size hint.
    QVERIFY(list->height() >= 4 * list->fontMetrics().height());
    QVERIFY(add->width() >= add->sizeHint().width());
    keepScreenshot(screen, "personal-dictionary-1280x720");
    show->click();
    QApplication::processEvents();
    QVERIFY(!area->isVisible());
    // After toggling off, QTRY waits for the editor to regain exactly its earlier size.
    QTRY_COMPARE(editor->size(), before);
}

void TestSmallScreen::photoScaledToTheBox()
{
    ClinicalRecord &clinical = services_.patients.MutableClinicals()[0];
    // The photo is stored in the clinical record as RTF, then saved and reloaded, so the screen
    // opens on the stored photo.
    clinical.setText(ClinicalRecord::Photo, photoText());
    QVERIFY(services_.patients.SavePatientStore(test::Presented()));
    services_.patients.ReloadPatientStore(test::Presented());
    COverView *screen = patientRecordShowingVisits();
    QVERIFY(screen);
    CRichEditCtrl *box = screen->photoBox();
    const QList<QTextImageFormat> pictures = picturesOf(box->document());
    QCOMPARE(pictures.size(), 1);
    const QTextImageFormat &shown = pictures.first();
    // The picture must fit the viewport, fill at least half its width and keep 4:3. Width times 3
    // equals height times 4 after rounding: 240 x 180 gives 720 = 720.
    QVERIFY2(shown.width() <= box->viewport()->width() && shown.height() <= box->viewport()->height(),
        qPrintable(QStringLiteral("%1 x %2 in %3 x %4")
                       .arg(shown.width())
                       .arg(shown.height())
                       .arg(box->viewport()->width())
                       .arg(box->viewport()->height())));
    QVERIFY(shown.width() >= box->viewport()->width() / 2); // scaled, not dropped
    QCOMPARE(qRound(shown.width() * 3), qRound(shown.height() * 4));
    // No scroll bars: the picture fits without scrolling either way.
    QCOMPARE(box->verticalScrollBar()->isVisible(), false);
    QCOMPARE(box->horizontalScrollBar()->isVisible(), false);
}

CAppointmentsDlg *TestSmallScreen::appointmentsOnWednesday()
{
    AppointmentStore &store = services_.appointments;
    int number = 1;
    // Appends four appointments on kWednesday at 10:00, 11:30, 12:00 and 22:30, numbered 1 to 4,
    // then opens the screen at kClientRoom. Returns nullptr if any Append fails.
    for (const QTime &at : { QTime(10, 0), QTime(11, 30), QTime(12, 0), QTime(22, 30) }) {
        const AppointmentRecord r = MakeAppointmentRecord(QStringLiteral("Featherstonehaugh"),
            QStringLiteral("Maximiliana"), ScreenTimeText(at), ScreenDateText(kWednesday), QStringLiteral("50"),
            QString(), QString::number(number++), QString(), QLatin1String(kDefaultAppointmentColour));
        if (!store.Append(r, test::Presented()))
            return nullptr;
    }
    auto *screen = qobject_cast<CAppointmentsDlg *>(open(QStringLiteral("appointments")));
    if (screen)
        screen->resize(kClientRoom);
    return screen;
}

void TestSmallScreen::appointmentTextsWhole()
{
    CAppointmentsDlg *screen = appointmentsOnWednesday();
    QVERIFY(screen);
    QTRY_COMPARE(screen->size(), kClientRoom);
    auto *grid = screen->findChild<AppointmentGrid *>();
    auto *titles = screen->findChild<QTableWidget *>(QStringLiteral("columnTitles"));
    auto *date = screen->findChild<QDateEdit *>(QStringLiteral("dateEdit"));
    QVERIFY(grid && titles && date);

    // Everything below at the narrowest the screen gets. The long date whole:
    screen->resize(screen->minimumSizeHint());
    QApplication::processEvents();
    // The date editor's inner line edit holds the text, and it must fit at minimum width.
    auto *dateText = date->findChild<QLineEdit *>();
    QCOMPARE(dateText->text(), kLongDate);
    QVERIFY2(showsWhole(dateText), qPrintable(describe(dateText)));

    // Day view: AM and PM stay visible at 10, 11 and 12 o'clock.
    screen->findChild<QRadioButton *>(QStringLiteral("dayRadio"))->click();
    QApplication::processEvents();
    // Each slot row's label equals SlotLabel, and its size hint fits column 0, so no label is cut.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const QModelIndex index = grid->model()->index(slot, 0);
        QCOMPARE(index.data().toString(), SlotLabel(slot));
        QVERIFY2(grid->sizeHintForIndex(index).width() <= grid->columnWidth(0),
            qPrintable(QStringLiteral("%1 in %2 px").arg(SlotLabel(slot)).arg(grid->columnWidth(0))));
    }
    // In day view the patient's name is in row 20, column 1.
    QCOMPARE(grid->item(20, 1)->text(), QStringLiteral("Maximiliana Featherstonehaugh"));

    // Week view: the day titles whole; a name cut to its column is read
    // whole in its tooltip.
    screen->findChild<QRadioButton *>(QStringLiteral("weekRadio"))->click();
    QApplication::processEvents();
    // Columns 1 to 7 of the title table are the week's days, and each header's size hint must fit
    // its column. Column 4 is Wednesday, so the same appointment shows in grid column 4.
    for (int c = 1; c <= 7; ++c) {
        QVERIFY2(titles->horizontalHeader()->sectionSizeHint(c) <= titles->columnWidth(c),
            qPrintable(titles->horizontalHeaderItem(c)->text()));
    }
    QCOMPARE(titles->horizontalHeaderItem(4)->text(), QStringLiteral("Wednesday"));
    QTableWidgetItem *named = grid->item(20, 4);
    QCOMPARE(named->text(), QStringLiteral("Maximiliana Featherstonehaugh"));
    // A cut name keeps its full text as the tooltip.
    QCOMPARE(named->toolTip(), named->text());

    // Back to kClientRoom and day view for the screenshot.
    screen->resize(kClientRoom);
    screen->findChild<QRadioButton *>(QStringLiteral("dayRadio"))->click();
    QTRY_COMPARE(screen->size(), kClientRoom);
    keepScreenshot(screen, "appointments-1280x720");
}

void TestSmallScreen::superbillColumnsWhole()
{
    QWidget *screen = open(QStringLiteral("superbill"));
    QVERIFY(screen);
    // Every column of the four lists must be wide enough for both its header and its widest item.
    for (const char *name : { "patientsList", "recordsList", "invoiceList", "catalogueList" }) {
        auto *list = screen->findChild<QTreeWidget *>(QString::fromLatin1(name));
        QVERIFY2(list, name);
        for (int c = 0; c < list->columnCount(); ++c) {
            QVERIFY2(list->header()->sectionSizeHint(c) <= list->columnWidth(c),
                qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), list->headerItem()->text(c))));
            // Called through QAbstractItemView, where sizeHintForColumn is public, while QTreeView
            // declares its override protected. Virtual dispatch still reaches the tree view's own
            // version.
            QVERIFY2(static_cast<const QAbstractItemView *>(list)->sizeHintForColumn(c) <= list->columnWidth(c),
                qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), list->headerItem()->text(c))));
        }
    }
    auto *patients = screen->findChild<QTreeWidget *>(QStringLiteral("patientsList"));
    // Column 2 of the first patient row shows the visit's weekday.
    QCOMPARE(patients->topLevelItem(0)->text(2), QStringLiteral("Wednesday"));
}

int main(int argc, char **argv)
{
    // One 1280 x 720 screen, with window frames.
    QTemporaryDir config;
    const QString path = config.filePath(QStringLiteral("laptop.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(R"({"windowFrameMargins": true, "screens": [{"name": "Laptop", "x": 0, "y": 0,
                         "width": 1280, "height": 720, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
            < 0)
        return 2;
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
    QApplication app(argc, argv);
    TestSmallScreen test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_small_screen.moc"
