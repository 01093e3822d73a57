/*
 * Reads, checks and writes the practice's fee schedule file, and keeps the current schedule for
 * the screens. ParseFeeSchedule starts from the built-in entries and applies the file's fee, add
 * and hide lines one at a time through applyLine; the first bad line rejects the whole file.
 * FeeScheduleBytes writes a schedule back as lines that the parser accepts. FeeScheduleStore ties
 * the two to a file: Load parses it, falls back to the built-in schedule and keeps a copy of a
 * damaged file, and Save writes the file before it replaces the current schedule.
 */
#include "billing/FeeSchedule.h"

#include "billing/BillingCodes.h"
#include "platform/DataFolder.h"
#include "platform/Windows1252.h"
#include "storage/SafeSave.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace corvane {

namespace {
const char kFirstLine[] = "Corvane fee schedule 1";
constexpr int kMaxCodeLength = 10;
constexpr int kMaxServiceLength = 200;

// Accepts 1 to 10 characters, each a digit or a letter below character code 128. For example,
// "A1B" passes, but "" and "A1 B" do not.
bool isCode(const QString &code)
{
    if (code.isEmpty() || code.size() > kMaxCodeLength)
        return false;
    for (const QChar c : code) {
        if (!(c.isDigit() || (c.unicode() < 128 && c.isLetter())))
            return false;
    }
    return true;
}

// One entry line read into the schedule; the reason in *error when it is
// not one.
bool applyLine(const QStringList &fields, FeeSchedule *s, QSet<QString> *named, QString *error)
{
    const QString kind = fields.value(0);
    // The expected count includes the kind itself: "add", code, amount and service make 4 fields.
    // An unknown kind maps to 0.
    const int expected = kind == QLatin1String("fee") ? 3
        : kind == QLatin1String("add")                ? 4
        : kind == QLatin1String("hide")               ? 2
                                                      : 0;
    if (expected == 0) {
        *error = QStringLiteral("\"%1\" is not one of fee, add or hide").arg(kind);
        return false;
    }
    if (fields.size() != expected) {
        *error = QStringLiteral("\"%1\" needs %2 fields separated by TABs, not %3")
                     .arg(kind)
                     .arg(expected)
                     .arg(fields.size());
        return false;
    }
    const QString code = fields.at(1);
    if (!isCode(code)) {
        *error = QStringLiteral("\"%1\" is not a code (letters and digits, at most 10)").arg(code);
        return false;
    }
    if (expected >= 3 && !IsFeeText(fields.at(2))) {
        *error = QStringLiteral("\"%1\" is not a fee (write it as 120 or $120.00)").arg(fields.at(2));
        return false;
    }
    const QString key = kind + QLatin1Char(' ') + code;
    // Two marks per code are kept in `named`. "<kind> <code>" catches a kind that is repeated for
    // one code. "code <code>" is set once a code has a fee or add line, so a second fee or add for
    // it fails while a hide may still follow. For example, "add X9 ..." followed by "fee X9 ..."
    // fails as "named twice".
    if (named->contains(key) || (kind != QLatin1String("hide") && named->contains(QStringLiteral("code ") + code))) {
        *error = QStringLiteral("the code %1 is named twice").arg(code);
        return false;
    }
    named->insert(key);
    const int at = s->indexOf(code);
    // A code already in the list, such as a built-in one, cannot be added again.
    if (kind == QLatin1String("add")) {
        if (at >= 0) {
            *error = QStringLiteral("the code %1 is already in the list").arg(code);
            return false;
        }
        // The service is trimmed before the 1 to 200 check. The fee is stored as typed, so
        // "$1,200.00" keeps its "$" and its comma.
        const QString service = fields.at(3).trimmed();
        if (service.isEmpty() || service.size() > kMaxServiceLength) {
            *error = QStringLiteral("the service of %1 must be 1 to %2 characters").arg(code).arg(kMaxServiceLength);
            return false;
        }
        s->entries.append({ code, service, fields.at(2), false, false });
        named->insert(QStringLiteral("code ") + code);
        return true;
    }
    // Fee and hide only change an existing entry, so a hide for a practice's own code must come
    // after its add line.
    if (at < 0) {
        *error
            = QStringLiteral("the code %1 is not in the list (a code of your own needs an add line first)").arg(code);
        return false;
    }
    if (kind == QLatin1String("fee")) {
        s->entries[at].fee = fields.at(2);
        named->insert(QStringLiteral("code ") + code);
    } else {
        // Hiding keeps the entry and its fee; Offered leaves it out.
        s->entries[at].hidden = true;
    }
    return true;
}

// A TAB would split a field, and a CR or LF would split a line, when the file is read back.
bool fieldFits(const QString &text, QString *error)
{
    if (text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        *error = QStringLiteral("The fee schedule was not saved: \"%1\" holds a TAB or a line break.").arg(text);
        return false;
    }
    // The characters UnstorableCharacters reports are listed in the message.
    const QString bad = UnstorableCharacters(text);
    if (!bad.isEmpty()) {
        *error
            = QStringLiteral("The fee schedule was not saved: it holds characters that cannot be stored: %1").arg(bad);
        return false;
    }
    return true;
}
} // namespace

