/*
 * Checks that ConnectDrugPicker gives the patient screens a pickDrug service. That service opens
 * CSelectDrug over the data folder's drug file and returns the name chosen there.
 */
#include "ModalDriver.h"
#include "TestSupport.h"

#include "app/DrugCommands.h"
#include "patients/PatientScreenServices.h"
#include "patients/PatientStore.h"
#include "prescriptions/drugs/CSelectDrug.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace corvane;

// The patient record screen's "Warnings" and "Patient Education" reach the
// drug picker over the data folder's drug file.
class TestDrugPickerWiring : public QObject {
    Q_OBJECT
private slots:
    void pickDrugOpensThePicker()
    {
        corvane::test::TempDataFolder folder;
        QVERIFY(corvane::test::WriteAll(
            folder.file(QStringLiteral("SortedDrugsHowSupplied.csv")), "Zoloft,50 mg,tablet\nLexapro,10 mg,tablet\n"));
        PatientStore store;
        PatientScreens screens(store);
        QSignalSpy changed(&screens, &PatientScreens::changed);
        ConnectDrugPicker(screens);
        QVERIFY(bool(screens.services().pickDrug));
        // Connecting emits changed exactly once.
        QCOMPARE(changed.size(), 1);

        // Runs once the modal picker is open: typing "zol" and pressing Return picks the first
        // match, Zoloft. done records that the callback ran.
        auto done = corvane::test::whenModalOpens<CSelectDrug>([](CSelectDrug &picker) {
            auto *field = corvane::test::child<QLineEdit>(&picker, "drugFilter");
            QTest::keyClicks(field, QStringLiteral("zol"));
            QTest::keyClick(field, Qt::Key_Return);
        });
        QCOMPARE(screens.services().pickDrug(nullptr), QStringLiteral("Zoloft"));
        QVERIFY(*done);
    }
};

QTEST_MAIN(TestDrugPickerWiring)
#include "test_drug_picker_wiring.moc"
