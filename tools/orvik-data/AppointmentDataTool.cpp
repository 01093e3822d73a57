/*
 * Implements the "appointments" commands of orvik-data over a folder's appointment file. generate
 * appends made-up appointments to the records already there, choosing numbers not yet used. dump
 * prints each record as one compact JSON line holding its field texts and the date and time parsed
 * from them. check tells whether the file reads cleanly and writes back byte for byte, then counts
 * records whose date or time cannot be read and numbers that repeat. AppointmentDataCommand picks
 * the command from the first argument and gathers output and errors in two strings, and
 * RunAppointmentDataCommand writes them out and returns the exit code: 0 success, 1 a failure or
 * damage, 2 a usage error.
 */
#include "AppointmentDataTool.h"

#include "appointments/AppointmentStore.h"
#include "appointments/VisitTypes.h"
#include "storage/TaggedRecordFile.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>

#include <cstdio>
#include <limits>

namespace corvane {

namespace {
const char *const kUsage = "usage:\n"
                           "  orvik-data appointments generate DIR --appointments N [--seed S]\n"
                           "  orvik-data appointments dump FILE\n"
                           "  orvik-data appointments check DIR\n";

// The messages of a read, each without its surrounding blanks.
QStringList trimmedMessages(const TaggedReadResult &read)
{
    QStringList texts;
    for (const QString &text : read.messages)
        texts.append(text.trimmed());
    return texts;
}

// Finds the flag and reads the argument after it as a whole number. It returns false when the flag
// is absent, is the last argument, or is followed by something that is not a number. In the last
// two cases *value is set to 0 before returning false, so "--seed x" leaves the seed at 0 rather
// than at its default.
bool option(const QStringList &args, const QString &name, qint64 *value)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0)
        return false;
    bool ok = false;
    *value = at + 1 < args.size() ? args.at(at + 1).toLongLong(&ok) : 0;
    return ok;
}

QString fileIn(const QString &dir)
{
    return QDir(dir).filePath(QLatin1String(kAppointmentFileName));
}

const char *const kLastNames[]
    = { "Abbott", "Baptiste", "Chen", "Dorsey", "Ekwueme", "Fournier", "Garza", "Haddad", "Ivanova", "Jensen" };
const char *const kFirstNames[]
    = { "Ana", "Brian", "Chloe", "Dmitri", "Esther", "Farid", "Grace", "Hugo", "Ines", "Jamal" };

int generate(const QStringList &args, QString *out, QString *err)
{
    qint64 count = 0;
    qint64 seed = 1;
    // A folder and a count are required. The count must fit in an int because GenerateAppointments
    // takes one, so a count above that is refused as a usage error rather than cut short.
    if (args.size() < 2 || !option(args, QStringLiteral("--appointments"), &count) || count < 0
        || count > std::numeric_limits<int>::max()) {
        err->append(QLatin1String(kUsage));
        return 2;
    }
    // The return value is ignored. A missing --seed keeps 1, while a --seed with no number after
    // it gives 0, as option writes 0 before failing.
    option(args, QStringLiteral("--seed"), &seed);
    QString error;
    if (!GenerateAppointments(args.at(1), int(count), quint32(seed), &error)) {
        err->append(error + QLatin1Char('\n'));
        return 1;
    }
    out->append(QStringLiteral("added %1 appointments in %2\n")
                    .arg(count)
                    .arg(QFileInfo(fileIn(args.at(1))).absoluteFilePath()));
    return 0;
}

int dump(const QStringList &args, QString *out, QString *err)
{
    if (args.size() < 2) {
        err->append(QLatin1String(kUsage));
        return 2;
    }
    // Accepts either a folder, whose appointment file is then read, or a path to the file itself.
    const QString path = QFileInfo(args.at(1)).isDir() ? fileIn(args.at(1)) : args.at(1);
    TaggedReadResult read;
    const QList<TaggedRecord> records = ReadTaggedRecordFile(path, AppointmentRecord::FieldCount, &read);
    const QStringList messages = trimmedMessages(read);
    for (const TaggedRecord &r : records) {
        const AppointmentWhen w = ParseWhenTexts(r.text(AppointmentRecord::Date), r.text(AppointmentRecord::Time));
        QJsonObject line;
        line.insert(QStringLiteral("fields"), QJsonArray::fromStringList(r.texts()));
        // The parsed parts come in a fixed order: year, month, day, hour, minute, weekday, slot.
        line.insert(QStringLiteral("when"), QJsonArray { w.year, w.month, w.day, w.hour, w.minute, w.weekday, w.slot });
        out->append(QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));
    }
    for (const QString &m : messages)
        err->append(m + QLatin1Char('\n'));
    // The records that could be read are printed even when the read gave messages, but any message
    // makes the exit code 1.
    return messages.isEmpty() ? 0 : 1;
}