FeeSchedule FeeSchedule::BuiltIn()
{
    FeeSchedule s;
    for (const BillingCharge &c : BuiltInFeeSchedule())
        s.entries.append({ c.code, c.service, c.fee, false, true });
    return s;
}

QList<BillingCharge> FeeSchedule::Offered() const
{
    QList<BillingCharge> out;
    for (const FeeScheduleEntry &e : entries) {
        if (!e.hidden)
            out.append({ e.code, e.service, e.fee });
    }
    return out;
}

int FeeSchedule::indexOf(const QString &code) const
{
    // A linear, case-sensitive scan that returns the first match, or -1 when the code is absent.
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).code == code)
            return i;
    }
    return -1;
}

bool IsFeeText(const QString &text)
{
    // Compiled once. "120", "$120.00", "1,200.5" and "123456789" match; "1,20", "1200.", ".50" and
    // any ten-digit number do not.
    static const QRegularExpression fee(QStringLiteral(R"(^\$?(\d{1,3}(,\d{3})+|\d{1,9})(\.\d{1,2})?$)"));
    return fee.match(text).hasMatch();
}

bool ParseFeeSchedule(const QByteArray &bytes, FeeSchedule *schedule, QString *error)
{
    // Checked on the raw bytes, before decoding.
    if (bytes.contains('\0')) {
        *error = QStringLiteral("the file holds a zero byte");
        return false;
    }
    // Lines are split on LF and a trailing CR is chopped, so files with CRLF and files with LF
    // line ends read alike.
    const QStringList lines = DecodeWindows1252(bytes).split(QLatin1Char('\n'));
    // Starting from the built-in entries lets codes the file does not name keep their built-in fee
    // and order; added codes follow them.
    FeeSchedule s = FeeSchedule::BuiltIn();
    QSet<QString> named;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (i == 0) {
            // The first line must match exactly once its CR is removed; leading spaces or a
            // missing line fail.
            if (line != QLatin1String(kFirstLine)) {
                *error = QStringLiteral("line 1: the file does not start with \"%1\"").arg(QLatin1String(kFirstLine));
                return false;
            }
            continue;
        }
        // Only a '#' in the first column makes a note; an indented '#' line is read as an entry
        // and fails.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QString why;
        if (!applyLine(line.split(QLatin1Char('\t')), &s, &named, &why)) {
            *error = QStringLiteral("line %1: %2").arg(i + 1).arg(why);
            return false;
        }
    }
    *schedule = s;
    return true;
}

