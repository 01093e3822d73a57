/*
 * Lays out the prescription form as a list of FormItems placed in millimetres, and converts
 * between a composer's values and a stored record. PrescriptionFormItems adds panels, the
 * prescriber's header, the patient and drug fields, the footer, signature line and pictures in
 * painting order. Each variable text goes through FitFormText, which shrinks it, then wraps it,
 * then cuts it with an ellipsis until it fits its box. Widths come from a Measure, by default
 * FormTextWidthTwips, so any width function can stand in for the font. The rest are the fixed
 * texts, colour and sizes the form and dialog share.
 */
#include "prescriptions/PrescriptionForm.h"

#include <QDate>
#include <QFontMetricsF>
#include <QUrl>

#include <cmath>

namespace corvane {

// Every field is stored as text; the number argument is written, not v.number.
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
    // Only "0" reads as male; any other text, an empty field included, reads as 1, female.
    v.gender = r.field(PrescriptionRecord::Gender).trimmed() == QLatin1String("0") ? 0 : 1;
    // Any nonzero number means do not substitute; text that is not a number reads as 0.
    v.doNotSubstitute = r.field(PrescriptionRecord::DoNotSubstitute).trimmed().toInt() != 0 ? 1 : 0;
    // Refills outside 0 to 6 are clamped, e.g. 9 becomes 6; text that is not a number reads as 0.
    v.refills = qBound(0, r.field(PrescriptionRecord::Refills).trimmed().toInt(), 6);
    // A missing or non-numeric number reads as 0.
    v.number = r.field(PrescriptionRecord::Number).trimmed().toInt();
    return v;
}

QString PrescriptionDateText(const QDate &date)
{
    // Month, day and two-digit year, each zero-padded; an invalid date gives an empty string.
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

QFont PrescriptionFormFont(FormFont face, double scale)
{
    // Arial's metric twin.
    QFont f(QStringLiteral("Liberation Sans"));
    // These are pixel sizes, and the form is painted in twips, so normal and bold text are 200
    // twips (10 points) and italic 160 at full scale; scale 0.85 gives 170, and qMax keeps at
    // least 1.
    f.setPixelSize(qMax(1, qRound((face == FormFont::Italic ? 160 : 200) * scale)));
    f.setBold(face == FormFont::Bold);
    f.setItalic(face == FormFont::Italic);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::PreferOutline));
    return f;
}

double FormTextWidthTwips(const QString &text, FormFont face)
{
    // Measured at full scale; callers multiply by their scale. Since the font size is in twips,
    // the advance is too.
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
    // Moves the bold name left by part of its width to centre it: a 2000-twip name starts at 130 -
    // 29 = 101 mm.
    return int(130.0 - 0.0145 * widthTwips);
}

int HeaderAddressX(const QString &line4)
{
    // An address line starting with 'L' starts at 80 mm, any other at 95.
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
    // The signature has no fixed pixel size; its size comes from its item's rectangle.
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
    // Every panel spans 45 to 175 mm across and ends at 120 mm; only the top differs, so later
    // panels cover the lower part of earlier ones.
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
    // Pixels become millimetres at 3.5 pixels to a millimetre, truncated: the Rx's 25 by 34 pixels
    // give 7 by 9 mm, the caduceus's 57 by 68 give 16 by 19.
    return QSizeF(int(px.width() / 3.5), int(px.height() / 3.5));
}
} // namespace

namespace {
using Measure = std::function<double(const QString &, FormFont)>;

// Words broken into lines no wider than `limit` twips at full size; a word
// wider than a line is broken between its characters.
QStringList wrapText(const QString &text, double limit, FormFont font, const Measure &measure)
{
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A word joins the current line while the joined text stays within the limit.
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (measure(joined, font) <= limit) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line.clear();
        // A word too wide for the line is split between characters; its last part stays open for
        // the words after it.
        for (const QChar c : word) {
            if (!line.isEmpty() && measure(line + c, font) > limit) {
                lines << line;
                line.clear();
            }
            line += c;
        }
    }
    // An empty paragraph still yields one empty line, so it keeps its slot when paragraphs are
    // stacked.
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

QList<FormItem> linesAt(const FormBox &box, const QStringList &lines, FormFont font, double scale)
{
    QList<FormItem> items;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The line pitch shrinks with the scale, so smaller text also sits closer together.
        FormItem item = text(box.x, box.y + double(i) * kFormLinePitchMm * scale, lines.at(i), font);
        item.scale = scale;
        items << item;
    }
    return items;
}