int check(const QStringList &args, QString *out, QString *err)
{
    if (args.size() < 2) {
        err->append(QLatin1String(kUsage));
        return 2;
    }
    const QString path = fileIn(args.at(1));
    const QString name = QLatin1String(kAppointmentFileName);
    // A file that does not exist is not damage: it is reported and the command still succeeds.
    if (!QFileInfo::exists(path)) {
        out->append(name + QStringLiteral(": missing\n"));
        return 0;
    }
    QByteArray bytes;
    if (!ReadWholeFile(path, &bytes)) {
        out->append(name + QStringLiteral(": DAMAGED: cannot be read\n"));
        return 1;
    }
    const TaggedReadResult result = ParseTaggedRecords(bytes, AppointmentRecord::FieldCount);
    QByteArray rewritten;
    // Parsing alone is not enough: the records must also encode back to exactly the bytes read.
    // Any difference is reported as damage, even when the parse itself flagged none.
    const bool exact = EncodeTaggedRecords(result.records, &rewritten, nullptr) && rewritten == bytes;
    if (result.damaged || !exact) {
        out->append(QStringLiteral("%1: DAMAGED: %2 records readable\n").arg(name).arg(result.records.size()));
        for (const QString &m : result.messages)
            out->append(QStringLiteral("  ") + m.trimmed() + QLatin1Char('\n'));
        return 1;
    }
    // Unreadable dates and repeated numbers are legal in the file but worth
    // knowing: such appointments cannot be opened, or open the wrong one.
    int unreadable = 0;
    int repeated = 0;
    QSet<QString> numbers;
    // The first record with a given number is not counted; each later one is. For example, three
    // records numbered 1200 add 2 to the repeated count.
    for (const TaggedRecord &r : result.records) {
        const AppointmentWhen w = ParseWhenTexts(r.text(AppointmentRecord::Date), r.text(AppointmentRecord::Time));
        if (!w.hasDate() || !w.hasTime())
            ++unreadable;
        const QString number = r.text(AppointmentRecord::Number);
        if (numbers.contains(number))
            ++repeated;
        numbers.insert(number);
    }
    out->append(QStringLiteral("%1: %2 appointments, %3 bytes, %4 with unreadable date or time, "
                               "%5 repeated numbers, ok\n")
                    .arg(name)
                    .arg(result.records.size())
                    .arg(bytes.size())
                    .arg(unreadable)
                    .arg(repeated));
    return 0;
}
} // namespace

bool GenerateAppointments(const QString &folder, int count, quint32 seed, QString *error)
{
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    const QString path = fileIn(folder);
    TaggedReadResult read;
    QList<TaggedRecord> records = ReadTaggedRecordFile(path, AppointmentRecord::FieldCount, &read);
    // Any message from reading the existing file stops the run before anything is written. The
    // file on disk is then left as it was rather than replaced by the records that could be read.
    if (!read.messages.isEmpty()) {
        *error = trimmedMessages(read).join(QLatin1Char('\n'));
        return false;
    }
    QSet<QString> numbers;
    for (const TaggedRecord &r : std::as_const(records))
        numbers.insert(r.text(AppointmentRecord::Number));

    // With the same seed and the same existing file, a run gives the same appointments.
    QRandomGenerator random { seed };
    const QStringList types = VisitTypeEntries();
    QDate day(2015, 1, 5);
    int hour = 9;
    // The first number falls in 1000 to 1999. Later numbers count up from there, skipping any
    // already in the file or already given out in this run.
    quint32 nextNumber = 1000 + random.bounded(1000u);
    for (int i = 0; i < count; ++i) {
        // The minute is 0 or 30 with even odds. About one record in three writes its date and time
        // in the calendar forms and the rest in the screen forms, so the file holds both.
        const int minute = random.bounded(2) ? 30 : 0;
        const bool calendarForm = random.bounded(3) == 0;
        const QString date = calendarForm ? CalendarDateText(day) : ScreenDateText(day);
        const QString time = calendarForm ? CalendarTimeText(hour, minute) : ScreenTimeText(QTime(hour, minute));
        while (numbers.contains(QString::number(nextNumber)))
            ++nextNumber;
        const QString number = QString::number(nextNumber++);
        numbers.insert(number);
        // The colour has a random hue with fixed saturation 60 and value 250. It is stored as blue
        // * 65536 + green * 256 + red, so red (255, 0, 0) gives 255 and blue (0, 0, 255) gives
        // 16711680.
        const QColor colour = QColor::fromHsv(random.bounded(360), 60, 250);
        // About one record in four gets a note of two lines joined by CR LF, so the file also
        // holds a field with a line break inside.
        records.append(MakeAppointmentRecord(QLatin1String(kLastNames[random.bounded(10)]),
            QLatin1String(kFirstNames[random.bounded(10)]), time, date, QString::number(random.bounded(2) ? 50 : 25),
            types.at(random.bounded(int(types.size()))), number,
            random.bounded(4) == 0 ? QStringLiteral("Bring the intake form.\r\nCall if late.") : QString(),
            QString::number(colour.blue() * 65536 + colour.green() * 256 + colour.red())));
        // Appointments fill the hours 9 to 16, eight a day. After 16 the day moves on, and a
        // Friday jumps three days, so 16:00 on a Friday is followed by 9:00 on the Monday.
        if (++hour > 16) {
            hour = 9;
            day = day.addDays(day.dayOfWeek() == 5 ? 3 : 1);
        }
    }
    QString written;
    // The old records and the new ones are written together as one whole file.
    if (!WriteTaggedRecordFile(path, records, &written)) {
        *error = written.trimmed();
        return false;
    }
    return true;
}

// An unknown or missing command prints the usage and returns 2.
int AppointmentDataCommand(const QStringList &args, QString *out, QString *err)
{
    const QString command = args.value(0);
    if (command == QLatin1String("generate"))
        return generate(args, out, err);
    if (command == QLatin1String("dump"))
        return dump(args, out, err);
    if (command == QLatin1String("check"))
        return check(args, out, err);
    err->append(QLatin1String(kUsage));
    return 2;
}

int RunAppointmentDataCommand(const QStringList &args)
{
    QString out;
    QString err;
    const int code = AppointmentDataCommand(args, &out, &err);
    // Both texts are converted to the local 8-bit encoding; standard output is written before
    // standard error.
    const QByteArray o = out.toLocal8Bit();
    const QByteArray e = err.toLocal8Bit();
    std::fwrite(o.constData(), 1, size_t(o.size()), stdout);
    std::fwrite(e.constData(), 1, size_t(e.size()), stderr);
    return code;
}

} // namespace corvane
