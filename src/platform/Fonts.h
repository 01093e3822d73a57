#pragma once

#include <QFont>
#include <QString>

namespace corvane {

// Integer multiply-divide rounded half away from zero.
int MulDiv(int number, int numerator, int denominator);

// The scale applied to every ClearType font: 1 on screens at least 1000
// pixels wide, otherwise MulDiv(78, dpi, 720) / MulDiv(80, dpi, 720).
double ClearTypeScale(int dpiY, int screenWidth);

// The (negative) character height in pixels of a font of sizeTenths tenths of
// a point: 90 at 96 DPI on a wide screen gives -12, 120 gives -16.
int ClearTypeFontHeight(int sizeTenths, int dpiY, int screenWidth);

// The face a ClearType font gets: the requested one on newer systems, "Arial"
// otherwise.
QString ClearTypeFace(const QString &face, bool newerSystem);

// The installed free family that stands in for a Windows face (metric
// compatible where one exists): CALIBRI -> Carlito, Arial -> Liberation Sans,
// Courier New -> Liberation Mono, ...; other faces are returned unchanged.
QString FreeFamilyFor(const QString &windowsFace);

// Registers the stand-ins as font substitutions, so that the Windows face
// names used throughout the program resolve to installed families.
void InstallFontSubstitutions();

// Whether the system counts as "newer" (always, on this platform).
bool NewerSystemFlag();

// Creates the font for the current screen; reports "Failed to create %s
// CLEARTYPE font" when neither the face nor Arial can be had.
QFont CreateClearTypeFont(int sizeTenths, const QString &face);

// 9-point CALIBRI, the font every tab view applies to its controls.
const QFont &InterfaceFont();

} // namespace corvane
