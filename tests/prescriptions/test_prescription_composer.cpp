// The prescription composer on its real window: the gender message, adding
// and deleting prescriptions, the saved list, the header buttons, the
// printed form read back from the PDF, the ANDed signature and the e-mail.
#include "ModalDriver.h"
#include "PdfText.h"
#include "RecordingMailRunner.h"
#include "TestSupport.h"

#include "platform/mail/MailService.h"
#include "prescriptions/CChangePrescriptionHeader.h"
#include "prescriptions/CPrescriptionDialog.h"
#include "prescriptions/CPrintTestView.h"
#include "prescriptions/FormPictures.h"
#include "prescriptions/PrescriptionStore.h"
#include "prescriptions/drugs/CPrescriptionMedications.h"
#include "storage/TaggedRecordFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QtTest>

using namespace corvane;

namespace {
// One word from pdftotext's bounding-box output, with its top-left corner already converted from
// points to millimetres.
struct PdfWord {
    QString text;
    double x;
    double y;
};

// The words of page 1 with their top-left corners in millimetres.
QList<PdfWord> WordsWithBoxes(const QString &pdf)
{
    // pdftotext is run with -bbox on page 1 only (-f 1 -l 1) and writes to standard output ("-"),
    // giving one word element per word.
    const QString html = test::RunPdfTool(QStringLiteral("pdftotext"),
        { QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
            pdf, QStringLiteral("-") });
    // The pattern is compiled once. It needs the four attributes in this order and unsigned
    // decimal numbers, and it captures only xMin, yMin and the word. The word stays HTML-escaped,
    // which is why Where escapes before it compares.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    QList<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // A PDF point is 1/72 inch, so one point is 25.4/72 ≈ 0.353 mm. For example, xMin 138.9
        // gives about 49.0 mm.
        const double mmPerPoint = 25.4 / 72.0;
        words.append({ m.captured(3), m.captured(1).toDouble() * mmPerPoint, m.captured(2).toDouble() * mmPerPoint });
    }
    return words;
}

// Every word of page 1 with its box in millimetres.
QList<QRectF> WordBoxes(const QString &pdf, QStringList *texts)
{
    // texts must not be null. Each word's text is appended to it in the same order as its box, so
    // boxes.at(i) and texts->at(i) describe the same word.
    const QString html = test::RunPdfTool(QStringLiteral("pdftotext"),
        { QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
            pdf, QStringLiteral("-") });
    // Unlike WordsWithBoxes, all four corners are captured so that whole boxes can be tested for
    // overlap.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<QRectF> boxes;
    const double mm = 25.4 / 72.0;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // The rectangle runs from the top-left corner (xMin, yMin) to the bottom-right corner
        // (xMax, yMax), both in millimetres.
        boxes.append(QRectF(QPointF(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm),
            QPointF(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm)));
        texts->append(m.captured(5));
    }
    return boxes;
}

// Where the first word of a text starts, or (-1, -1).
QPointF Where(const QList<PdfWord> &words, const QString &text)
{
    // The text is split on spaces, and the parts must match consecutive PDF words. For example,
    // "Phone: 555-0100" needs "Phone:" at word i and "555-0100" at word i + 1.
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The bound i + parts.size() <= words.size() keeps i + j inside the word list for every part.
    for (int i = 0; i + parts.size() <= words.size(); ++i) {
        bool all = true;
        for (int j = 0; j < parts.size() && all; ++j)
            all = words.at(i + j).text == parts.at(j).toHtmlEscaped();
        if (all)
            return QPointF(words.at(i).x, words.at(i).y);
    }
    // A negative x tells callers that nothing matched; they test x >= 0.
    return QPointF(-1, -1);
}
} // namespace

