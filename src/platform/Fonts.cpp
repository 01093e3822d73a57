/*
 * Builds fonts from Windows face names for the primary screen. ClearTypeFontHeight sizes a font
 * through MulDiv and ClearTypeScale. ClearTypeFace and FreeFamilyFor pick the family,
 * FreeFamilyFor mapping through the kStandIns table, which InstallFontSubstitutions also registers
 * with QFont. CreateClearTypeFont combines both, and InterfaceFont keeps one result built on its
 * first call.
 */
#include "platform/Fonts.h"

#include "platform/Messages.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <cstdlib>

namespace corvane {

namespace {
struct FaceStandIn {
    const char *windowsFace;
    const char *freeFamily;
};

// Metric-compatible where a clone exists; close in look otherwise.
const FaceStandIn kStandIns[] = {
    { "Calibri", "Carlito" },
    { "Arial", "Liberation Sans" },
    { "Courier New", "Liberation Mono" },
    { "Times New Roman", "Liberation Serif" },
    { "Tahoma", "DejaVu Sans" },
    { "Trebuchet MS", "DejaVu Sans" },
    { "MS Sans Serif", "Liberation Sans" },
};
} // namespace

// The product is taken in 64 bits so it cannot overflow, then rounded by adding half the divisor
// to its magnitude. For example, MulDiv(78, 96, 720) is (7488 + 360) / 720 = 10 and MulDiv(80, 96,
// 720) is (7680 + 360) / 720 = 11. A zero divisor gives -1.
int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = std::llabs(static_cast<long long>(denominator)) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    const long long magnitude = (std::llabs(product) + half) / std::llabs(static_cast<long long>(denominator));
    return static_cast<int>(negative ? -magnitude : magnitude);
}

// On a narrow screen at 96 DPI this gives 10/11. When dpiY is so small that b rounds to 0 (dpiY 4,
// for instance), the scale falls back to 1.
double ClearTypeScale(int dpiY, int screenWidth)
{
    if (screenWidth >= 1000)
        return 1.0;
    const int a = MulDiv(78, dpiY, 720);
    const int b = MulDiv(80, dpiY, 720);
    return b == 0 ? 1.0 : double(a) / double(b);
}

int ClearTypeFontHeight(int sizeTenths, int dpiY, int screenWidth)
{
    const double scale = ClearTypeScale(dpiY, screenWidth);
    // The scale is applied twice. For 90 tenths at 96 DPI on a narrow screen, 120 × 100/121 ≈
    // 99.17 truncates to 99, 9.9 + 0.5 truncates to 10, and the result is -10.
    const double y = std::trunc(double(sizeTenths) * dpiY * scale * scale / 72.0);
    return -int(std::trunc(std::fabs(y) / 10.0 + 0.5));
}

QString ClearTypeFace(const QString &face, bool newerSystem)
{
    return newerSystem ? face : QStringLiteral("Arial");
}

QString FreeFamilyFor(const QString &windowsFace)
{
    // The comparison ignores case, so "CALIBRI" maps to Carlito.
    for (const FaceStandIn &s : kStandIns) {
        if (windowsFace.compare(QLatin1String(s.windowsFace), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(s.freeFamily);
    }
    return windowsFace;
}

void InstallFontSubstitutions()
{
    for (const FaceStandIn &s : kStandIns) {
        const QString face = QString::fromLatin1(s.windowsFace);
        QFont::insertSubstitution(face, QString::fromLatin1(s.freeFamily));
        // The upper-case spelling is registered alongside the table's own.
        QFont::insertSubstitution(face.toUpper(), QString::fromLatin1(s.freeFamily));
    }
}

bool NewerSystemFlag()
{
    return true;
}

QFont CreateClearTypeFont(int sizeTenths, const QString &face)
{
    // These defaults apply when no primary screen exists.
    int dpiY = 96;
    int width = 1920;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        dpiY = qRound(screen->logicalDotsPerInchY());
        width = screen->geometry().width();
    }
    const QString wanted = ClearTypeFace(face, NewerSystemFlag());
    QString family = FreeFamilyFor(wanted);
    if (!QFontDatabase::hasFamily(family)) {
        family = FreeFamilyFor(QStringLiteral("Arial"));
        if (!QFontDatabase::hasFamily(family))
            ShowImportantMessage(QStringLiteral("Failed to create %1 CLEARTYPE font").arg(face));
    }
    QFont font(family);
    // The height is negative, so its absolute value gives the pixel size.
    font.setPixelSize(std::abs(ClearTypeFontHeight(sizeTenths, dpiY, width)));
    font.setWeight(QFont::Normal);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

const QFont &InterfaceFont()
{
    // Sized for the screen present at the first call, and never resized afterwards.
    static const QFont font = CreateClearTypeFont(90, QStringLiteral("CALIBRI"));
    return font;
}

} // namespace corvane
