# The compiler settings our targets share, in one place.
#
#   corvane_build_settings   warnings, the string safety every file meets,
#                            ORVIK_WERROR and ORVIK_SANITIZE; linked by every
#                            library and test (corvane_add_library /
#                            corvane_add_test) and passed on to whatever links
#                            them, tools included.
#   corvane_strict_build     -Wpedantic -Wshadow and QT_USE_QSTRINGBUILDER,
#                            for the libraries that build cleanly with them
#                            (corvane_add_library ... STRICT).
#   corvane_strict_strings   no implicit conversion of char strings or byte
#                            arrays to QString, for the libraries that meet
#                            it (STRICT_STRINGS; implies STRICT).
# New libraries are declared STRICT_STRINGS; the others move up as they are
# cleaned.
#
# Options:
#   ORVIK_WERROR=ON                       warnings are errors (CI)
#   ORVIK_SANITIZE=address,undefined      build with those sanitizers (any
#                                         list -fsanitize= takes)

option(ORVIK_WERROR "Treat compiler warnings as errors" OFF)
set(ORVIK_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address,undefined (empty: none)")

add_library(corvane_build_settings INTERFACE)
target_compile_options(corvane_build_settings INTERFACE -Wall -Wextra)
if(ORVIK_WERROR)
  target_compile_options(corvane_build_settings INTERFACE -Werror)
endif()
target_compile_definitions(corvane_build_settings INTERFACE
  QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
  ORVIK_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  ORVIK_VERSION_MINOR=${PROJECT_VERSION_MINOR})
if(ORVIK_SANITIZE)
  target_compile_options(corvane_build_settings INTERFACE
    -fsanitize=${ORVIK_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=undefined -g)
  target_link_options(corvane_build_settings INTERFACE -fsanitize=${ORVIK_SANITIZE})
endif()

add_library(corvane_strict_build INTERFACE)
target_compile_options(corvane_strict_build INTERFACE -Wpedantic -Wshadow)
target_compile_definitions(corvane_strict_build INTERFACE QT_USE_QSTRINGBUILDER)

add_library(corvane_strict_strings INTERFACE)
target_link_libraries(corvane_strict_strings INTERFACE corvane_strict_build)
target_compile_definitions(corvane_strict_strings INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CAST_FROM_BYTEARRAY)