class TestPrescriptionComposer : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test. pdf_ must be set before open(), because the print-dialog lambda reads
    // it when printing.
    void init()
    {
        data_ = std::make_unique<test::TempDataFolder>();
        messages_ = std::make_unique<ScriptedMessagePresenter>();
        pdf_ = data_->file(QStringLiteral("prescription.pdf"));
        store_ = std::make_unique<PrescriptionStore>();
        runner_ = std::make_shared<test::RecordingMailRunner>();
        open();
    }
    void cleanup()
    {
        // The composer goes first because it was built on *store_; deleting a null pointer does
        // nothing when a test has already closed it.
        delete composer_;
        store_.reset();
        messages_.reset();
        data_.reset();
        // The lists the service lambdas append to are emptied so that each test sees only its own
        // calls.
        shownPages_.clear();
        checked_.clear();
        popups_.clear();
    }

    // A new composer has 17 conditions with ADHD first, no gender chosen (-1), today's date, no
    // saved rows and the sample header.
    void opensEmpty()
    {
        QCOMPARE(composer_->windowTitle(), QStringLiteral("Fill In Prescription Data"));
        QCOMPARE(composer_->conditionBox()->count(), 17);
        QCOMPARE(composer_->conditionBox()->currentText(), QStringLiteral("ADHD"));
        QCOMPARE(composer_->Current().gender, -1);
        QCOMPARE(composer_->Current().date, PrescriptionDateText(QDate::currentDate()));
        QVERIFY(!button<QRadioButton>("maleButton")->isChecked());
        QVERIFY(!button<QRadioButton>("femaleButton")->isChecked());
        QCOMPARE(composer_->savedList()->topLevelItemCount(), 0);
        QCOMPARE(composer_->formView()->header(), PrescriptionHeader::Sample());
    }

    void genderIsAskedFor()
    {
        fill(QStringLiteral("Dana Whitfield"));
        // After the fields are cleared, the date still comes from the date picker that fill() set
        // to 5 March 2026.
        click("clearButton");
        QCOMPARE(composer_->Current().date, QStringLiteral("03/05/26")); // the date field's
        fill(QStringLiteral("Dana Whitfield"));
        click("formatButton");
        // Formatting without a gender gives exactly one message, with the caption checked below.
        QCOMPARE(messages_->messageTexts(), QStringList { QStringLiteral("Please indicate the patient's gender.") });
        QCOMPARE(messages_->messages.first().caption, QStringLiteral("Important Message"));
        // The form stays as it was; nothing is added either.
        QVERIFY(composer_->formView()->values().name.isEmpty());
        click("addButton");
        // Adding without a gender stores nothing and adds no row.
        QCOMPARE(store_->size(), 0);
        QCOMPARE(composer_->savedList()->topLevelItemCount(), 0);
    }

    void addStoresTheValuesAndListsNewestFirst()
    {
        fill(QStringLiteral("Dana Whitfield"));
        button<QRadioButton>("femaleButton")->setChecked(true);
        button<QCheckBox>("doNotSubstituteBox")->setChecked(true);
        button<QRadioButton>("refills2")->setChecked(true);
        click("addButton");
        QVERIFY(messages_->messages.isEmpty());
        QCOMPARE(store_->size(), 1);
        const PrescriptionRecord &r = store_->at(0);
        // Fields are read by index here; as the later checks show, field 12 holds the refill
        // choice and field 13 the prescription number.
        QCOMPARE(r.text(10), QStringLiteral("1"));
        QCOMPARE(r.text(11), QStringLiteral("1"));
        QCOMPARE(r.text(12), QStringLiteral("2"));
        QCOMPARE(r.text(13), QStringLiteral("1"));

        click("clearButton");
        fill(QStringLiteral("Lee Park"));
        button<QRadioButton>("maleButton")->setChecked(true);
        click("addButton");
        QCOMPARE(store_->at(1).text(12), QStringLiteral("0")); // no refill choice
        QTreeWidget *list = composer_->savedList();
        QCOMPARE(list->topLevelItemCount(), 2);
        // The list shows the newest prescription first: row 0 is number 2 (Lee Park), and column 3
        // shows the first prescription line.
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("2"));
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("Lee Park"));
        QCOMPARE(list->topLevelItem(0)->text(3), QStringLiteral("Sertraline 50 mg tablet"));
        QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("1"));

        // Reopened, the list is built from the file, newest first.
        delete composer_;
        // open() builds a new composer on the same store_, so the list is rebuilt rather than kept
        // in the deleted window.
        open();
        QCOMPARE(composer_->savedList()->topLevelItem(0)->text(1), QStringLiteral("Lee Park"));
        // Selecting a row opens it.
        composer_->savedList()->setCurrentItem(composer_->savedList()->topLevelItem(1));
        // Making a row current is enough to load it into the form; row 1 is the older
        // prescription, Dana Whitfield's number 1.
        QCOMPARE(composer_->formView()->values().name, QStringLiteral("Dana Whitfield"));
        QCOMPARE(composer_->formView()->values().number, 1);
        QVERIFY(button<QRadioButton>("femaleButton")->isChecked());
        QVERIFY(button<QRadioButton>("refills2")->isChecked());
    }

    // Adding three prescriptions numbers them 1, 2 and 3.
    void deletingTheHighestGivesItsNumberAgain()
    {
        for (const QString &name : { QStringLiteral("A One"), QStringLiteral("B Two"), QStringLiteral("C Three") }) {
            fill(name);
            button<QRadioButton>("maleButton")->setChecked(true);
            click("addButton");
        }
        QTreeWidget *list = composer_->savedList();
        list->setCurrentItem(list->topLevelItem(0));
        QCOMPARE(list->currentItem()->text(0), QStringLiteral("3"));
        // The answer must be scripted before the click, because the confirmation is asked during
        // it.
        messages_->answerNext(Answer::Yes);
        click("deleteButton");
        QCOMPARE(messages_->questionTexts(),
            QStringList { QStringLiteral("Are you sure you want to delete prescription number 3?") });
        QCOMPARE(store_->size(), 2);
        QCOMPARE(list->topLevelItemCount(), 2);
        fill(QStringLiteral("D Four"));
        button<QRadioButton>("maleButton")->setChecked(true);
        click("addButton");
        // With 1 and 2 left, the next number is 3 again, one above the highest remaining rather
        // than a running count.
        QCOMPARE(store_->at(2).text(13), QStringLiteral("3"));
    }

    void deleteAsksForARow()
    {
        // With no row selected the composer gives a message instead of asking to delete.
        click("deleteButton");
        QCOMPARE(
            messages_->messageTexts(), QStringList { QStringLiteral("Please choose the prescription to delete.") });
    }

    void headerButtons()
    {
        // Saving the untouched header is refused with one message.
        click("saveHeaderButton");
        QCOMPARE(messages_->messageTexts(), QStringList { QStringLiteral("Please fill out all of the fields.") });
        // The missing file shows that the refused save wrote nothing.
        QVERIFY(!QFile::exists(data_->file(QStringLiteral("PrescriptionHeader.txt"))));

        auto done = test::whenModalOpens<CChangePrescriptionHeader>([](CChangePrescriptionHeader &d) {
            // The personal button is expected to be disabled in the dialog opened from here.
            QVERIFY(!d.findChild<QPushButton *>(QStringLiteral("personalButton"))->isEnabled());
            d.field(PrescriptionHeader::Name)->setText(QStringLiteral("MARIA S. OKAFOR, MD"));
            d.field(PrescriptionHeader::Address1)->setText(QStringLiteral("Lakeview Plaza"));
            d.accept();
        });
        button<QRadioButton>("maleButton")->setChecked(true);
        click("changeHeaderButton");
        // QTRY_VERIFY polls, so the modal may still be running when this line is reached.
        QTRY_VERIFY(*done);
        QCOMPARE(composer_->formView()->header().line(PrescriptionHeader::Name), QStringLiteral("MARIA S. OKAFOR, MD"));
        messages_->clear();
        click("saveHeaderButton");
        QVERIFY(messages_->messages.isEmpty());
        // The header loaded back from disk equals the header now shown on the form.
        QCOMPARE(LoadPrescriptionHeader(), composer_->formView()->header());
    }

    // The texts are read back from the printed PDF and checked against fixed positions in
    // millimetres; "# 0" appears because nothing was added, and unchecked "Do Not Substitute"
    // prints "Generic Permitted".
    void printedFormPutsTextsInPlace()
    {
        fill(QStringLiteral("Dana Whitfield"));
        button<QRadioButton>("femaleButton")->setChecked(true);
        button<QRadioButton>("refills2")->setChecked(true);
        button<QCheckBox>("doNotSubstituteBox")->setChecked(false);
        button<QCheckBox>("officeUseBox")->setChecked(true);
        click("formatButton");
        QVERIFY(composer_->PrintPrescription());
        QCOMPARE(test::PdfPageCount(pdf_), 1);
        const QList<PdfWord> words = WordsWithBoxes(pdf_);
        const PrescriptionHeader h = PrescriptionHeader::Sample();
        const struct {
            QString text;
            double x;
            double y;
        } expected[] = {
            { h.line(PrescriptionHeader::Dea), 49, 30 },
            { h.line(PrescriptionHeader::License), 140, 30 },
            { h.line(PrescriptionHeader::Address1), 95, 39 },
            { h.line(PrescriptionHeader::Address2), 93, 44 },
            { h.line(PrescriptionHeader::Telephone), 49, 49 },
            { h.line(PrescriptionHeader::Fax), 140, 49 },
            { QStringLiteral("Name:"), 49, 59 },
            { QStringLiteral("Dana Whitfield"), 70, 59 },
            { QStringLiteral("Phone: 555-0100"), 135, 59 },
            { QStringLiteral("Address:"), 49, 65 },
            { QStringLiteral("12 Elm Street"), 70, 65 },
            { QStringLiteral("Oak Park, IL 60302"), 70, 69 },
            { QStringLiteral("DOB: 04/12/1970"), 135, 65 },
            { QStringLiteral("Gender: Female"), 135, 69 },
            { QStringLiteral("Sertraline 50 mg tablet"), 70, 76 },
            { QStringLiteral("Take one tablet"), 70, 81 },
            { QStringLiteral("Disp:"), 49, 87 },
            { QStringLiteral("#30 (thirty)"), 70, 87 },
            { QStringLiteral("Sig:"), 49, 92 },
            { QStringLiteral("by mouth daily"), 70, 92 },
            { QStringLiteral("Refills:"), 49, 98 },
            { QStringLiteral("2"), 70, 98 },
            { QStringLiteral("Generic Permitted"), 135, 98 },
            { QStringLiteral("Signature:"), 49, 104 },
            { QStringLiteral("Date: ") + composer_->Current().date, 135, 104 },
            { QStringLiteral("# 0"), 49, 113 },
            { QStringLiteral("For Office Use"), 60, 113 },
            { PrescriptionFooterText(), 110, 114 },
        };
        // Each text must first be found; the second check then allows 0.6 mm across and 0.8 mm
        // down, and its failure message reports where the text actually is.
        for (const auto &e : expected) {
            const QPointF at = Where(words, e.text);
            QVERIFY2(at.x() >= 0, qPrintable(QStringLiteral("not found: ") + e.text));
            QVERIFY2(qAbs(at.x() - e.x) < 0.6 && qAbs(at.y() - e.y) < 0.8,
                qPrintable(QStringLiteral("%1 at (%2, %3)").arg(e.text).arg(at.x()).arg(at.y())));
        }
        // The prescriber's name: bold, centred by its width.
        const QPointF name = Where(words, h.line(PrescriptionHeader::Name));
        // The name's row is checked after rounding to whole millimetres; its x must match
        // HeaderNameX for the name's bold width in twips.
        QCOMPARE(qRound(name.y()), 35);
        QVERIFY(
            qAbs(name.x() - HeaderNameX(FormTextWidthTwips(h.line(PrescriptionHeader::Name), FormFont::Bold))) < 0.6);
    }

    // Three rows. The last one has no spaces at all (70 W, 90 M, 200 x), so nothing in it can be
    // broken at a space.
    void longFieldsNeverOverlap_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("sig");
        // The data tool's longest names, then longer ones than any it makes.
        QTest::newRow("generated") << QStringLiteral("Pádraig Z.25 Kowalski") << QStringLiteral("9999 Rue de la Paix")
                                   << QStringLiteral("Take one tablet by mouth daily for two weeks");
        QTest::newRow("double-barrelled")
            << QStringLiteral("Maximiliana Josephine Featherstonehaugh-Oyelaran")
            << QStringLiteral("Apartment 1204, 10250 Northwest Lakeview Boulevard East")
            << QStringLiteral("Take one tablet by mouth every morning and one at bedtime with food, for two weeks");
        QTest::newRow("no spaces") << QString(70, QLatin1Char('W')) << QString(90, QLatin1Char('M'))
                                   << QString(200, QLatin1Char('x'));
    }
    // The sig text also goes into the first prescription line, and the phone number is made long,
    // so that every column of the form is overfull.
    void longFieldsNeverOverlap()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, sig);
        fill(name);
        child<QLineEdit>("address1Edit")->setText(address);
        child<QLineEdit>("phoneEdit")->setText(QStringLiteral("(555) 555-0100 ext. 12345 mobile"));
        child<QLineEdit>("sigEdit")->setText(sig);
        child<QLineEdit>("prescriptionLine1Edit")->setText(sig);
        button<QRadioButton>("femaleButton")->setChecked(true);
        click("formatButton");
        QVERIFY(composer_->PrintPrescription());
        QStringList texts;
        const QList<QRectF> boxes = WordBoxes(pdf_, &texts);
        // For example, "Pádraig Z.25 Kowalski" gives "Pádraig Z.25", then "PádraigZ.25", which
        // must appear in the joined words even if the name was wrapped or cut.
        QVERIFY(texts.join(QString()).contains(name.left(12).remove(QLatin1Char(' '))));
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            // Every word must lie within 46 to 174 mm across the page.
            QVERIFY2(boxes.at(i).left() >= 46 && boxes.at(i).right() <= 174,
                qPrintable(texts.at(i) + QStringLiteral(" leaves the form")));
            // Each pair of words is compared once, with j starting after i.
            for (qsizetype j = i + 1; j < boxes.size(); ++j) {
                // A hair of touching is the fonts' rounding, not overprint.
                const QRectF common = boxes.at(i).intersected(boxes.at(j));
                QVERIFY2(common.width() < 0.2 || common.height() < 0.2,
                    qPrintable(QStringLiteral("\"%1\" overlaps \"%2\"").arg(texts.at(i), texts.at(j))));
            }
        }
        // The patient's name stays left of the right column it would overprint.
        const QPointF phone = Where(WordsWithBoxes(pdf_), QStringLiteral("Phone:"));
        // The "Phone:" label must still start at 135 mm, as it does with short fields.
        QVERIFY(qAbs(phone.x() - 135) < 0.6);
    }

    void signatureIsAndedOntoThePage()
    {
        // A signature picture: white with a black stroke in its left half.
        QImage signature(200, 24, QImage::Format_RGB32);
        // The picture is 200 by 24 pixels of white with an 80 by 8 black stroke at (10, 8), saved
        // as ElectronicSignature.bmp in the data folder.
        signature.fill(Qt::white);
        {
            QPainter p(&signature);
            p.fillRect(QRect(10, 8, 80, 8), Qt::black);
        }
        QVERIFY(signature.save(data_->file(QStringLiteral("ElectronicSignature.bmp")), "BMP"));
        fill(QStringLiteral("Dana Whitfield"));
        button<QRadioButton>("maleButton")->setChecked(true);
        click("formatButton");
        // Formatting without the signature box leaves the form's signature null.
        QVERIFY(composer_->formView()->Signature().isNull()); // not asked for
        button<QCheckBox>("electronicSignatureBox")->setChecked(true);
        click("formatButton");
        QVERIFY(!composer_->formView()->Signature().isNull());
        // The box is 58 by 7 mm; at 254 dots an inch this gives 580 by 70 dots, as checked next.
        const QImage page = SignatureOnPage(composer_->formView()->Items(), QRectF(74, 102, 58, 7),
            composer_->formView()->Signature(), 254); // 10 dots a millimetre
        QCOMPARE(page.size(), QSize(580, 70));
        // White parts of the picture leave the panel's colour, black stays black,
        QCOMPARE(QColor(page.pixel(500, 10)), PrescriptionPanelColor());
        QCOMPARE(QColor(page.pixel(150, 35)), QColor(Qt::black));
        // and the signature line under a white part still shows.
        QCOMPARE(QColor(page.pixel(500, 60)), QColor(Qt::black));
    }

    void emailHandsOverTheDocument()
    {
        fill(QStringLiteral("Dana Whitfield"));
        button<QRadioButton>("femaleButton")->setChecked(true);
        click("formatButton");
        // The mail service hands the message to the recording runner exactly once.
        QVERIFY(composer_->EmailPrescription());
        QCOMPARE(runner_->calls.size(), 1);
        // The subject joins the sample header's prescriber name, the patient's name and the form's
        // date.
        QCOMPARE(composer_->LastSubject(),
            QStringLiteral("Prescription from JORDAN A. ELLERY, MD, PhD for Dana Whitfield attached. Date = ")
                + composer_->Current().date);
        const QByteArray rtf = test::ReadAll(composer_->LastAttachmentPath());
        // The attachment must be RTF that holds the patient label and an embedded picture (\pict).
        QVERIFY(rtf.startsWith("{\\rtf"));
        QVERIFY(rtf.contains("Patient's Name:"));
        QVERIFY(rtf.contains("\\pict"));
        QVERIFY(QFileInfo(composer_->LastAttachmentPath())
                    .fileName()
                    .startsWith(QStringLiteral("Prescription for Dana Whitfield")));
        // No picture file is left behind.
        const QStringList left = QDir(MailAttachmentFolder(data_->path())).entryList({ QStringLiteral("*.bmp") });
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
    }

    // Each button is expected to reach the matching lambda installed by open(), which records its
    // argument.
    void buttonsReachTheirServices()
    {
        click("abbreviationsButton");
        QCOMPARE(shownPages_, QStringList { QStringLiteral("AbbreviationsForPrescriptions3.pdf") });
        click("checkInteractionsButton");
        QCOMPARE(checked_.size(), 1);
        QVERIFY(checked_.first().endsWith(QStringLiteral("drug-interactionchecker")));
        composer_->SetPrescriptionLine1(QStringLiteral("Lithium carbonate 300 mg capsule"));
        // SetPrescriptionLine1 writes straight into the first prescription-line edit.
        QCOMPARE(child<QLineEdit>("prescriptionLine1Edit")->text(), QStringLiteral("Lithium carbonate 300 mg capsule"));
    }

    // The form follows the "Do Not Substitute" box, a just-added
    // prescription shows its number, and after "Clear All Fields" or a
    // delete the next one still carries the date field's date.
    void formFollowsTheBoxNumberAndDate()
    {
        QCheckBox *box = button<QCheckBox>("doNotSubstituteBox");
        QVERIFY(!box->isChecked());
        QVERIFY(formTexts().contains(QStringLiteral("Generic Permitted")));
        QVERIFY(!formTexts().contains(QStringLiteral("Do Not Substitute")));

        fill(QStringLiteral("A One"));
        button<QRadioButton>("maleButton")->setChecked(true);
        click("addButton");
        // Right after an add, the form shows the new number and the new row is the current one.
        QVERIFY(formTexts().contains(QStringLiteral("# 1")));
        QCOMPARE(composer_->savedList()->currentItem()->text(0), QStringLiteral("1"));

        click("clearButton");
        box->setChecked(true);
        // A second clear, after the box is checked, still leaves the date picker's value in place.
        click("clearButton");
        fill(QStringLiteral("B Two")); // the same date: the field does not change
        button<QRadioButton>("maleButton")->setChecked(true);
        click("addButton");
        // Exactly one number text may be on the form, and it must be "# 2".
        QCOMPARE(formTexts().filter(QRegularExpression(QStringLiteral("^# [0-9]+$"))),
            QStringList { QStringLiteral("# 2") });
        QVERIFY(formTexts().contains(QStringLiteral("Date: 03/05/26")));
        QVERIFY(formTexts().contains(QStringLiteral("Do Not Substitute")));

        QTreeWidget *list = composer_->savedList();
        // The row is found by an exact match on its number in column 0.
        list->setCurrentItem(list->findItems(QStringLiteral("1"), Qt::MatchExactly, 0).first());
        messages_->answerNext(Answer::Yes);
        click("deleteButton");
        box->setChecked(false);
        fill(QStringLiteral("C Three"));
        button<QRadioButton>("femaleButton")->setChecked(true);
        click("addButton");
        // With only 2 left after deleting 1, the next number is 3.
        QVERIFY(formTexts().contains(QStringLiteral("# 3")));
        QVERIFY(formTexts().contains(QStringLiteral("Date: 03/05/26")));
        QVERIFY(formTexts().contains(QStringLiteral("Generic Permitted")));

        // The stored file read back: every prescription has its date.
        const QList<TaggedRecord> stored = ReadTaggedRecordFile(
            data_->file(QStringLiteral("SavedPrescriptions.txt")), PrescriptionRecord::FieldCount);
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.at(0).text(PrescriptionRecord::Name), QStringLiteral("B Two"));
        QCOMPARE(stored.at(1).text(PrescriptionRecord::Name), QStringLiteral("C Three"));
        for (const TaggedRecord &r : stored)
            QCOMPARE(r.text(PrescriptionRecord::Date), QStringLiteral("03/05/26"));
        QCOMPARE(stored.at(0).text(PrescriptionRecord::DoNotSubstitute), QStringLiteral("1"));
        QCOMPARE(stored.at(1).text(PrescriptionRecord::DoNotSubstitute), QStringLiteral("0"));
        QVERIFY(messages_->messages.isEmpty());
    }

    void medicationListFollowsTheComposer()
    {
        // The condition lists are copied into the data folder before the medication window is
        // opened.
        QVERIFY(data_->seedFromDefaults(QStringLiteral("ADHD_Prescriptions.txt")));
        QVERIFY(data_->seedFromDefaults(QStringLiteral("Depression_Prescriptions.txt")));
        QCheckBox *show = button<QCheckBox>("showMedicationsBox");
        show->setChecked(true);
        QPointer<CPrescriptionMedications> list = composer_->medicationsWindow();
        QVERIFY(list);
        QVERIFY(list->isVisible());
        QCOMPARE(list->condition(), QStringLiteral("ADHD"));
        // Beside the composer, 40 pixels to its right.
        QCOMPARE(list->frameGeometry().left(), composer_->frameGeometry().right() + 1 + 40);
        // Typing reaches the box whole and the list waits for the choice:
        // Enter, or another entry picked from the list.
        QLineEdit *typed = composer_->conditionBox()->lineEdit();
        typed->setFocus();
        typed->selectAll();
        QTest::keyClicks(typed, QStringLiteral("Dep"));
        QVERIFY(typed->text().startsWith(QStringLiteral("Dep")));
        // While text is only being typed, the window keeps showing the old condition.
        QCOMPARE(list->condition(), QStringLiteral("ADHD"));
        QTest::keyClick(typed, Qt::Key_Return);
        QCOMPARE(list->condition(), QStringLiteral("Depression"));
        QCOMPARE(composer_->conditionBox()->currentText(), QStringLiteral("Depression"));
        QVERIFY(list->isVisible());
        // The Down key moves the box from Depression to the next entry, OCD, and the window
        // follows at once.
        QTest::keyClick(composer_->conditionBox(), Qt::Key_Down);
        QCOMPARE(list->condition(), QStringLiteral("OCD"));
        QVERIFY(messages_->messages.isEmpty());
        // The window's signals are emitted directly: a chosen drug fills the first prescription
        // line, and a link goes to showInPopupBrowser.
        emit list->drugTextChosen(QStringLiteral("Zoloft 50 mg tablet"));
        QCOMPARE(child<QLineEdit>("prescriptionLine1Edit")->text(), QStringLiteral("Zoloft 50 mg tablet"));
        emit list->linkRequested(QUrl(QStringLiteral("https://example.org/zoloft")));
        QCOMPARE(popups_, QStringList { QStringLiteral("https://example.org/zoloft") });
        show->setChecked(false);
        // Unchecking the box deletes the window, which nulls the QPointer.
        QTRY_VERIFY(!list);
        QVERIFY(!composer_->medicationsWindow());

        // Closed on its own, the box follows; closed with the composer.
        show->setChecked(true);
        list = composer_->medicationsWindow();
        list->close();
        QTRY_VERIFY(!list);
        // Closing the window by itself also unchecks the box.
        QVERIFY(!show->isChecked());
        show->setChecked(true);
        list = composer_->medicationsWindow();
        QVERIFY(list);
        composer_->close();
        QTRY_VERIFY(!list);
        // The composer is deleted after its close, so the pointer is cleared to keep cleanup from
        // deleting it again.
        composer_ = nullptr;
        QVERIFY(messages_->messages.isEmpty());
    }

    void fitsTheScreen()
    {
        // The minimum size hint must fit within 1280 by 700.
        QVERIFY(composer_->minimumSizeHint().width() <= 1280);
        QVERIFY(composer_->minimumSizeHint().height() <= 700);
        // A screenshot is saved only when CORVANE_SCREENSHOT names a file.
        const QString shot = qEnvironmentVariable("CORVANE_SCREENSHOT");
        if (!shot.isEmpty()) {
            fill(QStringLiteral("Dana Whitfield"));
            button<QRadioButton>("femaleButton")->setChecked(true);
            button<QRadioButton>("refills2")->setChecked(true);
            click("formatButton");
            composer_->formView()->ScrollToForm();
            QVERIFY(composer_->grab().save(shot));
        }
    }

