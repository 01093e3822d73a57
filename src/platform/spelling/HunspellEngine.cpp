/*
 * Builds one Hunspell checker from the system English affix rules and word list, the medical list,
 * the main dictionary and the words of the personal dictionary file, and answers lookups and
 * suggestions from it. Load checks that each list file can be opened, writes a tuned copy of the
 * affix rules to a temporary file, builds the checker from that copy and records stamps of the
 * main and personal dictionary files. Contains answers through known_, which any change to the
 * word set empties; Suggest hands Hunspell's suggestions to RankSuggestions. Sync and AddPersonal
 * compare file stamps to take up edits made outside, keeping personalWords_ equal to the file's
 * words. Until a Load succeeds, lookups find nothing and suggest nothing.
 */
#include "platform/spelling/HunspellEngine.h"

#include "platform/DataFolder.h"
#include "platform/spelling/PersonalDictionaryFile.h"
#include "platform/spelling/SpellingText.h"

#include <hunspell.hxx>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>

#include <sys/stat.h>

namespace corvane {

namespace {
const char *const kAffixFile = "en_US.aff";
const char *const kEnglishList = "en_US.dic";
const char *const kMedicalList = "en_med_glut.dic";

// Upper-cases the first character only, so "zoloft" becomes "Zoloft"; an empty word is returned as
// it is.
QString capitalised(const QString &word)
{
    QString w = word;
    if (!w.isEmpty())
        w[0] = w.at(0).toUpper();
    return w;
}
} // namespace

HunspellEngine::HunspellEngine(QString systemFolder)
    : systemFolder_(std::move(systemFolder))
{
}

HunspellEngine::~HunspellEngine() = default;

QString HunspellEngine::DefaultSystemFolder()
{
    return QStringLiteral(CORVANE_HUNSPELL_DIR);
}

bool HunspellEngine::Load(const QString &mainDictionary, const QString &personalDictionary, QString *error)
{
    // All state from an earlier load goes first, so a failure below leaves no checker: IsLoaded is
    // false, Contains answers false and Suggest gives an empty list.
    hunspell_.reset();
    mainDictionary_ = mainDictionary;
    personalDictionary_ = personalDictionary;
    personalWords_.clear();
    personalStamp_ = {};
    known_.clear();

    const QString affix = systemFolder_ + u'/' + QLatin1String(kAffixFile);
    const QString english = systemFolder_ + u'/' + QLatin1String(kEnglishList);
    const QString medical = systemFolder_ + u'/' + QLatin1String(kMedicalList);
    // Each file is opened only to prove it can be read. The personal dictionary is not among them,
    // so a missing personal file does not stop the load.
    for (const QString &path : { affix, english, medical, mainDictionary }) {
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("Cannot read the word list %1").arg(path);
            return false;
        }
    }
    // The rules file is created in the system temporary folder with the XXXXXX replaced by a
    // unique name. QTemporaryFile deletes it when rules is destroyed at the end of Load, after
    // every add_dic call has read it.
    QTemporaryFile rules(QDir::tempPath() + QStringLiteral("/corvane-spelling-XXXXXX.aff"));
    if (!writeSuggestionAffixFile(affix, &rules, error))
        return false;
    const QByteArray rulesPath = QFile::encodeName(rules.fileName());
    hunspell_ = std::make_unique<Hunspell>(rulesPath.constData(), QFile::encodeName(english).constData());
    // The extra lists are read with the same rules (the file must still be there).
    hunspell_->add_dic(QFile::encodeName(medical).constData());
    hunspell_->add_dic(QFile::encodeName(mainDictionary).constData());
    // The encoding the affix file declares decides how encode and decode convert words: UTF-8 when
    // it says so, otherwise Latin-1.
    utf8_ = hunspell_->get_dict_encoding() == "UTF-8";
    // Sync compares the file's stamp with this one to tell whether the main dictionary changed
    // after loading.
    mainStamp_ = stampOf(mainDictionary);
    loadPersonalWords();
    return true;
}

