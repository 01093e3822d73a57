/*
 * Offers ICD-10-CM matches while the user types. Each user edit runs OfferFor, which asks one
 * search shared by all pickers for up to 60 entries, formats them with Icd10Text into a string
 * list model, and pops up the completer over that list. Choose copies one listed row into the
 * field.
 */
#include "billing/CDiagnosisPicker.h"

#include "reference/Icd10Codes.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QStringListModel>

namespace corvane {

namespace {
// At most this many matches are listed per keystroke.
constexpr int kShownCodes = 60;

const Icd10Search &sharedSearch()
{
    // This function-local static is built on first use and then shared by every picker, so the
    // code list is loaded once.
    static const Icd10Search search;
    return search;
}
} // namespace

CDiagnosisPicker::CDiagnosisPicker(QWidget *parent)
    : QLineEdit(parent)
    , search_(sharedSearch())
    , model_(new QStringListModel(this))
    , completer_(new QCompleter(model_, this))
{
    // Unfiltered popup mode shows the model as it stands, because Find has already done the
    // matching.
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    completer_->setMaxVisibleItems(12);
    setCompleter(completer_);
    setPlaceholderText(QStringLiteral("ICD-10-CM code or words, or any text"));
    // The tooltip shows the code list's source text up to its first comma.
    setToolTip(QStringLiteral("ICD-10-CM: %1").arg(Icd10CodeList::Shipped().source().section(QLatin1Char(','), 0, 0)));
    connect(this, &QLineEdit::textEdited, this, &CDiagnosisPicker::OfferFor);
}

void CDiagnosisPicker::OfferFor(const QString &typed)
{
    QStringList rows;
    if (!typed.trimmed().isEmpty()) {
        // Blank or whitespace-only text offers nothing, which closes the popup below.
        for (int i : search_.Find(typed, kShownCodes))
            rows.append(Icd10Text(search_.entries().at(i)));
    }
    // A chosen code is not offered again.
    if (rows.size() == 1 && rows.first() == typed)
        rows.clear();
    model_->setStringList(rows);
    if (rows.isEmpty()) {
        completer_->popup()->hide();
        return;
    }
    // An empty prefix keeps the completer from narrowing the rows against the field's text.
    completer_->setCompletionPrefix(QString());
    completer_->complete();
}

QStringList CDiagnosisPicker::Suggestions() const
{
    return model_->stringList();
}

void CDiagnosisPicker::Choose(int row)
{
    const QStringList rows = model_->stringList();
    if (row < 0 || row >= rows.size())
        return;
    // setText does not emit textEdited, so filling the field does not start a new offer.
    completer_->popup()->hide();
    setText(rows.at(row));
}

} // namespace corvane