private:
    void open()
    {
        PrescriptionServices services;
        services.mail = std::make_shared<MailService>(MailAttachmentFolder(data_->path()), runner_);
        services.print.showMessage = [this](const QString &text) { printMessages_ << text; };
        services.print.installedPrinters = [] { return QStringList { QStringLiteral("Office") }; };
        // The print dialog refuses unless it is asked for exactly one page; otherwise it sends the
        // printer to a PDF at pdf_ and reports acceptance.
        services.print.runPrintDialog = [this](QPrinter *printer, int pages, QWidget *) {
            if (pages != 1)
                return false;
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf_);
            return true;
        };
        services.showLocalPage = [this](const QString &name) { shownPages_ << name; };
        services.checkInteractions = [this](const QString &address) { checked_ << address; };
        services.showInPopupBrowser = [this](const QString &address) { popups_ << address; };
        // The composer keeps using *store_, so store_ must outlive it; cleanup deletes the
        // composer first for that reason.
        composer_ = new CPrescriptionDialog(services, *store_);
        composer_->resize(1240, 660);
        composer_->show();
        // Waiting until the window is exposed lets geometry checks and mouse clicks work on it.
        QVERIFY(QTest::qWaitForWindowExposed(composer_));
    }
    // Only the form's text items are collected, so its contents can be checked without printing.
    QStringList formTexts() const
    {
        QStringList texts;
        for (const FormItem &item : composer_->formView()->Items()) {
            if (item.kind == FormItem::Kind::Text)
                texts.append(item.text);
        }
        return texts;
    }
    template <class T> T *child(const char *name) { return test::child<T>(composer_, name); }
    template <class T> T *button(const char *name) { return child<T>(name); }
    // A real mouse click makes the button emit clicked as it would for a user.
    void click(const char *name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    // Every patient field except gender is filled, and the date is set to 5 March 2026, which
    // Current().date reads as "03/05/26".
    void fill(const QString &name)
    {
        child<QLineEdit>("nameEdit")->setText(name);
        child<QLineEdit>("address1Edit")->setText(QStringLiteral("12 Elm Street"));
        child<QLineEdit>("address2Edit")->setText(QStringLiteral("Oak Park, IL 60302"));
        child<QLineEdit>("phoneEdit")->setText(QStringLiteral("555-0100"));
        child<QLineEdit>("dobEdit")->setText(QStringLiteral("04/12/1970"));
        child<QLineEdit>("prescriptionLine1Edit")->setText(QStringLiteral("Sertraline 50 mg tablet"));
        child<QLineEdit>("prescriptionLine2Edit")->setText(QStringLiteral("Take one tablet"));
        child<QLineEdit>("dispenseEdit")->setText(QStringLiteral("#30 (thirty)"));
        child<QLineEdit>("sigEdit")->setText(QStringLiteral("by mouth daily"));
        composer_->datePicker()->setDate(QDate(2026, 3, 5));
    }

    std::unique_ptr<test::TempDataFolder> data_;
    std::unique_ptr<ScriptedMessagePresenter> messages_;
    std::unique_ptr<PrescriptionStore> store_;
    std::shared_ptr<test::RecordingMailRunner> runner_;
    // The test owns this pointer; it is deleted in cleanup, or set to null once the composer has
    // deleted itself after closing.
    CPrescriptionDialog *composer_ = nullptr;
    QString pdf_;
    QStringList printMessages_;
    QStringList shownPages_;
    QStringList checked_;
    QStringList popups_;
};

QTEST_MAIN(TestPrescriptionComposer)
#include "test_prescription_composer.moc"
