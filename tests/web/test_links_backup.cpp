// The user's links and documents files and their window; backup and restore
// of the data files, also under an open appointments screen.

#include "TestSupport.h"

#include "app/CommandDispatcher.h"
#include "app/CommandTable.h"
#include "app/LinksCommands.h"
#include "appointments/AppointmentGrid.h"
#include "appointments/AppointmentStore.h"
#include "appointments/CAppointmentsDlg.h"
#include "billing/BillingStore.h"
#include "patients/PatientStore.h"
#include "platform/Clock.h"
#include "prescriptions/PrescriptionStore.h"
#include "storage/TaggedRecordFile.h"
#include "web/BackupFiles.h"
#include "web/CBackupRestore.h"
#include "web/CNewLinksDlg.h"
#include "web/LinksFiles.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <sys/stat.h>

using namespace corvane;

namespace {

// Collects each row's name field in the order given, so a test can compare the order that
// ReadLinkRows produced as one list.
QStringList Names(const QList<LinkRow> &rows)
{
    QStringList names;
    for (const LinkRow &r : rows)
        names.append(r.name);
    return names;
}

// Encodes one appointment with the given last name into the tagged record format, giving the bytes
// of an appointments file that holds one record. Different last names give different bytes, which
// lets the backup test tell the backed-up copy from a later working file. The error text is
// dropped, so a failed encode shows up only as a byte mismatch.
QByteArray appointmentFile(const QString &lastName)
{
    QByteArray out;
    QString error;
    const QList<AppointmentRecord> records { MakeAppointmentRecord(lastName, QStringLiteral("Ada"),
        QStringLiteral(" 9:00:00 AM"), QStringLiteral("Tuesday, March 04, 2014"), QStringLiteral("50"), QString(),
        QStringLiteral("7"), QString(), QStringLiteral("0")) };
    EncodeTaggedRecords(records, &out, &error);
    return out;
}

// Returns the file's nine permission bits from POSIX stat, for example 0600 for owner read and
// write only. It returns -1 when stat fails, so a missing path never equals an expected mode.
int Mode(const QString &path)
{
    struct stat st { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

// Each slot gets a fresh temporary data folder and has the scripted presenter catch every message
// and question. The store members are shared by the slots that load or restore appointments.
class TestLinksBackup : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // A new folder for each test keeps files written by one test out of the next.
        folder_ = new test::TempDataFolder;
        SetMessagePresenter(&messages_);
        // Clearing means messageTexts().last() and questionTexts().last() can only come from the
        // current test.
        messages_.clear();
    }
    void cleanup()
    {
        // The presenter is unhooked before the folder is deleted, so nothing reported after the
        // test reaches the member presenter.
        SetMessagePresenter(nullptr);
        delete folder_;
    }

    void linkLines()
    {
        // A line splits at '@', and exactly one whitespace character before it is dropped. Four
        // spaces in "PubMed    @" leave the name "PubMed   " with three spaces, a tab leaves
        // "NIMH", and both "\n" and "\r\n" are stripped from the address.
        LinkRow row;
        QVERIFY(LinkOfLine("PubMed    @https://pubmed.ncbi.nlm.nih.gov/\n", &row));
        QCOMPARE(row.name, QStringLiteral("PubMed   "));
        QCOMPARE(row.address, QStringLiteral("https://pubmed.ncbi.nlm.nih.gov/"));
        QVERIFY(LinkOfLine("NIMH\t@https://www.nimh.nih.gov/\r\n", &row));
        QCOMPARE(row.name, QStringLiteral("NIMH"));
        QCOMPARE(row.address, QStringLiteral("https://www.nimh.nih.gov/"));
        QVERIFY(!LinkOfLine("no address here\n", &row));
        // LinkLine writes the name, four spaces, '@', the address and "\n", the same form that
        // LinkOfLine reads back with three trailing spaces on the name.
        QCOMPARE(LinkLine(QStringLiteral("APA"), QStringLiteral("https://www.psychiatry.org/")),
            QByteArray("APA    @https://www.psychiatry.org/\n"));

        const QByteArray file = "zeta    @z\nAlpha    @a\nnote without address\nbeta    @b\n";
        // ReadLinkRows drops the line without '@' and returns the rows sorted by name.
        QCOMPARE(Names(ReadLinkRows(file)),
            (QStringList { QStringLiteral("Alpha   "), QStringLiteral("beta   "), QStringLiteral("zeta   ") }));
        // Deleting "Lee" keeps "Ann Lee" and the line without an address.
        const QByteArray lees = "Ann Lee    @x\nLee    @y\nplain note\n";
        // The match is on the whole name field as read back, "Lee   ", not on a suffix, so "Ann
        // Lee" stays. Lines without an address are copied through.
        QCOMPARE(WithoutLink(lees, QStringLiteral("Lee   ")), QByteArray("Ann Lee    @x\nplain note\n"));

        // A line longer than 259 bytes is read as several.
        const QByteArray longLine = QByteArray(300, 'a') + '\n';
        // With 300 bytes and a newline, the first line takes 259 bytes and the remaining 41 bytes
        // form the second line.
        QCOMPARE(ListFileLines(longLine).size(), 2);
        QCOMPARE(ListFileLines(longLine).first().size(), 259);
    }

    void documentLines()
    {
        const QByteArray file = "Notes.pdf\nREADME\n\nA guide.htm\n\n";
        // Only non-empty lines containing a dot are listed, sorted, so "README" and the blank
        // lines drop out. WithoutDocument removes the named line and the blank lines but keeps
        // "README".
        QCOMPARE(ReadDocumentRows(file), (QStringList { QStringLiteral("A guide.htm"), QStringLiteral("Notes.pdf") }));
        QCOMPARE(WithoutDocument(file, QStringLiteral("Notes.pdf")), QByteArray("README\nA guide.htm\n"));
    }

    void linksWindow()
    {
        QVERIFY(test::WriteAll(folder_->file(QStringLiteral("Links.txt")),
            "Lee    @https://example.org/lee\nAnn Lee    @https://example.org/ann\nkeep me\n"));
        QVERIFY(
            test::WriteAll(folder_->file(QStringLiteral("UsefulDocuments.txt")), "Present.htm\nMissing.pdf\nno dot\n"));
        QVERIFY(test::WriteAll(folder_->file(QStringLiteral("Present.htm")), "<title>x</title>"));
        QStringList shown;
        // The window gets a callback that receives each address it would open, so the test records
        // openings instead of launching anything.
        CNewLinksDlg window([&](const QString &a) { shown.append(a); });
        window.show();
        // Links.txt has two lines with an address and one note, and UsefulDocuments.txt has two
        // names with a dot, so each list shows two rows.
        QCOMPARE(window.linksList()->topLevelItemCount(), 2);
        QCOMPARE(window.documentsList()->topLevelItemCount(), 2);

        // A link opens its address; a missing document says so and opens nothing.
        emit window.linksList()->itemClicked(window.linksList()->topLevelItem(0), 0);
        QCOMPARE(shown, QStringList { QStringLiteral("https://example.org/ann") });
        QTreeWidgetItem *missing
            = window.documentsList()->findItems(QStringLiteral("Missing.pdf"), Qt::MatchExactly).first();
        emit window.documentsList()->itemClicked(missing, 0);
        QCOMPARE(messages_.messageTexts().last(), QStringLiteral("Can't open Missing.pdf"));
        QCOMPARE(shown.size(), 1);
        QTreeWidgetItem *present
            = window.documentsList()->findItems(QStringLiteral("Present.htm"), Qt::MatchExactly).first();
        emit window.documentsList()->itemClicked(present, 0);
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown.last().startsWith(QStringLiteral("file://")));

        // An empty document field adds nothing.
        const QByteArray before = test::ReadAll(folder_->file(QStringLiteral("UsefulDocuments.txt")));
        // With the document field empty, the file stays byte for byte as it was.
        window.AddDocument();
        QCOMPARE(test::ReadAll(folder_->file(QStringLiteral("UsefulDocuments.txt"))), before);
        window.documentEdit()->setText(QStringLiteral("Handout.pdf"));
        window.AddDocument();
        QCOMPARE(window.documentsList()->topLevelItemCount(), 3);

        // Delete "Lee": asked first, "Ann Lee" and the note survive.
        window.DeleteLink();
        QCOMPARE(messages_.messageTexts().last(), QStringLiteral("Please choose the item to delete."));
        window.linksList()->setCurrentItem(window.linksList()->topLevelItem(1));
        messages_.answerNext(Answer::Yes);
        window.DeleteLink();
        QCOMPARE(messages_.questionTexts().last(), QStringLiteral("Are you sure you want to delete item Lee   ?"));
        QCOMPARE(test::ReadAll(folder_->file(QStringLiteral("Links.txt"))),
            QByteArray("Ann Lee    @https://example.org/ann\nkeep me\n"));
        QCOMPARE(window.linksList()->topLevelItemCount(), 1);
        // No scratch file named Dummy.txt is left in the data folder after the rewrite.
        QVERIFY(!QFileInfo::exists(folder_->file(QStringLiteral("Dummy.txt"))));

        // "Add a Link" needs both fields and reports to the window.
        CAddLinkDialog add(&window);
        add.accept();
        QCOMPARE(messages_.messageTexts().last(), QStringLiteral("Please enter a name for this link"));
        add.nameEdit()->setText(QStringLiteral("CMS"));
        add.accept();
        QCOMPARE(messages_.messageTexts().last(), QStringLiteral("Please enter a URL for this link"));
        add.addressEdit()->setText(QStringLiteral("https://www.cms.gov/"));
        add.accept();
        QCOMPARE(window.linksList()->topLevelItemCount(), 2);
        QVERIFY(test::ReadAll(folder_->file(QStringLiteral("Links.txt"))).endsWith("CMS    @https://www.cms.gov/\n"));
    }

