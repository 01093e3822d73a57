# Runs `orvik-data generate` then `orvik-data check` on a tiny practice, then
# damages a file and expects check to say so.
# Expects -DTOOL=<orvik-data> -DDIR=<scratch folder>.
file(REMOVE_RECURSE "${DIR}")
execute_process(COMMAND "${TOOL}" generate "${DIR}" --patients 6 --visits 20 --photo-kb 8 --appointments 15 --seed 7
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "generate failed: ${rc}")
endif()
execute_process(COMMAND "${TOOL}" check "${DIR}" RESULT_VARIABLE rc OUTPUT_VARIABLE out)
message("${out}")
if(NOT rc EQUAL 0 OR NOT out MATCHES "SavedPatientRecords.db: 20 records"
   OR NOT out MATCHES "SavedClinicalRecords.db: 6 records"
   OR NOT out MATCHES "SavedAppointments.txt: 15 records")
  message(FATAL_ERROR "check of a generated practice failed: ${rc}")
endif()
execute_process(COMMAND "${TOOL}" dump "${DIR}/SavedClinicalRecords.db" --fields 11
                RESULT_VARIABLE rc OUTPUT_VARIABLE out)
string(REGEX MATCHALL "\n" lines "${out}")
list(LENGTH lines count)
if(NOT rc EQUAL 0 OR NOT count EQUAL 6)
  message(FATAL_ERROR "dump gave ${count} lines: ${rc}")
endif()
# A field count that does not match the file is refused, never a partial dump.
foreach(wrong 3 10 12 30)
  execute_process(COMMAND "${TOOL}" dump "${DIR}/SavedClinicalRecords.db" --fields ${wrong}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT out STREQUAL "" OR NOT err MATCHES "its records have 11 fields, not ${wrong}\\. Nothing was dumped\\.")
    message(FATAL_ERROR "dump --fields ${wrong} gave rc ${rc}, out '${out}', err '${err}'")
  endif()
endforeach()
file(WRITE "${DIR}/SavedClinicalRecords.db" "BEGIN\n        12abc")
execute_process(COMMAND "${TOOL}" check "${DIR}" RESULT_VARIABLE rc OUTPUT_VARIABLE out)
message("${out}")
if(rc EQUAL 0 OR NOT out MATCHES "SavedClinicalRecords.db: DAMAGED")
  message(FATAL_ERROR "check missed a damaged file")
endif()
file(REMOVE_RECURSE "${DIR}")
