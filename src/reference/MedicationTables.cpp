/*
 * Holds the built-in medication tables as literal rows and turns them into MedicationTable values
 * with columns, widths and link settings. Med records feed two row builders: TypedRows makes flat
 * six-column rows with a type column, and GroupedRows makes the five-column classified layout with
 * group headings. Each public table is built once, in a function-local static, on first use, and
 * the references handed out stay valid for the program's lifetime. TreatmentTable picks a table by
 * exact condition name, DrugLabelAddress builds the DailyMed search link for each row, and
 * MoodMedicationsText with WriteMoodMedications export the classified anti-depressant table as a
 * Windows-1252 text file.
 */
#include "reference/MedicationTables.h"

#include "platform/DataFolder.h"
#include "platform/Windows1252.h"

#include <QFile>
#include <QUrl>

namespace corvane {

namespace {

// Field order is name, brand, dose, effects, type. Four-value initialisers leave type null, which
// S turns into an empty cell.
struct Med {
    const char *name;
    const char *brand;
    const char *dose;
    const char *effects;
    const char *type = nullptr; // the anti-anxiety and anti-depressant tables only
};

// A null pointer becomes an empty QString, so absent notes and types give empty cells instead of a
// crash.
QString S(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// Medication rows of the six-column tables: Medication, Common, Type, Dose,
// Side Effects, Link.
QList<QStringList> TypedRows(std::initializer_list<Med> meds)
{
    QList<QStringList> rows;
    // The cells are reordered to the six columns: the type goes third although it is the Med's
    // last field. The link is built from the medication name.
    for (const Med &m : meds)
        rows.append({ S(m.name), S(m.brand), S(m.type), S(m.dose), S(m.effects), DrugLabelAddress(S(m.name)) });
    return rows;
}

// Groups of the classified tables: a heading row with the group name (and
// an optional note in the second column), the medications indented by two
// spaces, an empty row between groups.
struct Group {
    const char *name;
    const char *note;
    std::initializer_list<Med> meds;
};

// Separator rows are added only between groups, never before the first or after the last, and each
// holds five empty cells to match the five columns.
QList<QStringList> GroupedRows(std::initializer_list<Group> groups)
{
    QList<QStringList> rows;
    bool first = true;
    for (const Group &g : groups) {
        if (!first)
            rows.append(QStringList(5));
        first = false;
        // A heading row carries the group name and its note (for example "(TeCA)") and no link.
        rows.append({ S(g.name), S(g.note), QString(), QString(), QString() });
        for (const Med &m : g.meds) {
            // The two-space indent applies only to the shown name; the link is built from the
            // unindented name, so the indent never reaches the DailyMed query.
            rows.append(
                { QStringLiteral("  ") + S(m.name), S(m.brand), S(m.dose), S(m.effects), DrugLabelAddress(S(m.name)) });
        }
    }
    return rows;
}

// These five headers and the five widths below are paired by position and must stay the same
// length as the rows GroupedRows builds.
const QStringList kClassifiedColumns = { QStringLiteral("Medication"), QStringLiteral("Common"), QStringLiteral("Dose"),
    QStringLiteral("Side Effects"), QStringLiteral("Link") };
const QList<int> kClassifiedWidths = { 90, 80, 100, 200, 400 };

// The rows are taken by value and moved in, so a temporary from GroupedRows is not copied again.
MedicationTable Classified(QList<QStringList> rows)
{
    MedicationTable t;
    t.columns = kClassifiedColumns;
    t.widths = kClassifiedWidths;
    t.rows = std::move(rows);
    // Index 4 is the "Link" column of the five-column layout.
    t.linkColumn = 4;
    t.captionColumn = 1;
    return t;
}

namespace {

// The pain medications by class: a heading row per class, then its
// medications.
struct PainClass {
    const char *name;
    std::initializer_list<Med> meds;
};
// Each class becomes one heading row followed by its medications in the order listed here; none of
// these entries sets a type.
const std::initializer_list<PainClass> kPainClasses = {
    { "NSAIDs",
        { { "Acetylsalicylic acid", "Aspirin", "325-650 mg every 4-6 h (max 4 g/day)",
              "GI bleeding; no use under 18 (Reye's syndrome)" },
            { "Diclofenac", "Voltaren", "50 mg 2-3 times daily (max 150 mg/day)",
                "GI bleeding, heart attack and stroke risk" },
            { "Diflunisal", "Dolobid", "1000 mg, then 500 mg every 8-12 h", "GI bleeding, kidney harm" },
            { "Etodolac", "Lodine", "200-400 mg every 6-8 h (max 1000 mg/day)", "GI bleeding, kidney harm" },
            { "Ibuprofen", "Advil, Motrin", "200-800 mg every 6-8 h (max 3200 mg/day)",
                "GI bleeding; raises lithium levels" },
            { "Indomethacin", "Indocin", "25-50 mg 2-3 times daily",
                "GI bleeding, headache, confusion in the elderly" },
            { "Ketorolac", "Toradol", "10 mg every 4-6 h, 5 days at most (max 40 mg/day)",
                "GI bleeding, kidney failure; short-term use only" },
            { "Ketoprofen", "Orudis", "50-75 mg 3-4 times daily (max 300 mg/day)", "GI bleeding, kidney harm" },
            { "Meloxicam", "Mobic", "7.5-15 mg once daily", "GI bleeding, heart attack and stroke risk" },
            { "Nabumetone", "Relafen", "1000-2000 mg daily", "GI upset, kidney harm" },
            { "Naproxen", "Aleve, Naprosyn", "250-500 mg twice daily", "GI bleeding; raises lithium levels" },
            { "Oxaprozin", "Daypro", "600-1200 mg once daily (max 1800 mg/day)", "GI bleeding, kidney harm" },
            { "Sulindac", "Clinoril", "150-200 mg twice daily", "GI bleeding, kidney harm" },
            { "Salsalate", "Disalcid", "1000 mg 3 times daily or 1500 mg twice daily",
                "Tinnitus at high doses; less GI bleeding" } } },
    { "Tricyclic Antidepressants",
        { { "Amitriptyline", "Elavil", "10-25 mg at bedtime, up to 75-150 mg",
              "Sedation, dry mouth, cardiac conduction; dangerous in overdose" },
            { "Nefopam", "Acupan", "30-90 mg 3 times daily (not marketed in the US)",
                "Nausea, sweating, fast heart rate; not with seizures or MAOIs" },
            { "Nortriptyline", "Pamelor", "10-25 mg at bedtime, up to 75-150 mg",
                "Less sedating than amitriptyline; cardiac conduction" } } },
    { "Psychotropic agents",
        { { "Ketamine", "Ketalar", "Specialist use only (low-dose infusion)",
              "Dissociation, raised blood pressure, misuse" },
            { "Tetrahydrocannabinol", "Marinol (dronabinol)", "2.5-10 mg twice daily",
                "Dizziness, psychosis, dependence" },
            { "Venlafaxine", "Effexor XR", "75-225 mg daily", "Nausea, raised blood pressure, withdrawal" } } },
    { "Anticonvulsants: commonly used for neuropathic pain",
        { { "Carbamazepine", "Tegretol", "100-200 mg twice daily, up to 1200 mg/day",
              "Drowsiness, low sodium, severe rash (HLA-B*1502); many interactions" },
            { "Gabapentin", "Neurontin", "300 mg at bedtime, up to 900-3600 mg/day in 3 doses",
                "Sedation, dizziness; misuse with opioids" },
            { "Pregabalin", "Lyrica", "75-150 mg twice daily (max 600 mg/day)",
                "Dizziness, weight gain, edema; misuse" } } },
    { "Centrally Acting",
        { { "Acetaminophen", "Tylenol", "500-1000 mg every 6 h (max 3-4 g/day)",
            "Liver damage in overdose or with heavy drinking" } } },
    { "COX-2 Inhibitors",
        { { "Celecoxib", "Celebrex", "100-200 mg twice daily",
            "Heart attack and stroke risk; not with sulfonamide allergy" } } },
    { "Opiates and Morphinomimetics (Relieve nausea and vomiting with Phenergan)",
        { { "Buprenorphine", "Butrans, Belbuca", "Patch 5-20 mcg/h weekly",
              "Breathing depression (ceiling effect); can precipitate withdrawal" },
            { "Codeine", "Tylenol #3 (with acetaminophen)", "15-60 mg every 4-6 h (max 360 mg/day)",
                "Needs CYP2D6: weak with fluoxetine or paroxetine; constipation" },
            { "Hydrocodone", "Zohydro ER, Hysingla ER", "Extended release for opioid-tolerant patients",
                "Breathing depression, dependence" },
            { "Hydrocodone + acetaminophen", "Norco, Vicodin", "5/325 mg 1-2 tablets every 4-6 h",
                "Count all acetaminophen; dependence" },
            { "Meperidine", "Demerol", "50-150 mg every 3-4 h, short-term", "Seizures; never with MAO inhibitors" },
            { "Oxycodone", "Roxicodone, OxyContin", "5-15 mg every 4-6 h", "Breathing depression, dependence" },
            { "Tapentadol", "Nucynta", "50-100 mg every 4-6 h (max 600 mg/day)",
                "Serotonin syndrome with SSRIs or SNRIs; seizures" },
            { "Tramadol", "Ultram", "50-100 mg every 4-6 h (max 400 mg/day)",
                "Seizures; serotonin syndrome with antidepressants" } } },
    { "Antihistamines",
        { { "Hydroxyzine", "Vistaril, Atarax", "25-100 mg up to 4 times daily",
            "Sedation, dry mouth, QT prolongation" } } },
};

} // namespace

// Both pain tables share these rows, and only the width of the side-effects column differs:
// PainTable passes 100 and the "Chronic Pain" treatment passes 500.
MedicationTable MakePainTable(int effectsWidth)
{
    MedicationTable t;
    t.columns = { QStringLiteral("Class"), QStringLiteral("Medication"), QStringLiteral("Common"),
        QStringLiteral("Dose"), QStringLiteral("Side Effects / Contraindications"), QStringLiteral("Link") };
    // Six widths for the six columns; the link column is the widest at 500.
    t.widths = { 100, 100, 100, 100, effectsWidth, 500 };
    for (const PainClass &c : kPainClasses) {
        // The class heading fills only column 0. Medication rows leave column 0 empty, so a class
        // is read from the nearest heading above.
        t.rows.append({ S(c.name), QString(), QString(), QString(), QString(), QString() });
        for (const Med &m : c.meds)
            t.rows.append({ QString(), S(m.name), S(m.brand), S(m.dose), S(m.effects), DrugLabelAddress(S(m.name)) });
    }
    // Index 5 is "Link" in the six-column pain layout.
    t.linkColumn = 5;
    t.captionColumn = 1;
    return t;
}

// Expects the six-cell rows of TypedRows, in the order Medication, Common, Type, Dose, Side
// Effects, Link.
MedicationTable TypedTable(QList<QStringList> rows)
{
    MedicationTable t;
    t.columns = { QStringLiteral("Medication"), QStringLiteral("Common"), QStringLiteral("Type"),
        QStringLiteral("Dose"), QStringLiteral("Side Effects"), QStringLiteral("Link") };
    t.widths = { 70, 70, 50, 100, 100, 240 };
    t.rows = std::move(rows);
    // The link sits in the last of the six columns, as in the pain table.
    t.linkColumn = 5;
    t.captionColumn = 1;
    return t;
}

} // namespace

// Builds the link by writing " + " as " and ", upper-casing the name and percent-encoding
// everything but unreserved characters and spaces, which then become '+'. For example,
// "Hydrocodone + acetaminophen" gives query=HYDROCODONE+AND+ACETAMINOPHEN.
QString DrugLabelAddress(const QString &drug)
{
    QString query = drug;
    query.replace(QLatin1String(" + "), QLatin1String(" and "));
    return QStringLiteral("https://dailymed.nlm.nih.gov/dailymed/search.cfm?labeltype=all&query=")
        + QString::fromLatin1(QUrl::toPercentEncoding(query.toUpper(), QByteArrayLiteral(" ")))
              .replace(QLatin1Char(' '), QLatin1Char('+'));
}

const MedicationTable &AntiAnxietyTable()
{
    // The type text ("BENZO") is the Med's fifth value and lands in the "Type" column.
    static const MedicationTable table = TypedTable(TypedRows({
        { "Alprazolam", "Xanax", "0.5-4 mg daily in 3 doses", "Drowsiness; dependence, rebound anxiety", "BENZO" },
        { "Lorazepam", "Ativan", "2-6 mg daily in 2-3 doses", "Drowsiness; short acting, dependence", "BENZO" },
        { "Clonazepam", "Klonopin", "0.5-4 mg daily in 2 doses", "Drowsiness, unsteadiness; long acting", "BENZO" },
        { "Diazepam", "Valium", "2-10 mg 2-4 times daily", "Drowsiness; long-acting metabolites", "BENZO" },
    }));
    return table;
}

const MedicationTable &AntiDepressantTable()
{
    // These rows are separate from the classified table below, so an edit to one leaves the other
    // as it is.
    static const MedicationTable table = TypedTable(TypedRows({
        { "Fluoxetine", "Prozac", "20-80 mg daily", "Sexual side effects, insomnia", "SSRI" },
        { "Sertraline", "Zoloft", "50-200 mg daily", "Sexual side effects, GI upset", "SSRI" },
        { "Paroxetine", "Paxil", "20-50 mg daily", "Sexual side effects, weight gain, withdrawal", "SSRI" },
        { "Escitalopram", "Lexapro", "10-20 mg daily", "Sexual side effects, nausea", "SSRI" },
        { "Bupropion", "Wellbutrin", "150-450 mg daily", "Few sexual effects; seizure risk", "NDRI" },
        { "Venlafaxine", "Effexor", "75-225 mg daily", "Nausea, raised blood pressure, withdrawal", "SNRI" },
        { "Mirtazapine", "Remeron", "15-45 mg at bedtime", "Sleepiness, appetite and weight gain", "NaSSA" },
        { "Citalopram", "Celexa", "20-40 mg daily", "Sexual side effects; QT prolongation above 40 mg", "SSRI" },
        { "Duloxetine", "Cymbalta", "40-60 mg daily (max 120 mg)", "Nausea; also eases neuropathic pain", "SNRI" },
    }));
    return table;
}

const MedicationTable &PainTable()
{
    // The narrow side-effects column; the treatment view builds its own copy with a 500 width.
    static const MedicationTable table = MakePainTable(100);
    return table;
}

const MedicationTable &ClassifiedAntiDepressantTable()
{
    // The groups appear in this order with separator rows between them. The "Depression" treatment
    // and the export both use this same instance.
    static const MedicationTable table = Classified(GroupedRows({
        { "SSRIs", nullptr,
            { { "Citalopram", "Celexa", "20-40 mg daily", "Sexual side effects; QT prolongation above 40 mg" },
                { "Escitalopram", "Lexapro", "10-20 mg daily", "Sexual side effects, nausea" },
                { "Paroxetine", "Paxil", "20-50 mg daily",
                    "Sexual side effects, weight gain, discontinuation symptoms" },
                { "Fluoxetine", "Prozac", "20-80 mg daily", "Sexual side effects, activation, insomnia" },
                { "Sertraline", "Zoloft", "50-200 mg daily", "Sexual side effects, diarrhea" } } },
        { "SNRIs", nullptr,
            { { "Duloxetine", "Cymbalta", "40-60 mg daily (max 120 mg)", "Nausea, dry mouth; eases neuropathic pain" },
                { "Venlafaxine", "Effexor XR", "75-225 mg daily",
                    "Nausea, raised blood pressure, discontinuation symptoms" },
                { "Desvenlafaxine", "Pristiq", "50 mg daily", "Nausea, raised blood pressure" },
                { "Milnacipran", "Savella", "50 mg twice daily (max 200 mg/day)",
                    "Nausea, fast heart rate; US approval for fibromyalgia" } } },
        { "TetraCyclic", "(TeCA)",
            { { "Mirtazapine", "Remeron", "15-45 mg at bedtime", "Sleepiness, appetite and weight gain" } } },
        { "Augmentation", nullptr,
            { { "Buspirone", "Buspar", "15-60 mg daily in 2-3 doses", "Dizziness, nausea" },
                { "Bupropion", "Wellbutrin XL", "150-450 mg daily", "Insomnia; seizure risk; few sexual effects" } } },
        { "TCAs", nullptr,
            { { "Nortriptyline", "Pamelor", "50-150 mg daily", "Dry mouth, constipation; check blood levels" },
                { "Imipramine", "Tofranil", "75-300 mg daily",
                    "Anticholinergic effects, low blood pressure on standing" },
                { "Amitriptyline", "Elavil", "50-300 mg daily", "Sedation, weight gain; dangerous in overdose" } } },
        { "Others", nullptr,
            { { "Liothyronine", "Cytomel", "25-50 mcg daily (augmentation)", "Palpitations, anxiety" },
                { "Lithium", "Lithobid", "300-1200 mg daily to a level of 0.6-1.0 mEq/L",
                    "Tremor, thirst; narrow safety margin, check levels" } } },
    }));
    return table;
}

const MedicationTable *TreatmentTable(const QString &condition)
{
    // All five local tables below are constructed the first time this function runs, because every
    // declaration comes before the first return.
    static const MedicationTable bipolar = Classified(GroupedRows({
        { "Maintenance and Bipolar Depression", nullptr,
            { { "Lamotrigine", "Lamictal", "25 mg daily, raised slowly to 200 mg over 6 weeks",
                  "Serious rash: titrate slowly, halve with valproate" },
                { "Lurasidone", "Latuda", "20-120 mg daily with food (bipolar depression)",
                    "Akathisia, nausea, sleepiness" } } },
    }));
    // A second pain table with a wide side-effects column, independent of PainTable's static.
    static const MedicationTable pain = MakePainTable(500);
    static const MedicationTable ptsd = Classified(GroupedRows({
        { "SSRIs", nullptr,
            { { "Sertraline", "Zoloft", "50-200 mg daily", "Sexual side effects, GI upset" },
                { "Paroxetine", "Paxil", "20-50 mg daily", "Sexual side effects, weight gain" } } },
        { "Alpha-2 Agonists", nullptr,
            { { "Guanfacine", "Tenex", "1-3 mg at bedtime", "Low blood pressure, sleepiness; taper to stop" } } },
        { "Mood Stabilizers", nullptr,
            { { "Lithium carbonate", "Lithobid", "300-1200 mg daily to a level of 0.6-1.0 mEq/L",
                  "Tremor, thirst; check levels" },
                { "Divalproex sodium", "Depakote", "250-500 mg twice daily, to 60 mg/kg/day at most",
                    "Weight gain, tremor, liver and pancreas harm; not in pregnancy" } } },
        { "Anti-Psychotics", nullptr,
            { { "Clozapine", "Clozaril", "12.5 mg, raised slowly to 300-450 mg daily",
                "Only for resistant psychotic symptoms; neutropenia: blood counts required" } } },
    }));
    static const MedicationTable rls = Classified(GroupedRows({
        { "Dopamine Agonists", nullptr,
            { { "Ropinirole", "Requip", "0.25 mg 1-3 h before bedtime, up to 4 mg",
                "Nausea, augmentation of symptoms, impulse-control problems" } } },
    }));
    static const MedicationTable autism = Classified(GroupedRows({
        { "Serotonin Agonists / Antagonists", nullptr,
            { { "Risperidone", "Risperdal", "0.25-3 mg daily (irritability)",
                  "Weight gain, prolactin rise, sleepiness" },
                { "Aripiprazole", "Abilify", "2-15 mg daily (irritability)", "Weight gain, akathisia, sleepiness" },
                { "Ziprasidone", "Geodon", "20-80 mg twice daily with food", "QT prolongation, sleepiness" } } },
        { "SSRIs", nullptr,
            { { "Escitalopram", "Lexapro", "5-20 mg daily", "Activation, nausea" },
                { "Citalopram", "Celexa", "10-40 mg daily", "Activation; QT prolongation above 40 mg" },
                { "Fluoxetine", "Prozac", "10-40 mg daily", "Activation, insomnia" } } },
        { "Opioid Antagonists", nullptr,
            { { "Naltrexone", "Revia", "0.5-2 mg/kg daily (self-injury, hyperactivity)",
                "Nausea; blocks opioid pain relief" } } },
    }));
    // Names are compared exactly and with case. "Anxiety", "OCD" and "Psychosis" get null here and
    // are shown as text instead.
    if (condition == QLatin1String("Bipolar Disorder"))
        return &bipolar;
    if (condition == QLatin1String("Chronic Pain"))
        return &pain;
    // Depression reuses the shared classified table instead of a copy.
    if (condition == QLatin1String("Depression"))
        return &ClassifiedAntiDepressantTable();
    if (condition == QLatin1String("PTSD"))
        return &ptsd;
    if (condition == QLatin1String("Restless Leg Syndrome"))
        return &rls;
    if (condition == QLatin1String("Autism"))
        return &autism;
    return nullptr;
}

// The list is in ordinal order: "PTSD" sorts before "Psychosis" because an upper-case 'T' has a
// lower code than a lower-case 's'.
QStringList ConditionNames()
{
    return { QStringLiteral("Anxiety"), QStringLiteral("Autism"), QStringLiteral("Bipolar Disorder"),
        QStringLiteral("Chronic Pain"), QStringLiteral("Depression"), QStringLiteral("OCD"), QStringLiteral("PTSD"),
        QStringLiteral("Psychosis"), QStringLiteral("Restless Leg Syndrome") };
}

// Only the file name is returned; where it is looked up is left to the caller.
QString TreatmentTextFile(const QString &condition)
{
    if (condition == QLatin1String("Anxiety"))
        return QStringLiteral("TreatmentOfAnxiety.txt");
    if (condition == QLatin1String("OCD"))
        return QStringLiteral("TreatmentOfOCD.txt");
    return QString();
}

// Each row yields exactly five lines: missing cells become empty lines and any cell past the fifth
// is dropped. A separator row gives five empty lines, and a heading row gives its name, its note
// and three empty lines.
QByteArray MoodMedicationsText(const MedicationTable &table)
{
    QByteArray out;
    for (const QStringList &row : table.rows) {
        for (int i = 0; i < 5; ++i) {
            // Indented medication names keep their two leading spaces in the export.
            const QString cell = i < row.size() ? row.at(i) : QString();
            for (QChar c : cell) {
                const int b = Windows1252Byte(c.unicode());
                // A character that Windows1252Byte reports as having no byte (a negative result)
                // is written as '?', so the export always has one byte per UTF-16 unit.
                out.append(b >= 0 ? char(b) : '?');
            }
            out.append("\r\n");
        }
    }
    return out;
}

// Always exports the classified anti-depressant table, in the format of MoodMedicationsText.
bool WriteMoodMedications(QString *error)
{
    // An export rewritten at every start: no sync needed, and a half-written
    // file is replaced at the next start.
    QFile file(GetDataFilePath(QStringLiteral("MoodMedications.txt")));
    const QByteArray text = MoodMedicationsText(ClassifiedAntiDepressantTable());
    // Failure means any of three cases: the open fails, fewer bytes are written than the text
    // holds, or the flush fails. Truncate removes an older, longer file's tail.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size() || !file.flush()) {
        // A null error pointer is allowed; the failure is then reported only through the return
        // value.
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace corvane
