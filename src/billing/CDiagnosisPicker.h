#pragma once

#include <QLineEdit>

class QCompleter;
class QStringListModel;

namespace corvane {

class Icd10Search;

// "Primary Diagnosis:": a one-line field that offers, as the user types a
// code or words, the billable ICD-10-CM codes that match, each as "F33.1
// Major depressive disorder, recurrent, moderate"; choosing one fills the
// field with it. Anything typed is kept as typed (free text still works).
class CDiagnosisPicker : public QLineEdit {
    Q_OBJECT
public:
    explicit CDiagnosisPicker(QWidget *parent = nullptr);

    // The codes offered for the text typed so far, as shown.
    QStringList Suggestions() const;
    // Fills the field with suggestion `row` (what a click on it does).
    void Choose(int row);
    // What a keystroke does: offers the codes that match `typed`.
    void OfferFor(const QString &typed);
    QCompleter *picker() const { return completer_; }

private:
    const Icd10Search &search_;
    QStringListModel *model_;
    QCompleter *completer_;
};

} // namespace corvane
