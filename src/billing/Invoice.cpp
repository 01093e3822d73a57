/*
 * Lays out an invoice as formatted text runs, and derives its plain text and its e-mail subject.
 * BuildInvoiceRuns drives an InvoiceWriter through a fixed sequence of label and value lines,
 * placing each value at a column and wrapping it with WrapInvoiceValue. A three-cell row follows
 * for each charge, and then the additional information lines. InvoicePlainText flattens the runs
 * again and restores the TAB or line break that follows each charge cell.
 */
#include "billing/Invoice.h"

#include <QRegularExpression>

namespace corvane {

// Every input gives at least one line. A paragraph no wider than `width` is kept verbatim; a
// longer one is packed greedily with runs of spaces collapsed. For example, width 10 and "alpha
// beta gamma" give "alpha beta" and "gamma".
QStringList WrapInvoiceValue(const QString &value, int width)
{
    QStringList lines;
    const QStringList paragraphs = value.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString &paragraph : paragraphs) {
        if (paragraph.size() <= width) {
            lines << paragraph; // as typed, spaces and all
            continue;
        }
        QString line;
        for (QString word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!line.isEmpty() && line.size() + 1 + word.size() <= width) {
                line += QLatin1Char(' ') + word;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            // A word wider than the column is broken where it reaches the edge.
            while (word.size() > width) {
                lines << word.left(width);
                word.remove(0, width);
            }
            line = word;
        }
        // This line is added even when empty; a paragraph of only spaces wider than `width` gives
        // one empty line.
        lines << line;
    }
    return lines;
}

namespace {
// Builds the pieces the way the hidden field is filled: the label and 200
// blanks are inserted at the end, then everything from the column of the
// last line on is replaced by the value.
class InvoiceWriter {
public:
    // A value that does not fit the line goes on in lines of its own at the
    // same column.
    void line(const QString &label, const QString &value, int column, bool bold = false, bool italic = false)
    {
        // The width is kInvoiceLineChars minus the column. A column at or past kInvoiceLineChars
        // leaves the value unwrapped.
        const QStringList parts
            = column < kInvoiceLineChars ? WrapInvoiceValue(value, kInvoiceLineChars - column) : QStringList { value };
        // Continuation parts get the label "\n", so each starts a new line padded to the same
        // column.
        place(label, parts.first(), column, bold, italic);
        for (qsizetype i = 1; i < parts.size(); ++i)
            place(QStringLiteral("\n"), parts.at(i), column, bold, italic);
    }
    void place(const QString &label, const QString &value, int column, bool bold, bool italic)
    {
        // For example, label "\nDOB:" at column 41 leaves "DOB:" and 37 spaces after the break, so
        // the value begins at column 41. A label longer than the column is cut at the column. qMin
        // covers a column beyond the padding.
        append(label + QString(200, QLatin1Char(' ')), bold, italic);
        const qsizetype lineStart = text_.lastIndexOf(QLatin1Char('\n')) + 1;
        truncate(qMin(text_.size(), lineStart + column));
        append(value, bold, italic);
    }
    // A line break in the format at the insertion point.
    void lineBreak()
    {
        // The break takes the format of the last run so it can merge into that run. With no runs
        // yet, the default format is used.
        const InvoiceRun last = runs_.isEmpty() ? InvoiceRun {} : runs_.last();
        append(QStringLiteral("\n"), last.bold, last.italic);
    }
    // One cell of a charge's row; the text that follows the row starts on
    // the line after it.
    void cell(InvoiceRun::Cell cell, const QString &text, bool italic = false)
    {
        // The cell's text goes only to runs_; text_ gets the separator that follows the cell. The
        // newline after a fee ends the row as a line, so the next place counts its column from the
        // line after.
        runs_.append({ text, false, italic, cell });
        text_ += cell == InvoiceRun::FeeCell ? QStringLiteral("\n") : QStringLiteral("\t");
    }
    QList<InvoiceRun> runs() const { return runs_; }

private:
    void append(const QString &text, bool bold, bool italic)
    {
        if (text.isEmpty())
            return;
        text_ += text;
        // A run is merged only into a non-cell run with the same format. Each cell keeps a run of
        // its own, so InvoicePlainText can add its separator.
        if (!runs_.isEmpty() && runs_.last().bold == bold && runs_.last().italic == italic
            && runs_.last().cell == InvoiceRun::NotInRow)
            runs_.last().text += text;
        else
            runs_.append({ text, bold, italic });
    }
    void truncate(qsizetype size)
    {
        // Whole runs are removed from the end while they fit in the cut, then the rest is chopped
        // off the last run. For example, cutting 5 from runs "ab" and "cdef" removes "cdef" and
        // leaves "a".
        qsizetype cut = text_.size() - size;
        text_.truncate(size);
        while (cut > 0 && !runs_.isEmpty()) {
            InvoiceRun &last = runs_.last();
            if (last.text.size() <= cut) {
                cut -= last.text.size();
                runs_.removeLast();
            } else {
                last.text.chop(cut);
                cut = 0;
            }
        }
    }

