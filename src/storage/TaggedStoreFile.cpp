/*
 * Tracks the health of one record file across loads and saves. loadInto calls noteFileAsRead
 * before reading, then checkEmptyFile, then tookNoteOf. tookNoteOf decides whether the records
 * read are kept, keeps a damaged original aside with KeepDamagedFileAside (a hard link, or a
 * copy), and sets refused_ and keptCurrent_, which the save paths consult. Stamps (device, inode,
 * size, modification time) identify the file at path(), so the same damage is told once and a save
 * refuses a file replaced since it was read. The destructor stores the vouched record count in a
 * shared hidden file, which checkEmptyFile later uses to question an empty file.
 */
#include "storage/TaggedStoreFile.h"

#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "storage/SafeSave.h"
#include "storage/SystemCalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {
// Why a file that is there could not be read, in words.
QString unreadableReason(int errorNumber)
{
    switch (errorNumber) {
    case EISDIR:
        return QStringLiteral("it is a folder, not a file");
    case EINVAL:
        return QStringLiteral("it is not a plain file");
    case EACCES:
    case EPERM:
        return QStringLiteral("permission to read it is refused");
    case EIO:
        return QStringLiteral("the disk reported an error");
    case ELOOP:
        return QStringLiteral("it is a symbolic link that leads back to itself, not to a file");
    default:
        return QStringLiteral("error code %1").arg(errorNumber);
    }
}

// The C locale makes the text independent of the user's locale settings.
QString number(qint64 n)
{
    return QLocale::c().toString(n);
}

// Copies a file to a new one that must not exist yet, synced, owner only.
bool copyFile(const QString &from, const QString &to, int *errorNumber)
{
    SystemCalls &sys = SystemCalls::instance();
    // The target is opened with O_EXCL, so a name that is already taken fails with EEXIST;
    // KeepDamagedFileAside takes that as a cue to try its next name.
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        *errorNumber = errno;
        return false;
    }
    const QByteArray target = QFile::encodeName(to);
    const int out = sys.open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        *errorNumber = errno;
        ::close(in);
        return false;
    }
    // One 1 MiB buffer is reused for every chunk.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), size_t(buffer.size()));
        // A read interrupted by a signal is retried, not taken as an error.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *errorNumber = errno;
            ok = false;
            break;
        }
        if (n == 0)
            break;
        // The first failed write ends the copy; ok stays false, so the partial target is removed
        // below.
        if (!WriteTaggedBytes(out, buffer.constData(), n, errorNumber)) {
            ok = false;
            break;
        }
    }
    ::close(in);
    // The copy is synced only when every byte was written. The close error is recorded only when
    // nothing failed earlier, so the first errno wins.
    if (ok && sys.fsync(out) != 0) {
        *errorNumber = errno;
        ok = false;
    }
    if (sys.close(out) != 0 && ok) {
        *errorNumber = errno;
        ok = false;
    }
    // A failed copy leaves nothing behind under the candidate name.
    if (!ok)
        sys.unlink(target.constData());
    return ok;
}

// Whether anything is at `path`, a link leading nowhere included.
bool somethingAt(const QString &path)
{
    struct stat st;
    // lstat rather than stat, so a dangling link still counts as something.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The hidden file that remembers, per record file, how many records it held
// when a store last ended with it: one line "<count> <bare name>" each.
QString countsPath()
{
    return GetDataFilePath(QStringLiteral(".orvik-record-counts"));
}

// Each line is split at its first blank: "12 chart.dat" gives chart.dat → 12. A line with no
// blank, a leading blank or a count that is not a number is skipped, and so is the empty piece
// after the final newline. A later duplicate name overwrites an earlier one. A missing file gives
// an empty map.
QMap<QString, qint64> readCounts()
{
    QMap<QString, qint64> counts;
    QByteArray text;
    if (!ReadWholeFile(countsPath(), &text))
        return counts;
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype blank = line.indexOf(' ');
        bool ok = false;
        const qint64 n = line.left(blank).toLongLong(&ok);
        if (blank > 0 && ok)
            counts.insert(QFile::decodeName(line.mid(blank + 1)), n);
    }
    return counts;
}

