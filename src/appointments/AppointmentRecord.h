#pragma once

#include "storage/TaggedRecord.h"

namespace corvane {

// One appointment: nine text fields in file order. Dates, times, the length
// and the colour stay texts; they are read when a view needs them.
class AppointmentRecord : public TaggedRecord {
public:
    enum Field { LastName = 0, FirstName, Time, Date, Length, Type, Number, Comment, Colour, FieldCount = 9 };

    AppointmentRecord()
        : TaggedRecord(FieldCount)
    {
    }
    explicit AppointmentRecord(TaggedRecord &&record)
        : TaggedRecord(std::move(record))
    {
        resize(FieldCount);
    }

    QString lastName() const { return text(LastName); }
    QString firstName() const { return text(FirstName); }
    QString time() const { return text(Time); }
    QString date() const { return text(Date); }
    QString length() const { return text(Length); }
    QString type() const { return text(Type); }
    QString number() const { return text(Number); }
    QString comment() const { return text(Comment); }
    QString colour() const { return text(Colour); }
};

// The colour a new appointment gets until the user picks another: a pale
// yellow (red 250, green 250, blue 200).
inline constexpr const char *kDefaultAppointmentColour = "13171450";

} // namespace corvane
