/*
 * Fills a data folder with a made-up practice: one clinical record for each patient and a series
 * of dated chart entries, all written by a single call to the patient store's own save. One seeded
 * Mersenne Twister inside Generator draws every name, number, note and photo digit, so the order
 * of the draws below fixes the output. Adding, removing or moving a draw changes every later value
 * for the same seed. Patients are made first and their identities are kept locally. Visits are
 * then drawn, sorted by time and turned into patient records that copy those identities.
 */
#include "PracticeGenerator.h"

#include "patients/EntryDateTime.h"
#include "patients/PatientStore.h"
#include "platform/DataFolder.h"

#include <QSet>

#include <algorithm>
#include <random>

namespace corvane {

namespace {
// Picked uniformly by Generator::pick, which reads each entry with fromUtf8, so the accented names
// must stay UTF-8 in the source.
const char *const kFirstNames[] = { "Anna", "Björn", "Carmen", "David", "Élodie", "Frank", "Grace", "Hiroshi", "Inès",
    "José", "Karen", "Liam", "María", "Noah", "Olivia", "Pádraig", "Renée", "Samuel", "Tomás", "Zoë" };
const char *const kLastNames[]
    = { "Anderson", "Brown", "Castillo", "Dubois", "Evans", "Fischer", "García", "Hughes", "Ivanov", "Johnson",
          "Kowalski", "Lefèvre", "Müller", "Nguyen", "O'Brien", "Patel", "Quinn", "Rossi", "Smith", "Yamamoto" };
const char *const kStreets[] = { "Main St", "Oak Avenue", "Maple Drive", "Elm Street", "Rue de la Paix", "Cedar Lane",
    "Lakeview Road", "Hill Street" };
const char *const kCities[] = { "Springfield, IL 62701", "Portland, OR 97201", "Austin, TX 73301",
    "Burlington, VT 05401", "Madison, WI 53703" };
const char *const kOccupations[]
    = { "Teacher", "Nurse", "Engineer", "Student", "Retired", "Accountant", "Carpenter", "Café owner" };
const char *const kSentences[] = {
    "Patient reports improved sleep since the last visit, averaging six to seven hours a night.",
    "Mood described as \"mostly okay\" with occasional irritability in the evenings.",
    "Denies suicidal or homicidal ideation, intent or plan.",
    "Appetite stable; weight unchanged at today's check.",
    "Continues sertraline 100 mg daily with good adherence and no reported side effects.",
    "Discussed sleep hygiene, reduction of caffeine after noon and a regular wake time.",
    "Affect congruent, slightly constricted; thought process linear and goal directed.",
    "Reports two panic episodes this month, both resolving within twenty minutes.",
    "Works part-time; relationship with spouse described as supportive.",
    "Plan: continue current regimen, follow up in four weeks, call sooner if worse.",
    "Insight and judgement fair; no perceptual disturbances elicited.",
    "Reviewed lab results: TSH within normal limits, lithium level 0.7 mmol/L.",
    "Patient was encouraged to keep a mood diary and bring it to the next session.",
    "Concentration reported as variable, worse under stress at work.",
};

class Generator {
public:
    explicit Generator(quint32 seed)
        : rng_(seed)
    {
    }

    // Gives 0 to n - 1 and needs n of at least 1, because the distribution's range is 0 to n - 1.
    // A fresh distribution is made on each call, so rng_ holds all the state.
    int below(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng_)); }
    // N is deduced from the array reference, so a table can grow without any caller changing.
    template <size_t N> QString pick(const char *const (&list)[N]) { return QString::fromUtf8(list[below(int(N))]); }

    // Appends whole sentences until the length reaches targetBytes, so the result is at least that
    // long and overshoots by up to one sentence and its separator. The length is counted in QChar,
    // not bytes. A target of zero or less gives an empty string.
    QString paragraphs(int targetBytes)
    {
        QString out;
        while (out.size() < targetBytes) {
            out += pick(kSentences);
            // One separator in four is a line feed, which gives paragraphs of varying length.
            out += below(4) == 0 ? QStringLiteral("\n") : QStringLiteral(" ");
        }
        return out;
    }

