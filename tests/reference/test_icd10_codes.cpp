// The shipped ICD-10-CM list and the DSM-IV-TR mapping: every code of the
// DSM code list maps to a billable ICD-10-CM code of the list (or is marked
// as having none), codes split since the mapping was made are carried on to
// their billable codes, and the picker's search finds codes by code or words.
#include "reference/DsmCodes.h"
#include "reference/Icd10Codes.h"
#include "reference/ReferenceTexts.h"

#include <QtTest>

using namespace corvane;

// Most tests read the list built into the program through Icd10CodeList::Shipped;
// noMappingAndColumnTexts parses its own small texts, and the search tests go through Icd10Search.
class TestIcd10Codes : public QObject {
    Q_OBJECT

private slots:
    void listNamesItsSourceAndYear()
    {
        const Icd10CodeList &list = Icd10CodeList::Shipped();
        // The source text is printed on failure so a mismatch shows what the list names.
        QVERIFY2(list.source().contains(QLatin1String("2026")), qPrintable(list.source()));
        // A category such as F33 is in the list but not billable while its subcode F33.1 is, and
        // Icd10Text joins code and title with one space.
        QVERIFY(list.codes().size() > 1500);
        const Icd10Code *f331 = list.find(QStringLiteral("F33.1"));
        QVERIFY(f331 && f331->billable);
        QCOMPARE(Icd10Text(*f331), QStringLiteral("F33.1 Major depressive disorder, recurrent, moderate"));
        QVERIFY(!list.find(QStringLiteral("F33"))->billable);
    }

    // Collects every DSM code that has neither a mapping nor a no-mapping mark and reports them
    // all together at the end instead of stopping at the first; each mapped code must exist in the
    // list and be billable.
    void everyDsmCodeMapsOrIsMarked()
    {
        const Icd10CodeList &list = Icd10CodeList::Shipped();
        QStringList unmapped;
        for (const QString &line : ReferenceTextLines(kDsmCodeText)) {
            const DsmCodeLine dsm = SplitDsmCodeLine(line);
            // ForDsmLine takes the condition as well as the code, the same pair a DSM line splits
            // into.
            const QStringList codes = list.ForDsmLine(dsm.code, dsm.condition);
            if (codes.isEmpty() && !list.HasNoMapping(dsm.code))
                unmapped << dsm.code;
            for (const QString &code : codes) {
                const Icd10Code *c = list.find(code);
                QVERIFY2(c && c->billable, qPrintable(dsm.code + QLatin1String(" -> ") + code));
            }
        }
        QVERIFY2(unmapped.isEmpty(), qPrintable(unmapped.join(QLatin1Char(' '))));
    }

    // Expected lists are compared in order, so ForDsmLine must give its codes in this order; a
    // code carried on to several billable codes, like 290.41, yields all of them, and an unknown
    // code yields an empty list.
    void mappings_data()
    {
        QTest::addColumn<QString>("dsm");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("icd10");
        QTest::newRow("exact") << "296.32"
                               << "Major Depressive Disorder, Recurrent, Moderate"
                               << QStringList { QStringLiteral("F33.1") };
        QTest::newRow("split since 2018") << "290.41"
                                          << "Vascular Dementia, With Delirium"
                                          << QStringList { QStringLiteral("F01.511"), QStringLiteral("F01.518") };
        QTest::newRow("substance") << "292.89"
                                   << "Amphetamine Intoxication"
                                   << QStringList { QStringLiteral("F15.122"), QStringLiteral("F15.222"),
                                          QStringLiteral("F15.922") };
        QTest::newRow("substance and kind")
            << "291.89"
            << "Alcohol-Induced Anxiety Disorder"
            << QStringList { QStringLiteral("F10.180"), QStringLiteral("F10.280"), QStringLiteral("F10.980") };
        QTest::newRow("outside chapter F")
            << "332.1"
            << "Neuroleptic-Induced Parkinsonism" << QStringList { QStringLiteral("G21.11") };
        QTest::newRow("V code") << "V71.01"
                                << "Adult Antisocial Behavior" << QStringList { QStringLiteral("Z72.811") };
        QTest::newRow("unknown") << "123.45"
                                 << "Nothing" << QStringList();
    }
    void mappings()
    {
        QFETCH(QString, dsm);
        QFETCH(QString, condition);
        QFETCH(QStringList, icd10);
        QCOMPARE(Icd10CodeList::Shipped().ForDsmLine(dsm, condition), icd10);
    }