// Steps of 0.05 from `from` down to `to`, as whole hundredths.
QList<double> scales(int from, int to)
{
    QList<double> list;
    // scales(100, 90) gives 1.0, 0.95 and 0.9; both ends are included.
    for (int s = from; s >= to; s -= 5)
        list << s / 100.0;
    return list;
}
} // namespace

QList<FormItem> FitFormText(const FormBox &box, const QStringList &paragraphs, FormFont font, const Measure &width)
{
    // A null width function falls back to the real font measure.
    const Measure measure = width ? width : Measure(FormTextWidthTwips);
    const double boxTwips = (box.right - box.x) * kTwipsPerMm;
    // The small margin lets lines that exactly fill the box pass despite floating-point rounding.
    const double height = box.bottom - box.y + 0.01;
    // First stage: each paragraph stays on one line and shrinks step by step down to kFormFitFloor
    // until every line is narrow enough and all of them fit the height.
    for (const double scale : scales(100, int(kFormFitFloor * 100))) {
        bool fits = double(paragraphs.size()) * kFormLinePitchMm * scale <= height;
        for (const QString &p : paragraphs)
            fits = fits && measure(p, font) * scale <= boxTwips;
        if (fits)
            return linesAt(box, paragraphs, font, scale);
    }
    QStringList lines;
    double scale = kFormFitMinimum;
    // Second stage, kFormFitFloor down to kFormFitMinimum: paragraphs are wrapped, and dividing by
    // s compares full-size widths with the box, so a 1000-twip box at 0.8 takes 1250 twips of
    // full-size text.
    for (const double s : scales(int(kFormFitFloor * 100), int(kFormFitMinimum * 100))) {
        scale = s;
        lines.clear();
        for (const QString &p : paragraphs)
            lines << wrapText(p, boxTwips / s, font, measure);
        if (double(lines.size()) * kFormLinePitchMm * s <= height)
            return linesAt(box, lines, font, s);
    }
    // Even the smallest size leaves lines over: the last that fits is cut.
    const qsizetype room = qMax<qsizetype>(1, qsizetype(height / (kFormLinePitchMm * scale)));
    // scale now holds the smallest size tried; room, the number of lines the height holds and at
    // least one, decides how many lines are kept.
    lines = lines.mid(0, room);
    QString &last = lines.last();
    const QString ellipsis = QStringLiteral("...");
    // Characters come off the end of the last kept line until it plus the ellipsis fits the width;
    // an empty line becomes just the ellipsis.
    while (!last.isEmpty() && measure(last + ellipsis, font) * scale > boxTwips)
        last.chop(1);
    last += ellipsis;
    return linesAt(box, lines, font, scale);
}

namespace {
QList<FormItem> fit(double x, double y, double right, double bottom, const QString &t, const Measure &measure,
    FormFont font = FormFont::Normal)
{
    return FitFormText(FormBox { x, y, right, bottom }, { t }, font, measure);
}

// The prescriber's header in the top panel.
QList<FormItem> headerItems(const PrescriptionHeader &h, const Measure &measure)
{
    const QString &name = h.line(PrescriptionHeader::Name);
    const QString &address1 = h.line(PrescriptionHeader::Address1);
    // The name is centred by its width while it fits the line.
    const double nameX = qMax(49, HeaderNameX(measure(name, FormFont::Bold)));
    // qMax stops a wide name from starting left of the header's text edge at 49 mm: a 6000-twip
    // name would give 43 and starts at 49.
    QList<FormItem> items;
    // DEA and licence share the first row, telephone and fax the last; each box's bottom is the
    // next row's top.
    items << fit(49, 30, 138, 35, h.line(PrescriptionHeader::Dea), measure)
          << fit(140, 30, 173, 35, h.line(PrescriptionHeader::License), measure)
          << fit(nameX, 35, 173, 39, name, measure, FormFont::Bold)
          << fit(HeaderAddressX(address1), 39, 173, 44, address1, measure)
          << fit(93, 44, 173, 49, h.line(PrescriptionHeader::Address2), measure)
          << fit(49, 49, 138, 54, h.line(PrescriptionHeader::Telephone), measure)
          << fit(140, 49, 173, 54, h.line(PrescriptionHeader::Fax), measure);
    return items;
}
} // namespace

