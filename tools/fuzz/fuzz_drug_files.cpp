// The drug database files: any bytes read without a fault, into whole rows.

#include "prescriptions/drugs/DrugFiles.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const QList<MedicationRow> rows = ParseConditionMedications(bytes);
    if (rows.size() > bytes.count('\n') + 1)
        std::abort(); // at most one row per line

    if (ParseTreatmentConsiderations(bytes).size() > kMaxTreatmentLines)
        std::abort();

    const QStringList names = DrugNamesFromDrugFile(bytes);
    for (qsizetype i = 1; i < names.size(); ++i) {
        if (names.at(i) < names.at(i - 1))
            std::abort(); // sorted
    }
    // The forms of a listed name come from a line that holds it.
    if (!names.isEmpty()) {
        const DrugForms forms = FormsFromDrugFile(bytes, names.first());
        for (const QString &form : forms) {
            if (form.contains(u'\n'))
                std::abort();
        }
    }
    FilterDrugNames(names, names.isEmpty() ? QString() : names.last());
    return 0;
}
