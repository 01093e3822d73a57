# Helpers shared by every subsystem's CMakeLists.txt.

# corvane_add_test(NAME <name> SOURCES <files...> LIBS <targets...>)
# One QTest executable, registered with ctest, run headless.
function(corvane_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_include_directories(${T_NAME} PRIVATE "${CMAKE_SOURCE_DIR}/tests/common")
  target_link_libraries(${T_NAME} PRIVATE corvane_build_settings Qt6::Test corvane_testsupport ${T_LIBS})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT 600
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-sandbox --disable-background-networking --disable-component-update;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/${T_NAME}/config;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-home/${T_NAME}/data;XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-home/${T_NAME}/cache;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/test-home/${T_NAME}/run;ORVIK_SOURCE_DIR=${CMAKE_SOURCE_DIR};ORVIK_BIN_DIR=${ORVIK_BIN_DIR}")
endfunction()

# corvane_add_library(NAME <name> SOURCES <files...> PUBLIC_LIBS <...> PRIVATE_LIBS <...>)
# The shared build settings come with it and pass on to what links it
# (cmake/BuildSettings.cmake).
function(corvane_add_library)
  cmake_parse_arguments(L "" "NAME" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${L_NAME} STATIC ${L_SOURCES})
  target_include_directories(${L_NAME} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${L_NAME} PUBLIC corvane_build_settings ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS})
endfunction()

# Files of the default data folder: the sources kept in data/ plus whatever
# the build generates into ORVIK_GENERATED_DATA_DIR (documents rendered from
# text sources). Both end up beside the program file.
set(ORVIK_GENERATED_DATA_DIR "${CMAKE_BINARY_DIR}/generated-data")
file(MAKE_DIRECTORY "${ORVIK_GENERATED_DATA_DIR}")

# Adds every folder below the current one that has a CMakeLists.txt: kits,
# tools and their tests each live in a folder of their own.
function(corvane_add_subfolders)
  file(GLOB _dirs LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
  foreach(_dir IN LISTS _dirs)
    if(IS_DIRECTORY "${_dir}" AND EXISTS "${_dir}/CMakeLists.txt")
      add_subdirectory("${_dir}")
    endif()
  endforeach()
endfunction()
