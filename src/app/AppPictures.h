#pragma once

#include <QPixmap>

namespace corvane {

// The program's own pictures, drawn rather than shipped as files so that
// they scale and need no data folder. Numbers are the resource numbers the
// windows refer to.
enum class Picture {
    ProgramIcon = 157, // the program's icon
    AboutFirst = 220, // About box pictures 220..224, 393 x 266
    AboutNotes = 221,
    AboutCalendar = 222,
    AboutPrescription = 223,
    AboutTrees = 224,
    HomePanel = 225, // the home panel's illustration, 245 x 251
    TitleCapLeft = 213, // About box title strip caps, 23 x 28
    TitleCapRight = 214,
    TitleGradient = 282, // the "GRAY_GRADIENT" band, 282 x 28
};

QPixmap AppPicture(Picture picture);

} // namespace corvane
