/*
 * Holds the fixed texts of the mental status exam and builds its report paragraphs.
 * MentalStatusSections gives the twelve sections in table order. Each section has a window
 * caption, a report heading, a sentence start, its choices and its unremarkable sentence.
 * MentalStatusTitle heads the report, and MentalStatusParagraph turns one section's choice and
 * comment into its paragraph.
 */
#include "patients/MentalStatusReport.h"

namespace corvane {

namespace {
// Turns a braced list of literals into a QStringList, reading each one as Latin-1.
QStringList list(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out.append(QString::fromLatin1(t));
    return out;
}
} // namespace

// Returns the same table on every call, by reference, so callers can keep references to its
// sections.
const std::vector<MentalStatusSection> &MentalStatusSections()
{
    // A function-local static, built on the first call. The entry order is the report order and
    // matches the numbers in the captions. Each sentence start ends with a blank, so a choice can
    // follow it directly.
    static const std::vector<MentalStatusSection> sections = {
        { "1. General Appearance", "APPEARANCE\n", "The patient's appearance is ",
            list({ "careless", "tidy", "slovenly", "neat", "well kempt", "in mourning" }),
            "The patient's appearance is unremarkable." },
        { "2. Attitude", "ATTITUDE\n", "The patient's attitude is ",
            list({ "cooperative", "sociable", "reserved", "belligerent", "negative", "sarcastic", "confident",
                "suspicious" }),
            "The patient's attitude is unremarkable." },
        { "3. Behavior", "BEHAVIOR\n", "The patient's behavior is ",
            list({ "hyperactive", "characterized by bizarre gestures", "characterized by unusual mannerisms", "neat",
                "characterized by tics", "characterized by tremors", "characterized by partial paralysis" }),
            "The patient's behavior is unremarkable." },
        { "4. Speech", "SPEECH\n", "The patient's speech is ",
            list({ "rushed", "scanning", "stuttering", "loquacious", "retarded", "mute",
                "characterized by normal volume and rate" }),
            "The patient's speech is unremarkable." },
        { "5. Emotional State: Mood", "MOOD\n", "The patient's mood is ",
            list({ "elated", "euphoric", "calm", "placid", "depressed", "perplexed", "angry" }),
            "The patient's mood is unremarkable." },
        { "6. Emotional State: Affect", "AFFECT\n", "The patient's affect is ",
            list({ "apathetic", "flattened", "labile", "inappropriate", "euthymic", "irritable", "sad" }),
            "The patient's affect is unremarkable." },
        { "7. Thought Processes: Form", "THOUGHT PROCESSES: FORM\n", "The patient's form of thought is ",
            list({ "logical", "circumstantial", "characterized by loose associations",
                "characterized by flight of ideas", "characterized by clang associations",
                "characterized by loss of goals", "characterized by poverty of imagination" }),
            "The patient's form of thought is unremarkable." },
        { "8. Thought Processes: Content", "THOUGHT PROCESSES: CONTENT\n", "The patient's thought content is  ",
            list({ "preoccupied", "characterized by suicidal / homocidal ideation", "characterized by delusions",
                "characterized by hallucinations", "anxious", "phobic", "characterized by compulsions / obsessions" }),
            "The patient's thought content is unremarkable." },
        { "9. Sensorium", "SENSORIUM\n", "The patient's sensorium is characterized by ",
            list({ "normal orientation in time, place, and person", "impaired orientation", "impaired concentration",
                "normal concentration and orientation" }),
            "The patient's sensorium is unremarkable." },
        { "10. Mental Capacity", "MENTAL CAPACITY\n", "The patient's mental capacity is characterized by ",
            list({ "intact recent and long term memory", "impaired recent memory", "impaired long term memory",
                "impaired grasp of general information", "impaired calculation ability" }),
            "The patient's mental capacity is unremarkable." },
        { "11. Insight", "INSIGHT\n", "The patient's insight is ", list({ "good", "fair", "poor" }),
            "The patient's insight is unremarkable." },
        { "12. Judgment", "JUDGMENT\n", "The patient's judgment is ",
            list({ "characterized by the ability to make reasonable plans", "grossly impaired", "moderately impaired",
                "good" }),
            "The patient's judgment is unremarkable." },
    };
    // The table lives for the rest of the program, so the reference and the char pointers inside
    // it stay valid.
    return sections;
}

QString MentalStatusTitle()
{
    // The trailing blanks and the two line feeds leave a blank line between the title and the
    // first heading.
    return QStringLiteral("PATIENT'S MENTAL STATUS EXAM  \n\n");
}

QString MentalStatusParagraph(const MentalStatusSection &section, const QString &choice, const QString &comment)
{
    // Example: Insight with the choice "fair" and the comment "improving" gives "The patient's
    // insight is fair. Additionally, improving." With no choice it gives "The patient's insight is
    // unremarkable." instead.
    QString paragraph = choice.isEmpty() ? QString::fromLatin1(section.unremarkable)
                                         : QString::fromLatin1(section.sentenceStart) + choice + QLatin1Char('.');
    // The comment is added as it stands, with a full stop after it. With an empty comment, the
    // paragraph ends after its first sentence.
    if (!comment.isEmpty())
        paragraph += QStringLiteral(" Additionally, ") + comment + QLatin1Char('.');
    // The two line feeds leave a blank line before the next section's heading.
    paragraph += QStringLiteral("\n\n");
    return paragraph;
}

} // namespace corvane
