// libFuzzer target for the record file reader: any bytes must parse without
// a fault, and what they give must write and read back unchanged.
#include "patients/EntryDateTime.h"
#include "storage/TaggedRecordFile.h"

#include <cstdint>
#include <cstdlib>

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (int fields : { 1, 11, 30 }) {
        const TaggedReadResult first = ParseTaggedRecords(bytes, fields);
        // Deferring the search for zero bytes gives the same texts, and a
        // field equals its own text.
        const TaggedReadResult deferred = ParseTaggedRecords(bytes, fields, TaggedScan::Deferred);
        if (deferred.records.size() != first.records.size() || deferred.damaged != first.damaged
            || deferred.partialRecords != first.partialRecords || deferred.skippedBytes != first.skippedBytes)
            std::abort();
        for (qsizetype i = 0; i < first.records.size(); ++i) {
            const QStringList texts = first.records.at(i).texts();
            if (deferred.records.at(i).texts() != texts)
                std::abort();
            for (int f = 0; f < fields; ++f) {
                if (!deferred.records.at(i).fieldEquals(f, texts.at(f))
                    || !first.records.at(i).fieldEquals(f, texts.at(f)))
                    std::abort();
            }
        }
        QByteArray again;
        if (!EncodeTaggedRecords(first.records, &again, nullptr))
            std::abort();
        const TaggedReadResult second = ParseTaggedRecords(again, fields);
        if (second.damaged || second.records.size() != first.records.size())
            std::abort();
        for (qsizetype i = 0; i < first.records.size(); ++i) {
            if (second.records.at(i).texts() != first.records.at(i).texts())
                std::abort();
        }
        if (fields == 30) {
            for (const TaggedRecord &r : first.records)
                ParseEntryDateTime(r.text(7), r.text(8));
        }
    }
    return 0;
}
