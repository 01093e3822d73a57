#pragma once

#include "prescriptions/PrescriptionHeader.h"
#include "prescriptions/PrescriptionRecord.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

namespace corvane {

// The values the prescription form shows: filled by formatting the
// composer's fields or by opening a saved prescription.
struct PrescriptionValues {
    QString name;
    QString address1;
    QString address2;
    QString telephone;
    QString dateOfBirth;
    QString line1;
    QString line2;
    QString sig;
    QString dispense;
    QString date; // month/day/two-digit year
    int gender = -1; // -1 not given, 0 male, 1 female
    int doNotSubstitute = 0;
    int refills = 0; // 0 to 6
    int number = 0; // shown in the footer; 0 until a saved one is opened
    bool electronicSignature = false;
    bool officeUse = false;
};

// The stored form of the values, with that prescription number.
PrescriptionRecord RecordFromValues(const PrescriptionValues &values, int number);
// The values of a stored prescription; a gender other than "0" is female.
PrescriptionValues ValuesFromRecord(const PrescriptionRecord &record);

// The prescription date as the form and the store write it ("03/05/12").
QString PrescriptionDateText(const QDate &date);

// The conditions whose medication lists the composer offers, in its order.
QStringList PrescriptionConditions();

// The form's geometry: a page of 8 by 10.5 inches measured in twips (1440 an
// inch); positions are given in millimetres from the page's top-left corner.
inline constexpr double kTwipsPerMm = 1440.0 / 25.4;
inline constexpr int kFormPageWidthTwips = 11520;
inline constexpr int kFormPageHeightTwips = 15120;
// Where the view scrolls to when the composer opens (twips).
inline constexpr int kFormScrollXTwips = 2040;
inline constexpr int kFormScrollYTwips = 1303;
inline constexpr int kPanelInsetTwips = 56;
inline constexpr int kSignatureLineTwips = 14;

// The three faces of the form: Arial 10 point, bold 10 point, italic 8 point.
enum class FormFont { Normal, Bold, Italic };
// The face laid out in twips (a 10-point font is 200 twips high), without
// ligatures so that a PDF of the form gives whole words.
// `scale` shrinks it (0.7 gives 7 and 5.6 point).
QFont PrescriptionFormFont(FormFont face, double scale = 1.0);
// The width of a text in that face, in twips.
double FormTextWidthTwips(const QString &text, FormFont face);

QColor PrescriptionPanelColor();

// The pictures of the form.
enum class FormPicture { Rx, Caduceus, Signature };

// One thing drawn on the form, in drawing order.
struct FormItem {
    enum class Kind { Panel, Text, Line, Picture };
    Kind kind = Kind::Text;
    // Text: top-left of the first character. Line: its start.
    QPointF at;
    // Panel and picture: the rectangle. Line: start to end.
    QRectF rect;
    QString text;
    FormFont font = FormFont::Normal;
    // Text: the size drawn, as a part of the face's size.
    double scale = 1.0;
    FormPicture picture = FormPicture::Rx;
};

// The space a field of the form may fill, in millimetres: its text starts at
// (x, y) and keeps left of `right` and above `bottom`.
struct FormBox {
    double x = 0;
    double y = 0;
    double right = 0;
    double bottom = 0;
};
// Sizes a text may shrink to before it wraps, and below which it is cut.
inline constexpr double kFormFitFloor = 0.7;
inline constexpr double kFormFitMinimum = 0.5;
// The distance between lines of a field at full size, in millimetres.
inline constexpr double kFormLinePitchMm = 4.0;

// The lines of a field fitted into its box: each paragraph starts a line, at
// full size where all fit; otherwise the text shrinks (in steps of 0.05) to
// kFormFitFloor, then wraps between words (within a word only where one word
// is too wide) and shrinks further to kFormFitMinimum; what still does not
// fit is cut, its last line ending in "...". One text item a line.
QList<FormItem> FitFormText(const FormBox &box, const QStringList &paragraphs, FormFont font,
    const std::function<double(const QString &, FormFont)> &width);

// The footer text of the form (italic 8 point at (110, 114)).
QString PrescriptionFooterText();

// The x of header line 3 (the prescriber's name): 130 minus 0.0145 times
// its width in twips, truncated to a whole millimetre.
int HeaderNameX(double widthTwips);
// The x of header line 4: 80 when it begins with "L", otherwise 95.
int HeaderAddressX(const QString &line4);

// Everything the form draws for these values and header, in order; every
// field is fitted to its box (FitFormText), so no two texts overlap. `width`
// measures a text in twips (PrescriptionFormFont's metrics when empty). The
// electronic signature picture is in the list only when its flag is set; it
// is to be combined with the page by a bitwise AND.
QList<FormItem> PrescriptionFormItems(const PrescriptionValues &values, const PrescriptionHeader &header,
    const std::function<double(const QString &, FormFont)> &width = {});

// Picture sizes in pixels and on the form in millimetres (width and height
// divided by 3.5, truncated).
QSize FormPicturePixels(FormPicture picture);

// The e-mail: subject, the file names and the document's patient block.
QString PrescriptionEmailSubject(const QString &prescriber, const QString &name, const QString &date);
QString PrescriptionPatientBlock(const PrescriptionValues &values);

// The composer's messages.
QString GenderMissingMessage();
QString ChooseToDeleteMessage();
QString ConfirmDeleteQuestion(const QString &number);

// "Check Interactions": the drug interaction checker's address, and the
// page shown in its place when it cannot be reached.
QString InteractionCheckerAddress();
QString InteractionCheckNotMadeText(const QString &address);
QString InteractionCheckNotMadePage(const QString &address);

// The document "Abbreviations" shows.
inline constexpr const char *kAbbreviationsDocument = "AbbreviationsForPrescriptions3.pdf";
// The picture of the electronic signature, in the data folder.
inline constexpr const char *kElectronicSignatureFile = "ElectronicSignature.bmp";

} // namespace corvane