// Written beside and renamed over the old one, not synced: a count lost
// with a power cut only means an empty file is not questioned once.
void writeCounts(const QMap<QString, qint64> &counts)
{
    QByteArray text;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        text += QByteArray::number(it.value()) + ' ' + QFile::encodeName(it.key()) + '\n';
    const QByteArray path = QFile::encodeName(countsPath());
    const QByteArray temp = path + ".new";
    // O_NOFOLLOW refuses a symbolic link at the temporary name.
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    int errorNumber = 0;
    const bool written = ::ftruncate(fd, 0) == 0 && WriteTaggedBytes(fd, text.constData(), text.size(), &errorNumber);
    // The rename is done only when the write and the close both succeeded. Otherwise the temporary
    // file is removed and the old counts stay.
    if (::close(fd) == 0 && written && ::rename(temp.constData(), path.constData()) == 0)
        return;
    ::unlink(temp.constData());
}

// Counts the records of a file and keeps none of them.
class CountingSink : public TaggedRecordSink {
public:
    // Nothing is stored; ReadRecordFile still reports recordsRead.
    void reserve(qsizetype) override { }
    void add(TaggedRecord &&) override { }
};

// stat follows links and both files must exist. Equal device and inode means the same file, so two
// hard links of one file match.
bool sameFile(const QString &a, const QString &b)
{
    struct stat sa;
    struct stat sb;
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
        && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
} // namespace

TaggedStoreFile::TaggedStoreFile(const QString &bareName, int fieldCount, const QString &recordsName)
    : bareName_(bareName)
    , fieldCount_(fieldCount)
    , recordsName_(recordsName.isEmpty() ? QStringLiteral("records") : recordsName)
{
}

QString TaggedStoreFile::path() const
{
    return GetDataFilePath(bareName_);
}

// A count is stored only when it is known and the file at path() still has the stamp taken when it
// was vouched. The shared file is not rewritten when it already holds that count.
TaggedStoreFile::~TaggedStoreFile()
{
    if (vouchedRecords_ < 0 || !(stampOf(path()) == vouched_))
        return;
    QMap<QString, qint64> counts = readCounts();
    if (counts.value(bareName_, -1) == vouchedRecords_)
        return;
    counts.insert(bareName_, vouchedRecords_);
    writeCounts(counts);
}

