# Runs `orvik-data generate --prescriptions` twice (the second run numbers on
# from the first), then `orvik-data check` and `dump` on the file.
# Expects -DTOOL=<orvik-data> -DDIR=<scratch folder>.
file(REMOVE_RECURSE "${DIR}")
foreach(seed 3 4)
  execute_process(COMMAND "${TOOL}" generate "${DIR}" --patients 2 --visits 2 --prescriptions 20 --seed ${seed}
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "generate failed: ${rc}")
  endif()
endforeach()
execute_process(COMMAND "${TOOL}" check "${DIR}" RESULT_VARIABLE rc OUTPUT_VARIABLE out)
message("${out}")
if(NOT rc EQUAL 0 OR NOT out MATCHES "SavedPrescriptions.txt: 40 records")
  message(FATAL_ERROR "check of generated prescriptions failed: ${rc}")
endif()
execute_process(COMMAND "${TOOL}" dump "${DIR}/SavedPrescriptions.txt" --fields 14
                RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES ",\"40\"]\n$")
  message(FATAL_ERROR "dump did not end with prescription 40: ${rc}")
endif()
file(REMOVE_RECURSE "${DIR}")
