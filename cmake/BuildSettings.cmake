# The compiler settings our targets share, in one place.
#
#   corvane_build_settings   -Wall -Wextra -Wpedantic -Wshadow,
#                            QT_USE_QSTRINGBUILDER, no implicit conversion of
#                            char strings or byte arrays to QString (and back),
#                            ORVIK_WERROR and ORVIK_SANITIZE; linked by every
#                            library and test (corvane_add_library /
#                            corvane_add_test) and passed on to whatever links
#                            them, tools included.
#
# Options:
#   ORVIK_WERROR=ON                       warnings are errors (CI)
#   ORVIK_SANITIZE=address,undefined      build with those sanitizers (any
#                                         list -fsanitize= takes)

option(ORVIK_WERROR "Treat compiler warnings as errors" OFF)
set(ORVIK_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address,undefined (empty: none)")

add_library(corvane_build_settings INTERFACE)
target_compile_options(corvane_build_settings INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
if(ORVIK_WERROR)
  target_compile_options(corvane_build_settings INTERFACE -Werror)
endif()
target_compile_definitions(corvane_build_settings INTERFACE
  QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
  QT_USE_QSTRINGBUILDER QT_NO_CAST_FROM_ASCII QT_NO_CAST_FROM_BYTEARRAY
  ORVIK_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  ORVIK_VERSION_MINOR=${PROJECT_VERSION_MINOR})
if(ORVIK_SANITIZE)
  target_compile_options(corvane_build_settings INTERFACE
    -fsanitize=${ORVIK_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=undefined -g)
  target_link_options(corvane_build_settings INTERFACE -fsanitize=${ORVIK_SANITIZE})
endif()
