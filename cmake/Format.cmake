# format-check: fails when a C++ file of ours is not formatted as .clang-format
# says (clang-format --dry-run -Werror). `format` rewrites them in place.
find_program(CLANG_FORMAT_PROGRAM NAMES clang-format clang-format-14)
if(CLANG_FORMAT_PROGRAM)
  file(GLOB_RECURSE ORVIK_FORMAT_FILES CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/src/*.cpp" "${CMAKE_SOURCE_DIR}/src/*.h"
    "${CMAKE_SOURCE_DIR}/tests/*.cpp" "${CMAKE_SOURCE_DIR}/tests/*.h"
    "${CMAKE_SOURCE_DIR}/tools/*.cpp" "${CMAKE_SOURCE_DIR}/tools/*.h")
  add_custom_target(format-check
    COMMAND "${CLANG_FORMAT_PROGRAM}" --dry-run -Werror ${ORVIK_FORMAT_FILES}
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
    COMMENT "Checking the formatting of the sources"
    VERBATIM)
  add_custom_target(format
    COMMAND "${CLANG_FORMAT_PROGRAM}" -i ${ORVIK_FORMAT_FILES}
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
    COMMENT "Formatting the sources"
    VERBATIM)
else()
  message(STATUS "clang-format not found: the format and format-check targets are not available")
endif()
