#pragma once

#include "patients/NoteType.h"

#include <QRect>
#include <QString>

namespace corvane {

// The page layout of a printed note, in page units of 1/96 inch from the
// sheet's top-left corner (letter paper): the banner of the note type on page
// 1, the text below it, and the bottom of the text chosen by the bottom print
// margin.
inline constexpr int kNoteLayoutLeft = 75;
inline constexpr int kNoteLayoutTop = 75;
inline constexpr int kNoteLayoutRight = 718;
inline constexpr int kNoteFirstPageTop = 115; // below the banner
inline constexpr int kNoteBottomSlack = 13; // the text runs to B + 13
inline constexpr int kBannerLeft = 70;
inline constexpr int kBannerTop = 70;
inline constexpr int kBannerWidth = 632;
inline constexpr int kBannerHeight = 42;
inline constexpr double kNotePageUnitsPerInch = 96.0;

// B, the bottom of the layout rectangle for a bottom margin in inches:
// (11 - margin) * 1000 / 11 in single precision, truncated.
int NoteLayoutBottom(double bottomMarginInches);

// The rectangle the text of page `page` (from 1) is laid out in.
QRect NoteTextRect(int page, double bottomMarginInches);

// The banner of a note type: the program's picture number and the words it
// shows; a number of 0 for the types printed without one.
struct NoteBanner {
    int resource;
    const char *title;
};
NoteBanner BannerOf(NoteType type);

// The subject of an e-mailed note ("%s" the patient's name), at most 199
// characters; empty for lab reports and allergies.
QString EmailNoteSubject(NoteType type, const QString &patientName);

// "Patient Record for " + name + the number as "%-8ld" + ".rtf".
QString EmailNoteFileName(const QString &patientName, long number);

} // namespace corvane
