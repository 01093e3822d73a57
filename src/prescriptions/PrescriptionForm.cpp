#include "prescriptions/PrescriptionForm.h"

#include <QDate>
#include <QFontMetricsF>
#include <QUrl>

#include <cmath>

namespace corvane {

PrescriptionRecord RecordFromValues(const PrescriptionValues &v, int number)
{
    PrescriptionRecord r;
    r.setField(PrescriptionRecord::Name, v.name);
    r.setField(PrescriptionRecord::Address1, v.address1);
    r.setField(PrescriptionRecord::Address2, v.address2);
    r.setField(PrescriptionRecord::Telephone, v.telephone);
    r.setField(PrescriptionRecord::DateOfBirth, v.dateOfBirth);
    r.setField(PrescriptionRecord::Line1, v.line1);
    r.setField(PrescriptionRecord::Line2, v.line2);
    r.setField(PrescriptionRecord::Sig, v.sig);
    r.setField(PrescriptionRecord::Dispense, v.dispense);
    r.setField(PrescriptionRecord::Date, v.date);
    r.setField(PrescriptionRecord::Gender, QString::number(v.gender));
    r.setField(PrescriptionRecord::DoNotSubstitute, QString::number(v.doNotSubstitute));
    r.setField(PrescriptionRecord::Refills, QString::number(v.refills));
    r.setField(PrescriptionRecord::Number, QString::number(number));
    return r;
}

PrescriptionValues ValuesFromRecord(const PrescriptionRecord &r)
{
    PrescriptionValues v;
    v.name = r.field(PrescriptionRecord::Name);
    v.address1 = r.field(PrescriptionRecord::Address1);
    v.address2 = r.field(PrescriptionRecord::Address2);
    v.telephone = r.field(PrescriptionRecord::Telephone);
    v.dateOfBirth = r.field(PrescriptionRecord::DateOfBirth);
    v.line1 = r.field(PrescriptionRecord::Line1);
    v.line2 = r.field(PrescriptionRecord::Line2);
    v.sig = r.field(PrescriptionRecord::Sig);
    v.dispense = r.field(PrescriptionRecord::Dispense);
    v.date = r.field(PrescriptionRecord::Date);
    v.gender = r.field(PrescriptionRecord::Gender).trimmed() == QLatin1String("0") ? 0 : 1;
    v.doNotSubstitute = r.field(PrescriptionRecord::DoNotSubstitute).trimmed().toInt() != 0 ? 1 : 0;
    v.refills = qBound(0, r.field(PrescriptionRecord::Refills).trimmed().toInt(), 6);
    v.number = r.field(PrescriptionRecord::Number).trimmed().toInt();
    return v;
}

QString PrescriptionDateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("MM/dd/yy")) : QString();
}

QStringList PrescriptionConditions()
{
    static const char *const names[] = {
        "ADHD",
        "Anxiety",
        "Autism",
        "Bipolar Disorder",
        "Bulemia nervosa",
        "Chronic Pain",
        "Cognitive",
        "Depression",
        "OCD",
        "Psychosis",
        "PTSD",
        "Restless Leg Syndrome",
        "Sleep - 1",
        "Sleep - 2",
        "Stabilizers",
        "Stimulants",
        "Substance-Abuse",
    };
    QStringList list;
    for (const char *n : names)
        list.append(QLatin1String(n));
    return list;
}

QFont PrescriptionFormFont(FormFont face)
{
    // Arial's metric twin.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(face == FormFont::Italic ? 160 : 200);
    f.setBold(face == FormFont::Bold);
    f.setItalic(face == FormFont::Italic);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::PreferOutline));
    return f;
}

double FormTextWidthTwips(const QString &text, FormFont face)
{
    return QFontMetricsF(PrescriptionFormFont(face)).horizontalAdvance(text);
}

QColor PrescriptionPanelColor()
{
    return QColor(219, 228, 241);
}

QString PrescriptionFooterText()
{
    return QStringLiteral("Void if altered. Valid only as signed.");
}

int HeaderNameX(double widthTwips)
{
    return int(130.0 - 0.0145 * widthTwips);
}

int HeaderAddressX(const QString &line4)
{
    return line4.startsWith(QLatin1Char('L')) ? 80 : 95;
}

QSize FormPicturePixels(FormPicture picture)
{
    switch (picture) {
    case FormPicture::Rx:
        return QSize(25, 34);
    case FormPicture::Caduceus:
        return QSize(57, 68);
    case FormPicture::Signature:
        break;
    }
    return QSize();
}

namespace {
FormItem text(double x, double y, const QString &t, FormFont font = FormFont::Normal)
{
    FormItem item;
    item.kind = FormItem::Kind::Text;
    item.at = QPointF(x, y);
    item.text = t;
    item.font = font;
    return item;
}

FormItem panel(double top)
{
    FormItem item;
    item.kind = FormItem::Kind::Panel;
    item.rect = QRectF(QPointF(45, top), QPointF(175, 120));
    return item;
}

FormItem picture(FormPicture which, double x, double y, QSizeF mm)
{
    FormItem item;
    item.kind = FormItem::Kind::Picture;
    item.picture = which;
    item.rect = QRectF(QPointF(x, y), mm);
    return item;
}

QSizeF pictureMm(FormPicture which)
{
    const QSize px = FormPicturePixels(which);
    return QSizeF(int(px.width() / 3.5), int(px.height() / 3.5));
}
} // namespace