    // Read takes the code list text, the mapping text and a third, empty text; "# source: test"
    // sets the source to "test", and the target NoDx marks 999.1 as having no code, so ForDsmCode
    // gives nothing while HasNoMapping is true.
    void noMappingAndColumnTexts()
    {
        const Icd10CodeList list = Icd10CodeList::Read(
            "# source: test\ncode\tbillable\ttitle\nF99\t1\tMental disorder, not otherwise specified\n",
            "# source\nicd9\ticd10\tflags\n999.1\tNoDx\t01000\n300.9\tF99\t10000\n", QByteArray());
        QVERIFY(list.HasNoMapping(QStringLiteral("999.1")));
        QVERIFY(list.ForDsmCode(QStringLiteral("999.1")).isEmpty());
        QVERIFY(!list.HasNoMapping(QStringLiteral("300.9")));
        QCOMPARE(list.source(), QStringLiteral("test"));
        // Icd10Column prints "none" only when told the code has no mapping and an empty text
        // otherwise; codes are joined with ", ", and beyond three only the first three and a count
        // show, five giving "A, B, C +2 more".
        QCOMPARE(Icd10Column({}, true), QStringLiteral("none"));
        QCOMPARE(Icd10Column({}), QString());
        QCOMPARE(
            Icd10Column({ QStringLiteral("F10.182"), QStringLiteral("F10.282") }), QStringLiteral("F10.182, F10.282"));
        QCOMPARE(Icd10Column({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                     QStringLiteral("E") }),
            QStringLiteral("A, B, C +2 more"));
    }

    // A query matches a code with or without its dot and in any letter case, or title words in any
    // order; the second column is the hit the search must rank first.
    void searchByCodeOrWords_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("first");
        QTest::newRow("code") << "F33.1"
                              << "F33.1";
        QTest::newRow("code without dot") << "f331"
                                          << "F33.1";
        QTest::newRow("words in any order") << "moderate recurrent major"
                                            << "F33.1";
        QTest::newRow("word start first") << "insomnia"
                                          << "F51.01";
        QTest::newRow("Z code") << "z63.4"
                                << "Z63.4";
    }
    void searchByCodeOrWords()
    {
        QFETCH(QString, query);
        QFETCH(QString, first);
        const Icd10Search search;
        const QList<int> found = search.Find(query);
        QVERIFY(!found.isEmpty());
        QCOMPARE(search.entries().at(found.first()).code, first);
        // Every hit must be billable and contain every lower-case query word in its code, its code
        // without the dot, or its title.
        for (int i : found) {
            const Icd10Code &c = search.entries().at(i);
            QVERIFY(c.billable);
            const QString text = (c.code + QString(c.code).remove(QLatin1Char('.')) + c.title).toLower();
            for (const QString &word : query.toLower().split(QLatin1Char(' ')))
                QVERIFY2(text.contains(word), qPrintable(c.code));
        }
        // A query of only spaces and one matching nothing both give no hits; the second argument
        // caps the number of hits, 7 here.
        QVERIFY(search.Find(QStringLiteral("   ")).isEmpty());
        QVERIFY(search.Find(QStringLiteral("xyzzy")).isEmpty());
        QCOMPARE(search.Find(QStringLiteral("disorder"), 7).size(), 7);
    }
};

QTEST_MAIN(TestIcd10Codes)
#include "test_icd10_codes.moc"