    // Rich text as the note editor stores it: the document, a blank and a
    // line feed.
    QString richNote(int targetBytes)
    {
        QString body = paragraphs(targetBytes);
        // Each line feed becomes an RTF paragraph mark that keeps its line feed.
        body.replace(QLatin1Char('\n'), QStringLiteral("\\par\n"));
        return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 "
                              "Calibri;}}\n\\viewkind4\\uc1\\pard\\f0\\fs22 ")
            + body + QStringLiteral("\\par\n}\n \n");
    }

    // Random hex digits in rows of 128 plus a line feed, so the field has a photo's size without
    // being a real image. The header counts toward kb * 1024, and only whole rows are added, so
    // the length overshoots by less than one 129-character row.
    QString photo(int kb)
    {
        static const char hex[] = "0123456789abcdef";
        QString out = QStringLiteral("{\\rtf1\\ansi{\\pict\\pngblip\\picw640\\pich480"
                                     "\\picwgoal4800\\pichgoal3600\n");
        const int bytes = kb * 1024;
        out.reserve(bytes + 64);
        while (out.size() < bytes) {
            for (int i = 0; i < 128; ++i)
                out.append(QLatin1Char(hex[below(16)]));
            out.append(QLatin1Char('\n'));
        }
        return out + QStringLiteral("}\\par\n}\n \n");
    }

    // The only source of randomness; every draw advances it.
    std::mt19937 rng_;
};

// patient is an index into the local patients vector of GeneratePractice.
struct Visit {
    int patient;
    QDateTime when;
};
} // namespace