    // A fresh data folder has no list files yet: the window opens on empty
    // lists, and adding makes the files, all without a message.
    void missingListFilesAreEmptyLists()
    {
        CNewLinksDlg window([](const QString &) {});
        QCOMPARE(window.linksList()->topLevelItemCount(), 0);
        CAddLinkDialog add(&window);
        add.nameEdit()->setText(QStringLiteral("CMS"));
        add.addressEdit()->setText(QStringLiteral("https://www.cms.gov/"));
        add.accept();
        // The document field is reached here by its object name.
        window.findChild<QLineEdit *>(QStringLiteral("documentEdit"))->setText(QStringLiteral("Notes.pdf"));
        window.AddDocument();
        QCOMPARE(window.linksList()->topLevelItemCount(), 1);
        QCOMPARE(test::ReadAll(folder_->file(QStringLiteral("UsefulDocuments.txt"))), QByteArray("Notes.pdf\n"));
        QCOMPARE(messages_.messageTexts(), QStringList());

        // A list file that is there but cannot be read is still reported.
        QFile::setPermissions(folder_->file(QStringLiteral("Links.txt")), QFileDevice::WriteOwner);
        if (!QFile(folder_->file(QStringLiteral("Links.txt"))).open(QIODevice::ReadOnly)) {
            // FillLists reloads both lists from their files.
            window.FillLists();
            QCOMPARE(messages_.messageTexts(), QStringList { QStringLiteral("Can't open Links.txt") });
        }
    }