// An invalid stamp (both stat and lstat failed) never compares equal, not even to another invalid
// one.
TaggedStoreFile::Stamp TaggedStoreFile::stampOf(const QString &path)
{
    Stamp s;
    struct stat st;
    const QByteArray native = QFile::encodeName(path);
    // A link that leads nowhere is stamped itself.
    if (::stat(native.constData(), &st) != 0 && ::lstat(native.constData(), &st) != 0)
        return s;
    s.valid = true;
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    // For example, tv_sec 2 and tv_nsec 5 give 2000000005.
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

QString TaggedStoreFile::ReadSummary(const TaggedReadResult &result, const QString &recordsName)
{
    // qMax keeps the total from going below what was read: 16 read of a recorded 20 shows "16 of
    // 20", while 5 read of a recorded 3 shows "5 of 5".
    QString text = QStringLiteral("Read: %1 of %2 %3.")
                       .arg(number(result.recordsRead), number(qMax<qint64>(result.recordsInFile, result.recordsRead)),
                           recordsName);
    if (result.partialRecords > 0)
        text += QStringLiteral(" %1 of them only in part.").arg(number(result.partialRecords));
    if (result.skippedBytes > 0)
        text += QStringLiteral(" %1 bytes of the file belong to no record read.").arg(number(result.skippedBytes));
    return text;
}

// A sound read clears all damage state and vouches for its count.
bool TaggedStoreFile::tookNoteOf(const TaggedReadResult &result, QString *notice)
{
    if (notice)
        notice->clear();
    damaged_ = result.damaged;
    if (!result.damaged) {
        refused_ = false;
        unreadable_ = false;
        told_ = Stamp();
        keptCurrent_ = false;
        vouch(result.recordsRead);
        return true;
    }
    // Damaged contents are never vouched for, so the destructor stores no count for them.
    vouchedRecords_ = -1;
    const Stamp stamp = stampOf(path());
    // The same damaged file as last time gives no new notice (the notice stays cleared). Its
    // records are dropped only when it is unreadable. A default told_ is invalid, so the first
    // damage always passes this check.
    if (stamp == told_)
        return !result.unreadable; // told already, kept (or refused) already
    told_ = stamp;
    keptCurrent_ = false;
    unreadable_ = result.unreadable;
    const QString name = bareName_;
    // An unreadable file is not kept aside; saves over it stay refused until retryKeepAside finds
    // it gone or readable.
    if (result.unreadable) {
        refused_ = true;
        if (notice) {
            *notice = QStringLiteral("The record file %1 cannot be read: %2.\nNo %3 were read from it. It is "
                                     "left as it is, and changes to these %3 cannot be saved until it can be "
                                     "read.")
                          .arg(name, unreadableReason(result.readError), recordsName_);
        }
        return false;
    }
    QString why;
    // A failed keep-aside leaves keptAside_ empty, and then saves are refused.
    keptAside_ = KeepDamagedFileAside(path(), &why);
    keptCurrent_ = !keptAside_.isEmpty();
    refused_ = !keptCurrent_;
    if (notice) {
        // emptyReason_ was set by checkEmptyFile on this same load.
        const QString summary = ReadSummary(result, recordsName_)
            + (emptyReason_.isEmpty() ? QString() : QLatin1Char(' ') + emptyReason_);
        const QString head = QStringLiteral("The record file %1 is damaged.\n%2\n").arg(name, summary);
        *notice = keptCurrent_ ? head
                + QStringLiteral("The original is kept unchanged as %1.\nThe next save will write only what "
                                 "was read.")
                      .arg(keptAside_)
                               : head
                + QStringLiteral("The original could not be kept aside (%1), so it is left as it is and "
                                 "changes to these %2 cannot be saved.")
                      .arg(why, recordsName_);
    }
    // Readable damage keeps the records read, so the next save writes only those.
    return true;
}

bool TaggedStoreFile::keepAsideNow(QString *refusal, QString *notice)
{
    // A save calls this from beforeReplace when a zero byte cut a field during writing and no
    // current original is kept yet.
    if (!QFileInfo::exists(path()))
        return true; // nothing is lost by writing a file that is not there
    QString why;
    const QString kept = KeepDamagedFileAside(path(), &why);
    if (kept.isEmpty()) {
        if (refusal) {
            *refusal = QStringLiteral("The file %1 was damaged and could not be kept aside (%2), so it was "
                                      "not overwritten.")
                           .arg(path(), why);
        }
        return false;
    }
    keptAside_ = kept;
    keptCurrent_ = true;
    if (notice) {
        *notice = QStringLiteral("The file %1 was damaged when it was read. Its original is kept unchanged "
                                 "as %2.")
                      .arg(path(), kept);
    }
    return true;
}

bool TaggedStoreFile::retryKeepAside(QString *error)
{
    // An unreadable file still present is never overwritten. Once it is gone, keepAsideNow finds
    // nothing to keep and allows the save.
    if (unreadable_ && somethingAt(path())) {
        if (error) {
            *error = QStringLiteral("The record file %1 cannot be read, so it was not overwritten: the %2 "
                                    "in it would be lost.")
                         .arg(path(), recordsName_);
        }
        return false;
    }
    // A readable damaged file whose earlier keep-aside failed gets another try here.
    if (!keepAsideNow(error, nullptr))
        return false;
    refused_ = false;
    return true;
}

void TaggedStoreFile::noteFileAsRead()
{
    seen_ = stampOf(path());
    seenKnown_ = true;
}

bool TaggedStoreFile::unchangedSinceRead(QString *refusal) const
{
    if (!seenKnown_)
        return true;
    // The file at the path now, not the file the store keeps open: a file
    // put in its place by a rename has a new identity even when the one
    // read is untouched.
    const Stamp now = stampOf(path());
    // operator== needs both stamps valid, so two missing files need this separate check: missing
    // when read and still missing counts as unchanged.
    const bool same = now.valid ? now == seen_ : !seen_.valid;
    if (!same && refusal)
        *refusal = ChangedSourceMessage(path());
    return same;
}

void TaggedStoreFile::vouch(qint64 records)
{
    vouchedRecords_ = records;
    vouched_ = stampOf(path());
}

void TaggedStoreFile::checkEmptyFile(TaggedReadResult &result)
{
    emptyReason_.clear();
    if (result.damaged || result.recordsRead != 0)
        return;
    struct stat st;
    // Only a sound, zero-record, regular file of size 0 is questioned.
    if (::stat(QFile::encodeName(path()).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0)
        return;
    // The remembered count comes first. For example, 20 stored for this name turns the load into
    // damage with "Read: 0 of 20".
    qint64 expected = readCounts().value(bareName_, 0);
    if (expected > 0) {
        emptyReason_ = QStringLiteral("The file is empty, but it held %1 %2 when Orvik last ended.")
                           .arg(number(expected), recordsName_);
    } else {
        CountingSink none;
        const QString backup = GetDataFilePath(QStringLiteral("Backup/") + bareName_);
        // Without a remembered count, the backup is only counted, never loaded.
        expected = ReadRecordFile(backup, fieldCount_, TaggedScan::Deferred, &none).recordsRead;
        if (expected <= 0)
            return;
        emptyReason_ = QStringLiteral("The file is empty, but its backup in the Backup folder holds %1 %2.")
                           .arg(number(expected), recordsName_);
    }
    // Marking the result damaged makes tookNoteOf keep the empty file aside and tell about it.
    result.damaged = true;
    result.recordsInFile = expected;
}

void TaggedStoreFile::savedSound(qint64 records)
{
    // After a successful save, the written file becomes the one read and vouched for, and all
    // damage state is cleared.
    noteFileAsRead();
    vouch(records);
    damaged_ = false;
    refused_ = false;
    unreadable_ = false;
    told_ = Stamp();
    keptCurrent_ = false;
}

QString KeepDamagedFileAside(const QString &path, QString *why)
{
    SystemCalls &sys = SystemCalls::instance();
    const QString original = ResolveSaveTarget(path);
    // Loaded again after a restart, the same damaged file is not kept twice.
    const QFileInfo info(path);
    const QString prefix = info.fileName() + QStringLiteral(".damaged-");
    // An earlier second name of the same inode is reused after a restart. A copy has its own
    // inode, so it is never found again this way.
    const QStringList earlier
        = QDir(info.absolutePath()).entryList({ prefix + QLatin1Char('*') }, QDir::Files | QDir::Hidden);
    for (const QString &name : earlier) {
        const QString candidate = info.absolutePath() + QLatin1Char('/') + name;
        if (sameFile(candidate, original))
            return candidate;
    }

    // Names share a one-second stamp; further tries in the same second get "-2" up to "-99".
    const QString stamp = Clock::instance().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = path + QStringLiteral(".damaged-") + stamp;
    int errorNumber = 0;
    for (int n = 1; n < 100; ++n) {
        const QString candidate = n == 1 ? base : base + QStringLiteral("-%1").arg(n);
        // exists() follows links, so the isSymLink check also skips a dangling link.
        if (QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink())
            continue;
        // A second name keeps the original in place until a save replaces
        // it; a copy serves where the folder cannot hold one.
        if (sys.link(QFile::encodeName(original).constData(), QFile::encodeName(candidate).constData()) != 0) {
            errorNumber = errno;
            if (errorNumber == EEXIST)
                continue;
            // These errors mean the folder cannot take a hard link here, so a copy is made
            // instead.
            const bool noLinks = errorNumber == EPERM || errorNumber == ENOTSUP || errorNumber == EOPNOTSUPP
                || errorNumber == ENOSYS || errorNumber == EMLINK || errorNumber == EXDEV;
            if (!noLinks || !copyFile(original, candidate, &errorNumber)) {
                // EEXIST from the copy's O_EXCL means the name was taken meanwhile; the next name
                // is tried.
                if (errorNumber == EEXIST)
                    continue;
                // Any other failure ends the search; errorNumber holds its cause.
                break;
            }
        }
        MakeOwnerOnly(candidate);
        return candidate;
    }
    if (why)
        *why = SaveErrorMessage(errorNumber, path).section(QLatin1Char('\n'), 1).trimmed();
    if (why && why->isEmpty())
        *why = QStringLiteral("error code %1").arg(errorNumber);
    return QString();
}

} // namespace corvane
