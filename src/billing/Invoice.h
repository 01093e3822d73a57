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
// 9 point; pieces differ only in bold and italic.
struct InvoiceRun {
    QString text;
    bool bold = false;
    bool italic = false;
};

// The invoice text as formatted pieces, line by line in the invoice's order:
// the billing date, the provider header, the patient block, the diagnosis,
// the charges (code, service, fee), the three amounts and the additional
// information lines (as the field shows them, each cut at 85 characters).
// Every line is placed as AppendInvoiceLine places it: the label, then the
// value from its column on.
QList<InvoiceRun> BuildInvoiceRuns(const Invoice &invoice, const QStringList &additionalLines);

// The plain text of the pieces.
QString InvoicePlainText(const QList<InvoiceRun> &runs);

// The subject of an e-mailed invoice.
QString InvoiceEmailSubject(const QString &providerName, const QString &patientName, const QString &displayedDate);

// Columns and limits of the invoice text.
inline constexpr int kInvoiceValueColumn = 40;
inline constexpr int kInvoiceBlockColumn = 41;
inline constexpr int kInvoiceServiceColumn = 100;
inline constexpr int kInvoiceInfoLineLimit = 85;

} // namespace corvane
