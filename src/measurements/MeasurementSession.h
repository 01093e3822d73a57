#pragma once

#include "measurements/ScoreConversion.h"
#include "measurements/TestCatalog.h"

namespace corvane {

// What the measurement sheet remembers from one opening to the next within a
// run: the client's age and the last conversion. One session is created with
// the command that opens the sheet and handed to each sheet it opens.
struct MeasurementSession {
    enum class Shading { None, Below, Above };

    int clientAge = kStartingClientAge;
    int scaleIndex = kWechslerIqScale;
    double enteredScore = 0;
    int integerScore = kNoScore; // kNoScore until a score has been calculated
    Conversion conversion;
    Shading shading = Shading::None;

    static constexpr int kNoScore = -1000;
    bool scoreCalculated() const { return integerScore != kNoScore; }
};

} // namespace corvane
