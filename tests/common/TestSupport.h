#pragma once

// Shared helpers for the test suite: a private data folder per test and the
// scripted message seam.

#include "ManualClock.h"
#include "ScriptedMessagePresenter.h"
#include "platform/DataFolder.h"
#include "platform/Messages.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace corvane::test {

// A fresh data folder for the lifetime of the object; GetDataFilePath
// resolves into it.
class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();

    QString path() const { return dir_.path(); }
    QString file(const QString &bareName) const { return dir_.filePath(bareName); }
    bool isValid() const { return dir_.isValid(); }

    // Copies a file of the shipped default data folder (source tree) into
    // this folder; returns false when it is missing.
    bool seedFromDefaults(const QString &bareName) const;

private:
    QTemporaryDir dir_;
};

// The source tree and the folder of the built program, as set by ctest.
QString SourceDir();
QString BinDir();

QByteArray ReadAll(const QString &path);
bool WriteAll(const QString &path, const QByteArray &bytes);

// Stands in for a screen around a core operation: it collects what the
// operation has to tell (as UserMessages or as an error text) and, at the
// end of the statement, shows it through the message seam, as the screens
// do. Pass a temporary: store.Load(test::Presented()).
class Presented {
public:
    Presented() = default;
    Presented(const Presented &) = delete;
    Presented &operator=(const Presented &) = delete;
    ~Presented()
    {
        if (!text_.isEmpty())
            ShowImportantMessage(text_);
        ShowMessages(messages_);
    }
    operator UserMessages *() { return &messages_; }
    operator QString *() { return &text_; }

private:
    UserMessages messages_;
    QString text_;
};

} // namespace corvane::test