QList<FormItem> PrescriptionFormItems(const PrescriptionValues &v, const PrescriptionHeader &h, const Measure &width)
{
    const Measure measure = width ? width : Measure(FormTextWidthTwips);
    QList<FormItem> items;
    // The panel from 26 mm holds the header, the one from 55 mm the patient and drug fields.
    items << panel(26) << panel(55);
    items << headerItems(h, measure);

    // Gender 0 is male, 1 female; any other value leaves the word after the label blank.
    const QString gender = v.gender == 0 ? QStringLiteral("Male")
        : v.gender == 1                  ? QStringLiteral("Female")
                                         : QString();
    // The patient's fields end before the right column (135) and, beside
    // the caduceus, before it (132).
    items << text(49, 59, QStringLiteral("Name:")) << fit(70, 59, 133, 65, v.name, measure)
          << fit(135, 59, 173, 65, QStringLiteral("Phone: ") + v.telephone, measure)
          << text(49, 65, QStringLiteral("Address: "))
          << FitFormText(FormBox { 70, 65, 133, 76 }, { v.address1, v.address2 }, FormFont::Normal, measure)
          << fit(135, 65, 173, 69, QStringLiteral("DOB: ") + v.dateOfBirth, measure)
          << fit(135, 69, 173, 74, QStringLiteral("Gender: ") + gender, measure)
          << fit(70, 76, 131, 81, v.line1, measure) << fit(70, 81, 131, 87, v.line2, measure)
          << text(49, 87, QStringLiteral("Disp:")) << fit(70, 87, 131, 92, v.dispense, measure)
          << text(49, 92, QStringLiteral("Sig:")) << fit(70, 92, 131, 98, v.sig, measure)
          << text(49, 98, QStringLiteral("Refills:")) << text(70, 98, QString::number(v.refills))
          << text(135, 98,
                 v.doNotSubstitute == 1 ? QStringLiteral("Do Not Substitute") : QStringLiteral("Generic Permitted"))
          << text(49, 104, QStringLiteral("Signature:"))
          << fit(135, 104, 173, 110, QStringLiteral("Date: ") + v.date, measure);

    items << panel(111);
    // The record's number prints at the left of the bottom panel, from 111 mm.
    items << text(49, 113, QStringLiteral("# %1").arg(v.number));
    if (v.officeUse)
        items << text(60, 113, QStringLiteral("For Office Use"));
    items << text(110, 114, PrescriptionFooterText(), FormFont::Italic);

    FormItem line;
    line.kind = FormItem::Kind::Line;
    // The signature line runs at 108 mm from 70 to 133 mm, after the Signature label.
    line.rect = QRectF(QPointF(70, 108), QPointF(133, 108));
    items << line;

    // Pictures come after the panels and text, so they paint over them.
    items << picture(FormPicture::Rx, 49, 74, pictureMm(FormPicture::Rx))
          << picture(FormPicture::Caduceus, 132, 76, pictureMm(FormPicture::Caduceus));
    // The signature area, 74 to 132 mm across and 102 to 109 mm down, lies over the line at 108 mm
    // and is composited onto it.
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
    // Tabs line the values up; the two address lines join with a comma even when the second is
    // empty.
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
    // The message is HTML-escaped so characters in the address cannot break the page's markup.
    const QString text = InteractionCheckNotMadeText(address).toHtmlEscaped();
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>No interaction check "
                          "was made</title></head><body style=\"font-family: sans-serif; margin: 2em;\">"
                          "<h2>No interaction check was made</h2><p>%1</p></body></html>")
        .arg(text);
}

} // namespace corvane
