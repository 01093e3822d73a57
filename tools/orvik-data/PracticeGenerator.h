#pragma once

#include <QString>
#include <QtGlobal>

namespace corvane {

struct PracticeShape {
    int patients = 20;
    int visits = 100; // chart entries in all, not per patient (the first `patients` go one to each)
    int photoKb = 200; // size of a photo field; half the patients have one
    quint32 seed = 1;
};

// Writes a realistic practice (names, addresses, notes of realistic length in
// rich and plain text, photos) into the data folder `folder` through the
// patient store's own save path. The same shape and seed give the same files.
bool GeneratePractice(const QString &folder, const PracticeShape &shape, QString *error);

} // namespace corvane
