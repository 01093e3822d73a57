#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace corvane {

// One section of the mental status exam: its caption on the window, its
// heading and sentence start in the report, its choices (after the empty
// entry every list begins with; the texts stand as the practice has always
// had them, duplicates included) and the sentence used when nothing is
// chosen.
struct MentalStatusSection {
    const char *caption;
    const char *heading; // ends with a line feed
    const char *sentenceStart;
    QStringList choices;
    const char *unremarkable;
};

// The twelve sections in order.
const std::vector<MentalStatusSection> &MentalStatusSections();

// The report's title, in bold above the sections.
QString MentalStatusTitle();

// A section's paragraph: the sentence for the choice (or the "unremarkable"
// sentence when the choice is empty), " Additionally, " and the comment when
// there is one, and two line feeds.
QString MentalStatusParagraph(const MentalStatusSection &section, const QString &choice, const QString &comment);

} // namespace corvane