    // Holds the text outside charge rows, with one separator per cell instead of the cell's text;
    // it only locates the current line's start and the size to cut.
    QString text_;
    QList<InvoiceRun> runs_;
};
} // namespace

QList<InvoiceRun> BuildInvoiceRuns(const Invoice &inv, const QStringList &additionalLines)
{
    const bool B = true;
    const QString nl = QStringLiteral("\n");
    InvoiceWriter w;
    const BillingHeader &h = inv.header;
    w.line(nl, QString(), 40, B);
    // An invoice with the placeholder header must not pass for the practice's.
    if (h.isSample())
        w.line(nl, QLatin1String(kSampleBillingHeaderMark), 0, B);
    // Bold lines put their value at column 40, plain detail lines at column 41.
    w.line(QStringLiteral("\nBilling Date:"), inv.billingDate, 40, B);
    w.line(nl, QString(), 40, B, true);
    w.line(QStringLiteral("\nPhysician Name:"), h.line(BillingHeader::Name), 40, B);
    w.line(QStringLiteral("\nOrganization:"), h.line(BillingHeader::Organization), 41);
    w.line(QStringLiteral("\nAddress:"), h.line(BillingHeader::StreetAddress), 41);
    w.line(QStringLiteral("\nCity, State, Zip:"), h.line(BillingHeader::CityStateZip), 41);
    w.line(QStringLiteral("\nTelephone:."), h.line(BillingHeader::Telephone), 41);
    w.line(QStringLiteral("\nState License #:"), h.line(BillingHeader::StateLicense), 41);
    w.line(QStringLiteral("\nTax ID #:"), h.line(BillingHeader::TaxId), 41);
    w.line(QStringLiteral("\nNPI #:"), h.line(BillingHeader::Npi), 41);
    w.line(nl, QString(), 40);
    w.line(QStringLiteral("\nPatient Name:"), inv.patientName, 40, B);
    w.line(QStringLiteral("\nAddress:"), inv.address, 41);
    w.line(QStringLiteral("\nDOB:"), inv.dateOfBirth, 41);
    w.line(QStringLiteral("\nDate Service Rendered:"), inv.dateServicesRendered, 41);
    w.line(QStringLiteral("\nInsurance ID #:"), inv.insuranceId, 41);
    w.line(nl, QString(), 40);
    w.line(QStringLiteral("\nPrimary DSM-IV Diagnosis:"), inv.primaryDiagnosis, 40, B);
    w.line(nl, QString(), 40);
    w.line(QStringLiteral("\nCodes, Services, & Fees:"), QString(), 40, B);
    // The first break ends the heading line; the second leaves a blank line before the first
    // charge row.
    w.lineBreak();
    w.lineBreak();
    // Each charge becomes a row of three cells with the code in italics; the fee cell's newline
    // ends the row.
    for (const BillingCharge &c : inv.charges) {
        w.cell(InvoiceRun::CodeCell, QStringLiteral("CPT Code:  ") + c.code, true);
        w.cell(InvoiceRun::ServiceCell, QStringLiteral("Service:  ") + c.service);
        w.cell(InvoiceRun::FeeCell, QStringLiteral("Fee:  ") + c.fee);
    }
    w.line(QStringLiteral("\nCurrent Invoice:"), inv.totalBilled, 40, B);
    w.line(nl, QString(), 40);
    w.line(QStringLiteral("\nAmount Paid:"), inv.amountPaid, 40, B);
    w.line(nl, QString(), 40);
    w.line(QStringLiteral("\nBalance Due:"), inv.amountDue, 40, B);
    w.line(nl, QString(), 40);
    w.line(QStringLiteral("\nAdditional Information:"), QString(), 40, B);
    w.lineBreak();
    w.lineBreak();
    for (const QString &info : additionalLines) {
        // Each line is cut to kInvoiceInfoLineLimit characters and placed at column 100 of a fresh
        // line, so 100 spaces come before it.
        w.line(QString(), info.left(kInvoiceInfoLineLimit), 100);
        w.lineBreak();
    }
    return w.runs();
}

QString InvoicePlainText(const QList<InvoiceRun> &runs)
{
    QString text;
    for (const InvoiceRun &r : runs) {
        text += r.text;
        if (r.cell != InvoiceRun::NotInRow)
            text += r.cell == InvoiceRun::FeeCell ? QLatin1Char('\n') : QLatin1Char('\t');
    }
    return text;
}

QString InvoiceEmailSubject(const QString &providerName, const QString &patientName, const QString &displayedDate)
{
    // The provider, the patient and the date are filled in that order.
    return QStringLiteral("Invoice from %1 for %2 attached. Date = %3").arg(providerName, patientName, displayedDate);
}

} // namespace corvane