QList<FormItem> PrescriptionFormItems(const PrescriptionValues &v, const PrescriptionHeader &h,
    const std::function<double(const QString &, FormFont)> &width)
{
    const auto measure = width ? width : std::function<double(const QString &, FormFont)>(FormTextWidthTwips);
    QList<FormItem> items;
    items << panel(26) << panel(55);

    const QString &name = h.line(PrescriptionHeader::Name);
    const QString &address1 = h.line(PrescriptionHeader::Address1);
    items << text(49, 30, h.line(PrescriptionHeader::Dea)) << text(140, 30, h.line(PrescriptionHeader::License))
          << text(HeaderNameX(measure(name, FormFont::Bold)), 35, name, FormFont::Bold)
          << text(HeaderAddressX(address1), 39, address1) << text(93, 44, h.line(PrescriptionHeader::Address2))
          << text(49, 49, h.line(PrescriptionHeader::Telephone)) << text(140, 49, h.line(PrescriptionHeader::Fax));

    const QString gender = v.gender == 0 ? QStringLiteral("Male")
        : v.gender == 1                  ? QStringLiteral("Female")
                                         : QString();
    items << text(49, 59, QStringLiteral("Name:")) << text(70, 59, v.name)
          << text(135, 59, QStringLiteral("Phone: ") + v.telephone) << text(49, 65, QStringLiteral("Address: "))
          << text(70, 65, v.address1) << text(70, 69, v.address2)
          << text(135, 65, QStringLiteral("DOB: ") + v.dateOfBirth)
          << text(135, 69, QStringLiteral("Gender: ") + gender) << text(70, 76, v.line1) << text(70, 81, v.line2)
          << text(49, 87, QStringLiteral("Disp:")) << text(70, 87, v.dispense) << text(49, 92, QStringLiteral("Sig:"))
          << text(70, 92, v.sig) << text(49, 98, QStringLiteral("Refills:")) << text(70, 98, QString::number(v.refills))
          << text(135, 98,
                 v.doNotSubstitute == 1 ? QStringLiteral("Do Not Substitute") : QStringLiteral("Generic Permitted"))
          << text(49, 104, QStringLiteral("Signature:")) << text(135, 104, QStringLiteral("Date: ") + v.date);

    items << panel(111);
    items << text(49, 113, QStringLiteral("# %1").arg(v.number));
    if (v.officeUse)
        items << text(60, 113, QStringLiteral("For Office Use"));
    items << text(110, 114, PrescriptionFooterText(), FormFont::Italic);

    FormItem line;
    line.kind = FormItem::Kind::Line;
    line.rect = QRectF(QPointF(70, 108), QPointF(133, 108));
    items << line;

    items << picture(FormPicture::Rx, 49, 74, pictureMm(FormPicture::Rx))
          << picture(FormPicture::Caduceus, 132, 76, pictureMm(FormPicture::Caduceus));
    if (v.electronicSignature)
        items << picture(FormPicture::Signature, 74, 102, QSizeF(58, 7));
    return items;
}

QString PrescriptionEmailSubject(const QString &prescriber, const QString &name, const QString &date)
{
    return QStringLiteral("Prescription from %1 for %2 attached. Date = %3").arg(prescriber, name, date);
}

QString PrescriptionPatientBlock(const PrescriptionValues &v)
{
    return QStringLiteral("Patient's Name:\t%1\nDate:\t\t\t%2\nAddress:\t\t%3\nTelephone:\t\t%4\nDOB:\t\t\t%5\n")
        .arg(v.name, v.date, v.address1 + QStringLiteral(", ") + v.address2, v.telephone, v.dateOfBirth);
}

QString GenderMissingMessage()
{
    return QStringLiteral("Please indicate the patient's gender.");
}

QString ChooseToDeleteMessage()
{
    return QStringLiteral("Please choose the prescription to delete.");
}

QString ConfirmDeleteQuestion(const QString &number)
{
    return QStringLiteral("Are you sure you want to delete prescription number %1?").arg(number);
}

QString InteractionCheckerAddress()
{
    return QStringLiteral("https://reference.medscape.com/drug-interactionchecker");
}

QString InteractionCheckNotMadeText(const QString &address)
{
    return QStringLiteral("No interaction check was made: the drug interaction checker (%1) could not be "
                          "reached. Check the connection to the internet and press \"Check Interactions\" "
                          "again.")
        .arg(address);
}

QString InteractionCheckNotMadePage(const QString &address)
{
    const QString text = InteractionCheckNotMadeText(address).toHtmlEscaped();
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>No interaction check "
                          "was made</title></head><body style=\"font-family: sans-serif; margin: 2em;\">"
                          "<h2>No interaction check was made</h2><p>%1</p></body></html>")
        .arg(text);
}

} // namespace corvane
