#pragma once

#include "billing/BillingHeader.h"
#include "billing/BillingRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace corvane {

// The invoice last collected by a superbill screen: what an invoice shows.
struct Invoice {
    QString billingDate;
    BillingHeader header;
    QString patientName;
    QString address;
    QString dateOfBirth;
    QString insuranceId;
    QString dateServicesRendered;
    QString primaryDiagnosis;
    QString additionalInformation;
    QList<BillingCharge> charges;
    QString totalBilled;
    QString amountPaid;
    QString amountDue;
};

// A piece of invoice text in one format. The invoice is all "Courier New"
// 9 point; pieces differ only in bold and italic. The charges are rows of a
// table, one a charge: a piece of a row names its cell (a code cell starts
// the next row) and holds no line break.
struct InvoiceRun {
    enum Cell : qint8 { NotInRow = -1, CodeCell = 0, ServiceCell = 1, FeeCell = 2 };
    QString text;
    bool bold = false;
    bool italic = false;
    Cell cell = NotInRow;
};

// The invoice text as formatted pieces, line by line in the invoice's order:
// the billing date, the provider header, the patient block, the diagnosis,
// the charges, the three amounts and the additional information lines (as
// the field shows them, each cut at 85 characters). Every line is placed as
// AppendInvoiceLine places it: the label, then the value from its column on.
// Each charge is one row of three cells, "CPT Code:  " and the code,
// "Service:  " and the service, "Fee:  " and the fee, so that on paper a
// long service wraps within its own column and the page reads row by row.
QList<InvoiceRun> BuildInvoiceRuns(const Invoice &invoice, const QStringList &additionalLines);

// A value in lines of at most `width` characters: a line of its own for each
// line break, then broken between words (a longer word at the width).
QStringList WrapInvoiceValue(const QString &value, int width);

// The plain text of the pieces; a row's cells are separated by a tab and the
// row ends with a line break.
QString InvoicePlainText(const QList<InvoiceRun> &runs);

// The subject of an e-mailed invoice.
QString InvoiceEmailSubject(const QString &providerName, const QString &patientName, const QString &displayedDate);

// Columns and limits of the invoice text.
inline constexpr int kInvoiceValueColumn = 40;
inline constexpr int kInvoiceBlockColumn = 41;
inline constexpr int kInvoiceServiceColumn = 100;
inline constexpr int kInvoiceInfoLineLimit = 85;
// The characters of "Courier New" 9 point a printed line holds (643 / 7.2).
// A value placed at column 40 or 41 that would run past it, or that holds
// line breaks (an address), goes on in lines of its own at the same column,
// broken between words, so that on paper it never wraps under the labels.
inline constexpr int kInvoiceLineChars = 89;
// The columns of the charges' rows on paper, in 1/96 inch: the code and the
// fee hold their labels and texts in "Courier New" 9 point, the service
// takes the rest of the printed line (643).
inline constexpr int kInvoiceCodeColumnWidth = 135;
inline constexpr int kInvoiceServiceColumnWidth = 375;
inline constexpr int kInvoiceFeeColumnWidth = 120;

} // namespace corvane