    // The shipped list files, as a first start copies them into the data
    // folder: both lists show their samples, and both kinds back up.
    void shippedListFiles()
    {
        for (const char *name : { "Links.txt", "UsefulDocuments.txt" }) {
            const QString bare = QString::fromLatin1(name);
            // CORVANE_SHIPPED_DATA is a string literal joined to "/" at compile time. QFile::copy
            // fails if the target exists, which the fresh folder rules out.
            QVERIFY2(QFile::copy(QStringLiteral(CORVANE_SHIPPED_DATA "/") + bare, folder_->file(bare)), name);
        }
        CNewLinksDlg window([](const QString &) {});
        QVERIFY(window.linksList()->topLevelItemCount() > 0);
        QVERIFY(window.findChild<QTreeWidget *>(QStringLiteral("documentsList"))->topLevelItemCount() > 0);
        QCOMPARE(messages_.messageTexts(), QStringList());
        QString error;
        // Each kind backs up only when its working files exist, and otherwise error holds the
        // reason.
        QVERIFY2(BackupFiles(BackupKind::Links, &error), qPrintable(error));
        QVERIFY2(BackupFiles(BackupKind::UsefulDocuments, &error), qPrintable(error));
    }

    void backupAndRestore()
    {
        QString error;
        // A missing working file is reported, never "successfully backed up".
        QVERIFY(!BackupFiles(BackupKind::Appointments, &error));
        QVERIFY(error.contains(QStringLiteral("SavedAppointments.txt")));

        const QString working = folder_->file(QStringLiteral("SavedAppointments.txt"));
        const QByteArray first = appointmentFile(QStringLiteral("First"));
        QVERIFY(test::WriteAll(working, first));
        // Once the working file exists, the backup succeeds and the copy matches it byte for byte.
        QVERIFY(BackupFiles(BackupKind::Appointments, &error));
        const QString copy = QDir(BackupFolder()).filePath(QStringLiteral("SavedAppointments.txt"));
        QCOMPARE(test::ReadAll(copy), first);
        // The copy is readable by its owner only, and the backup folder is closed to group and
        // others.
        QCOMPARE(Mode(copy), 0600);
        QCOMPARE(Mode(BackupFolder()), 0700);
        // The working file now differs from the backup, so the restore can be seen.
        QVERIFY(test::WriteAll(working, appointmentFile(QStringLiteral("Second"))));
        RestorePlan plan;
        QStringList kept;
        // PrepareRestore builds the plan for one kind. RestoreFiles copies the backup over the
        // working file and lists in kept each working file it set aside, here the one holding the
        // "Second" bytes.
        QVERIFY(PrepareRestore(BackupKind::Appointments, &plan, &error));
        QVERIFY(RestoreFiles(plan, &error, &kept));
        QCOMPARE(test::ReadAll(working), first);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(test::ReadAll(kept.first()), appointmentFile(QStringLiteral("Second")));
    }