// The affix rules of the English list, tuned for suggestions the clinician
// does not wait for: Hunspell's n-gram pass compares a misspelt word with
// every word of the lists (a third of a second with the medical list), so it
// is left out, and the characters tried in a word are the lower-case letters
// and the joining marks (the check suggests for lower-cased words).
bool HunspellEngine::writeSuggestionAffixFile(const QString &affix, QTemporaryFile *file, QString *error) const
{
    QFile source(affix);
    if (!source.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read the word list %1").arg(affix);
        return false;
    }
    QByteArray rules;
    // Splitting on line feeds leaves an empty last piece after a final line feed, and it is
    // written back as one extra line feed.
    const QList<QByteArray> lines = source.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // Each MAXNGRAMSUGS line of the source is dropped, so the line appended after the loop is
        // the only one.
        if (line.startsWith("MAXNGRAMSUGS"))
            continue;
        if (line.startsWith("TRY ")) {
            QByteArray tried = "TRY ";
            // Keeps only lower-case ASCII letters and the hyphen, apostrophe and full stop, in
            // their order: "TRY eaiAE-'" becomes "TRY eai-'".
            for (char c : line.mid(4)) {
                if ((c >= 'a' && c <= 'z') || c == '-' || c == '\'' || c == '.')
                    tried.append(c);
            }
            rules += tried + '\n';
            continue;
        }
        rules += line + '\n';
    }
    rules += "MAXNGRAMSUGS 0\n";
    // Hunspell reads the rules by file name, so every byte must be written and flushed before the
    // checker is built.
    if (!file->open() || file->write(rules) != rules.size() || !file->flush()) {
        if (error)
            *error = QStringLiteral("Cannot write the spelling rules to %1").arg(file->fileName());
        return false;
    }
    return true;
}

std::string HunspellEngine::encode(const QString &word) const
{
    // For a Latin-1 dictionary, a character outside Latin-1 becomes '?' and cannot match a listed
    // word.
    return utf8_ ? word.toStdString() : word.toLatin1().toStdString();
}

QString HunspellEngine::decode(const std::string &word) const
{
    return utf8_ ? QString::fromStdString(word) : QString::fromLatin1(word.data(), qsizetype(word.size()));
}

bool HunspellEngine::spell(const QString &word) const
{
    return hunspell_->spell(encode(word));
}

bool HunspellEngine::Contains(const QString &word)
{
    // Before a successful Load, and for an empty word, the answer is not found.
    if (!hunspell_ || word.isEmpty())
        return false;
    // Dotted abbreviations (a.m., b.i.d., e.g.) reach the engine a piece at
    // a time, each piece with its full stop: a stop and one letter is such
    // a piece; a longer word after a stop (".next") is a missing blank.
    if (word.size() == 2 && word.at(0) == u'.' && word.at(1).isLetter())
        return true;
    // Slash-joined words (mg/day, and/or, f/u) are checked word by word.
    if (word.size() > 1 && word.at(0) == u'/')
        return Contains(word.mid(1));
    const auto cached = known_.constFind(word);
    if (cached != known_.constEnd())
        return cached.value();
    // Three forms are tried, so the lower-cased note word "adhd" is found through "ADHD" and
    // "monday" through "Monday".
    const bool found = spell(word) || spell(capitalised(word)) || spell(word.toUpper());
    // The cache is emptied whole once it holds more than 200000 words, which bounds its size.
    if (known_.size() > 200000)
        known_.clear();
    // Misses are cached as well as hits.
    known_.insert(word, found);
    return found;
}

QStringList HunspellEngine::Suggest(const QString &word)
{
    QStringList suggestions;
    if (!hunspell_ || word.isEmpty())
        return suggestions;
    // Hunspell's own order is kept as the last ranking key, so it breaks ties between equally
    // close suggestions.
    for (const std::string &s : hunspell_->suggest(encode(word)))
        suggestions.append(decode(s));
    return RankSuggestions(word, suggestions);
}

void HunspellEngine::addWord(const QString &word)
{
    // A word cached as missing may now be found, so every cached answer is dropped.
    known_.clear();
    hunspell_->add(encode(word));
    const QString lowered = word.toLower();
    // The lower-case copy lets a word with capitals inside, such as "McKenzie", be found when the
    // note check looks up "mckenzie".
    if (lowered != word)
        hunspell_->add(encode(lowered));
}

HunspellEngine::FileStamp HunspellEngine::stampOf(const QString &path)
{
    FileStamp stamp;
    struct stat st;
    // A path that cannot be examined gives the default stamp with exists false. Two such stamps
    // are equal, so a file that stays missing counts as unchanged.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = qint64(st.st_size);
    // Nanoseconds let two writes within one second differ, and the inode changes when the file is
    // replaced by a renamed copy.
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec);
    stamp.inode = quint64(st.st_ino);
    return stamp;
}

