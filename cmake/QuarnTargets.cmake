# Each code folder gives two libraries:
#   quarn_<f>_core  every .cpp directly in the folder: logic that needs no window (Qt Core only)
#   quarn_<f>       every .cpp in <f>/ui/: windows, dialogs and views over the core
# The sanitizer and fuzz builds take only the core libraries.
# CMake 3.25 reruns moc only for the files it knew at its last run: when the globbed
# file list of a target changes, drop the target's moc timestamp so that moc runs again
# (otherwise a merged header with Q_OBJECT links with missing vtables).
function(quarn_refresh_autogen target files)
  string(MD5 digest "${files}")
  if(DEFINED QUARN_GLOB_${target} AND NOT "${QUARN_GLOB_${target}}" STREQUAL "${digest}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
  set(QUARN_GLOB_${target} "${digest}" CACHE INTERNAL "")
endfunction()

function(quarn_folder name)
  cmake_parse_arguments(Q "" "" "CORE_DEPS;UI_DEPS" ${ARGN})
  file(GLOB core_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
  list(FILTER core_src EXCLUDE REGEX "/ui/[^/]*$")
  list(FILTER core_src EXCLUDE REGEX "/main(_[a-z]+)?\\.cpp$")
  file(GLOB core_hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*/*.h)
  list(FILTER core_hdr EXCLUDE REGEX "/ui/[^/]*$")
  if(NOT core_src)
    set(core_src ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(quarn_${name}_core STATIC ${core_src} ${core_hdr})
  target_include_directories(quarn_${name}_core PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(quarn_${name}_core PUBLIC Qt6::Core ${Q_CORE_DEPS})
  target_precompile_headers(quarn_${name}_core PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_core.h)
  quarn_refresh_autogen(quarn_${name}_core "${core_src};${core_hdr}")

  if(QUARN_SANITIZE OR QUARN_FUZZ)
    return()
  endif()
  file(GLOB ui_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp)
  file(GLOB ui_hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
  if(NOT ui_src)
    set(ui_src ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(quarn_${name} STATIC ${ui_src} ${ui_hdr})
  target_link_libraries(quarn_${name} PUBLIC quarn_${name}_core Qt6::Widgets Qt6::Gui ${Q_UI_DEPS})
  target_precompile_headers(quarn_${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_ui.h)
  quarn_refresh_autogen(quarn_${name} "${ui_src};${ui_hdr}")
endfunction()

# A test binary from every .cpp of a folder; GUI tests get QApplication (offscreen), others QCoreApplication.
function(quarn_test_folder name)
  cmake_parse_arguments(Q "GUI" "" "DEPS" ${ARGN})
  file(GLOB src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT src)
    return()
  endif()
  add_executable(test_${name} ${src})
  quarn_refresh_autogen(test_${name} "${src}")
  if(Q_GUI)
    target_link_libraries(test_${name} PRIVATE quarn_test_main_gui ${Q_DEPS})
    target_precompile_headers(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_test_ui.h)
  else()
    target_link_libraries(test_${name} PRIVATE quarn_test_main ${Q_DEPS})
    target_precompile_headers(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_test.h)
  endif()
  if(QUARN_SANITIZE)
    # One process per binary: starting a sanitized Qt process per test case would
    # dominate the CI time as the suite grows.
    add_test(NAME test_${name} COMMAND test_${name} --gtest_shuffle)
    set_tests_properties(test_${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  else()
    gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    # One process per case hides state that leaks from one case into the next:
    # also run the whole program once, in an order that changes every run
    # (the seed is printed at the top of the output to replay a failure).
    add_test(NAME test_${name}.whole_shuffled COMMAND test_${name} --gtest_shuffle)
    set_tests_properties(test_${name}.whole_shuffled PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