bool GeneratePractice(const QString &folder, const PracticeShape &shape, QString *error)
{
    // This is set before the store is made and saved, so the save below writes into `folder`.
    SetDataFolderOverride(folder);
    if (!EnsureDataFolder(error))
        return false;
    Generator g(shape.seed);
    // A store of its own, written out and dropped: the practice is in the
    // files when this returns.
    PatientStore store;

    struct Patient {
        QString id;
        PatientIdentity identity;
    };
    // Holds each patient's id and identity, so every chart entry of that patient repeats them
    // exactly.
    std::vector<Patient> patients;
    QSet<QString> ids;
    for (int p = 0; p < shape.patients; ++p) {
        QString id;
        // Ids run from 1 to 99999999 and are drawn again on a clash, so they stay unique.
        do {
            id = QString::number(1 + g.below(99999999));
        } while (ids.contains(id));
        ids.insert(id);
        PatientIdentity who;
        // The first name below gets the letter for p % 26 and, from p = 26 on, the number p / 26.
        // For example, p = 26 gives "… A.1" and p = 55 gives "… D.2".
        who.lastName = g.pick(kLastNames);
        // Distinct names: the screens tell patients apart by name.
        who.firstName = g.pick(kFirstNames) + QStringLiteral(" %1.").arg(QChar(u'A' + p % 26))
            + (p >= 26 ? QString::number(p / 26) : QString());
        // The year falls in 1940 to 2004, and the day is capped at 28 so every month gives a valid
        // date.
        who.dob = QDate(1940 + g.below(65), 1 + g.below(12), 1 + g.below(28)).toString(QStringLiteral("MM/dd/yyyy"));
        // Street and city are separated by a carriage return and line feed.
        who.address = QStringLiteral("%1 %2\r\n%3").arg(1 + g.below(9999)).arg(g.pick(kStreets), g.pick(kCities));
        who.occupation = g.pick(kOccupations);
        who.telephone = QStringLiteral("(555) %1-%2").arg(100 + g.below(900)).arg(1000 + g.below(9000));
        who.ssn = QStringLiteral("%1-%2-%3").arg(100 + g.below(800)).arg(10 + g.below(89)).arg(1000 + g.below(8999));
        who.insurance1 = QStringLiteral("Blue Shield #%1").arg(g.below(1000000));
        who.contact = QStringLiteral("Spouse (555) 0100");
        who.email = QStringLiteral("patient%1@example.org").arg(p);
        patients.push_back({ id, who });

        ClinicalRecord c;
        c.setText(ClinicalRecord::Id, id);
        c.setText(ClinicalRecord::LastName, who.lastName);
        c.setText(ClinicalRecord::FirstName, who.firstName);
        c.setText(ClinicalRecord::DsmDiagnosisNote, g.richNote(900));
        c.setText(ClinicalRecord::MedicationsNote, g.richNote(700));
        c.setText(ClinicalRecord::LabReportsNote, g.paragraphs(500));
        c.setText(ClinicalRecord::Reserved6, QStringLiteral("Current Medications"));
        c.setText(ClinicalRecord::AllergiesNote, QStringLiteral("NKDA"));
        c.setText(ClinicalRecord::MentalStatusNote, g.richNote(1500));
        // Only even-indexed patients get a photo: with 5 patients, patients 0, 2 and 4 have one. A
        // photoKb of 0 or less gives none.
        if (p % 2 == 0 && shape.photoKb > 0)
            c.setText(ClinicalRecord::Photo, g.photo(shape.photoKb));
        // Clinical records are kept in patient order, one for each patient.
        store.MutableClinicals().append(c);
    }

    // Every patient has a first visit; the rest fall at random over ten years.
    std::vector<Visit> visits;
    const QDateTime start(QDate(2014, 1, 6), QTime(8, 0));
    // The first shape.patients visits go to patients 0, 1, 2 … in turn, and later ones to random
    // patients. When visits are fewer than patients, the last patients get no chart entry. The
    // loop is skipped with no patients, where below(0) would have an empty range.
    for (int v = 0; v < shape.visits && !patients.empty(); ++v) {
        const int p = v < shape.patients ? v : g.below(shape.patients);
        // The start is 6 Jan 2014 at 08:00, plus up to 3649 days and 0 to 35999 seconds, so times
        // fall from 08:00 to 17:59:59.
        const QDateTime when = start.addDays(g.below(3650)).addSecs(g.below(10 * 3600));
        visits.push_back({ p, when });
    }
    // A stable sort keeps equal times in draw order. The notes are drawn after the sort, in time
    // order.
    std::stable_sort(visits.begin(), visits.end(), [](const Visit &a, const Visit &b) { return a.when < b.when; });
    for (const Visit &v : visits) {
        const Patient &who = patients[size_t(v.patient)];
        PatientRecord r;
        r.setText(PatientRecord::Id, who.id);
        r.setText(PatientRecord::LastName, who.identity.lastName);
        r.setText(PatientRecord::FirstName, who.identity.firstName);
        r.setText(PatientRecord::Dob, who.identity.dob);
        r.setText(PatientRecord::Address, who.identity.address);
        r.setText(PatientRecord::Occupation, who.identity.occupation);
        r.setText(PatientRecord::Telephone, who.identity.telephone);
        r.setText(PatientRecord::Date, FormatEntryDate(v.when.date()));
        r.setText(PatientRecord::Time, FormatEntryTime(v.when.time()));
        r.setText(PatientRecord::Ssn, who.identity.ssn);
        r.setText(PatientRecord::Insurance1, who.identity.insurance1);
        r.setText(PatientRecord::Contact, who.identity.contact);
        r.setText(PatientRecord::Email, who.identity.email);
        r.setText(PatientRecord::SoapNote, g.richNote(3300));
        r.setText(PatientRecord::ProgressNote, g.richNote(2400));
        r.setText(PatientRecord::CustomNote, g.paragraphs(1200));
        r.setText(PatientRecord::ReferralNote, g.paragraphs(600));
        r.setText(PatientRecord::ScratchpadNote, QStringLiteral("Data not yet entered."));
        store.MutablePatients().append(r);
    }
    UserMessages messages;
    // Everything reaches the files only here. On failure the error names the folder and then lists
    // each store message, trimmed, on its own line.
    if (!store.SavePatientStore(&messages)) {
        if (error) {
            *error = QStringLiteral("The practice could not be saved in %1").arg(folder);
            for (const QString &text : std::as_const(messages.texts))
                *error += QLatin1Char('\n') + text.trimmed();
        }
        return false;
    }
    return true;
}

} // namespace corvane
