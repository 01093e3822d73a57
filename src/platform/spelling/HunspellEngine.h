#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class Hunspell;
class QTemporaryFile;

namespace corvane {

// The dictionaries behind the spelling engine: Hunspell's American English
// list with its affix rules, the English medical word list, the practice's
// clinical word list (the main dictionary file of the data folder, in
// Hunspell's word list form) and the personal dictionary file.
//
// Lookups do not depend on letter case: the note check looks words up in
// lower case, so "monday", "adhd" and "zoloft" are found as "Monday",
// "ADHD" and "Zoloft".
class HunspellEngine {
public:
    // systemFolder holds en_US.aff, en_US.dic and en_med_glut.dic.
    explicit HunspellEngine(QString systemFolder);
    ~HunspellEngine();
    HunspellEngine(const HunspellEngine &) = delete;
    HunspellEngine &operator=(const HunspellEngine &) = delete;

    static QString DefaultSystemFolder();

    // Loads the dictionaries; false with the reason when one of the word
    // lists cannot be read. A personal dictionary file that does not exist
    // yet is no error (it is created by the first added word).
    bool Load(const QString &mainDictionary, const QString &personalDictionary, QString *error);
    bool IsLoaded() const { return bool(hunspell_); }
    QString mainDictionary() const { return mainDictionary_; }
    QString personalDictionary() const { return personalDictionary_; }

    // Whether a word (any letter case) is in one of the dictionaries.
    bool Contains(const QString &word);
    // Hunspell's suggestions for a misspelt word, best first.
    QStringList Suggest(const QString &word);
    // Adds a word to the personal dictionary file (creating the file with
    // its header when it is missing) and to the words looked up.
    bool AddPersonal(const QString &word, QString *error);

    // Takes up changes of the word list files made by others: the screen
    // rewrites the personal dictionary when a word is deleted; a changed or
    // removed main dictionary is read again (false when that fails).
    // The main dictionary is looked at only when checkMain is true.
    bool Sync(QString *error, bool checkMain = true);

private:
    struct FileStamp {
        bool exists = false;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        quint64 inode = 0;
        bool operator==(const FileStamp &o) const
        {
            return exists == o.exists && size == o.size && modifiedNs == o.modifiedNs && inode == o.inode;
        }
    };
    static FileStamp stampOf(const QString &path);
    bool writeSuggestionAffixFile(const QString &affix, QTemporaryFile *file, QString *error) const;
    bool spell(const QString &word) const;
    std::string encode(const QString &word) const;
    QString decode(const std::string &word) const;
    void addWord(const QString &word);
    void removeWord(const QString &word);
    void loadPersonalWords();
    void syncPersonalDictionary();

    QString systemFolder_;
    QString mainDictionary_;
    QString personalDictionary_;
    QByteArray personalPathBytes_;
    std::unique_ptr<Hunspell> hunspell_;
    bool utf8_ = true;
    QStringList personalWords_;
    // Words looked up since the lists last changed; a note repeats most of
    // its words.
    QHash<QString, bool> known_;
    FileStamp personalStamp_;
    FileStamp mainStamp_;
};

} // namespace corvane