bool FeeScheduleBytes(const FeeSchedule &schedule, QByteArray *bytes, QString *error)
{
    // The file is written with CRLF line ends, which the parser accepts.
    QString text = QLatin1String(kFirstLine) + QStringLiteral("\r\n");
    text += QStringLiteral("# The practice's fees, kept by the superbill screen (\"Fee Schedule\").\r\n"
                           "# fee<TAB>code<TAB>amount, add<TAB>code<TAB>amount<TAB>service, hide<TAB>code\r\n");
    QString hidden;
    for (const FeeScheduleEntry &e : schedule.entries) {
        // The field checks run before the code and fee checks, so a TAB or an unstorable character
        // gets its own message. On any failure *bytes stays untouched.
        if (!fieldFits(e.code, error) || !fieldFits(e.fee, error) || !fieldFits(e.service, error))
            return false;
        if (!isCode(e.code) || !IsFeeText(e.fee)) {
            *error
                = QStringLiteral("The fee schedule was not saved: %1 %2 is not a code with a fee.").arg(e.code, e.fee);
            return false;
        }
        // A built-in entry writes only its code and fee, because the parser takes its service from
        // the built-in list. The practice's own codes carry their trimmed service.
        if (e.builtIn)
            text += QStringLiteral("fee\t%1\t%2\r\n").arg(e.code, e.fee);
        else
            text += QStringLiteral("add\t%1\t%2\t%3\r\n").arg(e.code, e.fee, e.service.trimmed());
        if (e.hidden)
            hidden += QStringLiteral("hide\t%1\r\n").arg(e.code);
    }
    *bytes = EncodeWindows1252(text + hidden);
    return true;
}

FeeScheduleStore::FeeScheduleStore(const QString &path, QObject *parent)
    : QObject(parent)
    , path_(path)
{
}

QString FeeScheduleStore::path() const
{
    // An empty path is resolved on every call rather than stored.
    return path_.isEmpty() ? GetDataFilePath(QLatin1String(kFeeScheduleFileName)) : path_;
}

void FeeScheduleStore::Load(UserMessages *messages)
{
    // Set before reading, so IsLoaded is true even when the file is missing or damaged.
    loaded_ = true;
    const QString file = path();
    const QString name = QFileInfo(file).fileName();
    FeeSchedule read = FeeSchedule::BuiltIn();
    QFile f(file);
    // A missing file is no error; the built-in schedule is used.
    if (f.exists()) {
        QString error;
        if (!f.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("it cannot be opened (%1)").arg(f.errorString());
        } else if (ParseFeeSchedule(f.readAll(), &read, &error)) {
            error.clear();
        }
        if (!error.isEmpty()) {
            // The built-in schedule is used rather than anything partly read.
            read = FeeSchedule::BuiltIn();
            // The copy is named after the file plus ".damaged-" and the local time as
            // yyyyMMdd-HHmmss. QFile::copy does not overwrite, so when the copy fails the message
            // simply leaves out where the file is kept. The damaged file itself stays in place.
            const QString kept = file + QStringLiteral(".damaged-")
                + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
            const QString where = QFile::copy(file, kept)
                ? QStringLiteral(" The file is kept as \"%1\".").arg(QFileInfo(kept).fileName())
                : QString();
            Tell(messages,
                QStringLiteral("The fee schedule \"%1\" could not be read: %2.%3 The built-in fee schedule is used "
                               "until the fee schedule is saved again.")
                    .arg(name, error, where));
        }
    }
    // Only the entries are compared, so reloading an unchanged file emits nothing.
    if (read.entries != schedule_.entries) {
        schedule_ = read;
        emit changed();
    }
}

bool FeeScheduleStore::Save(const FeeSchedule &schedule, UserMessages *messages)
{
    QByteArray bytes;
    QString error;
    // The bytes are built first, so nothing is written when a field cannot be stored.
    if (!FeeScheduleBytes(schedule, &bytes, &error) || !SaveFileSafely(path(), bytes, &error)) {
        Tell(messages, error);
        return false;
    }
    // The current schedule is replaced only after the write succeeded, and changed() is emitted
    // even when the content is unchanged.
    schedule_ = schedule;
    emit changed();
    return true;
}

} // namespace corvane