void HunspellEngine::loadPersonalWords()
{
    // The stamp is taken even when the file is missing, so a file created later shows up as a
    // change.
    personalStamp_ = stampOf(personalDictionary_);
    QStringList words;
    if (!ReadPersonalDictionary(personalDictionary_, &words))
        return;
    for (const QString &w : words) {
        const QString word = w.trimmed();
        if (!word.isEmpty()) {
            addWord(word);
            // personalWords_ holds the trimmed words in file order. syncPersonalDictionary
            // compares the file with this list.
            personalWords_.append(word);
        }
    }
}

bool HunspellEngine::Sync(QString *error, bool checkMain)
{
    if (!hunspell_)
        return false;
    // A changed or vanished main dictionary reloads everything, personal words included, and Sync
    // returns that load's result.
    if (checkMain && !(stampOf(mainDictionary_) == mainStamp_))
        return Load(mainDictionary_, personalDictionary_, error);
    syncPersonalDictionary();
    return true;
}

void HunspellEngine::syncPersonalDictionary()
{
    const FileStamp stamp = stampOf(personalDictionary_);
    if (stamp == personalStamp_)
        return;
    QStringList words;
    // A personal file that has vanished counts as empty. Every remembered word is then missing, so
    // the dictionaries are reloaded.
    if (stamp.exists)
        ReadPersonalDictionary(personalDictionary_, &words);
    for (QString &w : words)
        w = w.trimmed();
    words.removeAll(QString());
    const QSet<QString> now(words.cbegin(), words.cend());
    bool removed = false;
    for (const QString &w : std::as_const(personalWords_))
        removed = removed || !now.contains(w);
    if (removed) {
        // Hunspell cannot forget a word without forbidding it everywhere:
        // read the dictionaries afresh.
        QString ignored;
        Load(mainDictionary_, personalDictionary_, &ignored);
        return;
    }
    const QSet<QString> before(personalWords_.cbegin(), personalWords_.cend());
    // Only additions are left at this point. With {a, b} remembered and {a, b, c} in the file,
    // only c is added.
    for (const QString &w : std::as_const(words)) {
        if (!before.contains(w))
            addWord(w);
    }
    personalWords_ = words;
    personalStamp_ = stamp;
}

bool HunspellEngine::AddPersonal(const QString &word, QString *error)
{
    const QString w = word.trimmed();
    // A word with a line break would become two lines of the file, and so two entries.
    if (!hunspell_ || w.isEmpty() || w.contains(u'\n') || w.contains(u'\r')) {
        if (error)
            *error = w.isEmpty() ? QStringLiteral("No word to add") : QStringLiteral("Not one word");
        return false;
    }
    // Taking up outside edits first keeps personalWords_ equal to the file before this word is
    // appended to both.
    syncPersonalDictionary();
    QFile file(personalDictionary_);
    const bool existed = file.exists();
    // Append mode puts the write at the end. ReadWrite allows the last byte to be read back.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append)) {
        if (error)
            *error = QStringLiteral("Cannot open file %1").arg(personalDictionary_);
        return false;
    }
    QByteArray bytes;
    const qint64 size = file.size();
    // An empty or new file first gets the four blank header lines that ParsePersonalDictionary
    // skips.
    if (size == 0) {
        bytes.fill('\n', kPersonalDictionaryHeaderLines);
    } else {
        // A last line without its line feed gets one first.
        file.seek(size - 1);
        if (file.read(1) != "\n")
            bytes.append('\n');
    }
    bytes.append(ToAnsiBytes(w));
    bytes.append('\n');
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    // Only a file that this call created is passed to MakeOwnerOnly.
    if (!existed)
        MakeOwnerOnly(personalDictionary_);
    if (!written) {
        if (error)
            *error = QStringLiteral("Cannot write file %1").arg(personalDictionary_);
        return false;
    }
    addWord(w);
    personalWords_.append(w);
    // With the stamp taken after this write, the next sync does not read the file again for this
    // change.
    personalStamp_ = stampOf(personalDictionary_);
    return true;
}

} // namespace corvane