    void restoreUnderOpenAppointmentsScreen()
    {
        // The fixed clock is set to the record's own date and time.
        ManualClock clock(QDateTime(QDate(2014, 3, 4), QTime(9, 0)));
        AppointmentStore &store = appointments_;
        store.Load(test::Presented());
        const auto record = MakeAppointmentRecord(QStringLiteral("Okafor"), QStringLiteral("Ada"),
            QStringLiteral(" 9:00:00 AM"), QStringLiteral("Tuesday, March 04, 2014"), QStringLiteral("50"), QString(),
            QStringLiteral("7"), QString(), QLatin1String(kDefaultAppointmentColour));
        QVERIFY(store.Append(record, test::Presented()));
        QString error;
        // The backup is taken while the store holds one record. The record is then removed and
        // saved, so the working file has none while the backup still has one.
        QVERIFY(BackupFiles(BackupKind::Appointments, &error));

        CAppointmentsDlg *screen = CAppointmentsDlg::OpenAppointmentsScreen(appointments_, patients_, {}, nullptr);
        QVERIFY(screen);
        store.RemoveAt(0);
        QVERIFY(store.Save(test::Presented()));
        // The grid is redrawn from the emptied store before the restore.
        screen->ShowCurrentView();
        QCOMPARE(store.Records().size(), 0);

        // The restore goes through the program's own command, dialog and hooks.
        CommandDispatcher dispatcher;
        QWidget frame;
        // This registers the links and backup commands on the dispatcher, with frame as the parent
        // widget and the three stores as the ones the restore works on.
        ConnectLinksAndBackup(&dispatcher, &frame, { appointments_, billing_, prescriptions_ });
        // Yes answers the confirmation the restore asks for.
        messages_.answerNext(Answer::Yes);
        bool acted = false;
        // dispatch opens the dialog modally and blocks in its event loop. The zero-delay timer
        // fires inside that loop, finds the dialog as the active modal widget, presses restore and
        // then rejects it so that dispatch returns; without the timer the test would wait at
        // dispatch.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<CBackupRestore *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->SelectKind(BackupKind::Appointments);
            dialog->findChild<QPushButton *>(QStringLiteral("restoreButton"))->click();
            acted = true;
            dialog->reject();
        });
        dispatcher.dispatch(cmd::BackupRestore);
        // This shows that the timer really ran inside the modal loop.
        QVERIFY(acted);
        QVERIFY(messages_.messageTexts().last().startsWith(QStringLiteral("Files successfully restored.\n")));
        // The store was reloaded from the restored file and holds the record again.
        QCOMPARE(store.Records().size(), 1);
        // The open screen follows the store's change by itself.
        auto shown = [screen] {
            for (int r = 0; r < screen->grid()->rowCount(); ++r) {
                for (int c = 0; c < screen->grid()->columnCount(); ++c) {
                    const QTableWidgetItem *item = screen->grid()->item(r, c);
                    if (item && item->text().contains(QStringLiteral("Okafor")))
                        return true;
                }
            }
            return false;
        };
        QTRY_VERIFY(shown());
        screen->close();
        // The screen returned by OpenAppointmentsScreen is closed and deleted here by the test.
        delete screen;
    }

private:
    // The stores of the process while the test runs.
    AppointmentStore appointments_;
    BillingStore billing_;
    PrescriptionStore prescriptions_;
    PatientStore patients_;
    // The folder is created in init and deleted in cleanup.
    test::TempDataFolder *folder_ = nullptr;
    // This presenter is installed for each test. answerNext scripts the reply to the next
    // question, and the recorded texts let the test check what was shown.
    ScriptedMessagePresenter messages_;
};

// QTEST_MAIN creates the QApplication that the widgets need and runs each slot between init and
// cleanup.
QTEST_MAIN(TestLinksBackup)
#include "test_links_backup.moc"
