# Each code folder gives two libraries:
#   quarn_<f>_core  every .cpp directly in the folder: logic that needs no window (Qt Core only)
#   quarn_<f>       every .cpp in <f>/ui/: windows, dialogs and views over the core
# The sanitizer and fuzz builds take only the core libraries.
# CMake 3.25 reruns moc only for the files it knew at its last run: when the globbed
# file list of a target changes, drop the target's moc timestamp so that moc runs again
# (otherwise a merged header with Q_OBJECT links with missing vtables).
# The source lists are globbed. Rather than re-checking every glob at every build (which
# makes a build with nothing changed run a step), the build files depend on the folders
# globbed: a folder's time changes when a file is added, removed or renamed in it, and
# only then does CMake run again. RECURSE takes the folders below too.
function(quarn_watch_folders)
  cmake_parse_arguments(Q "RECURSE" "" "" ${ARGN})
  foreach(dir ${Q_UNPARSED_ARGUMENTS})
    if(NOT IS_DIRECTORY ${dir})
      continue()
    endif()
    set(dirs ${dir})
    if(Q_RECURSE)
      file(GLOB_RECURSE below LIST_DIRECTORIES true ${dir}/*)
      foreach(d ${below})
        if(IS_DIRECTORY ${d})
          list(APPEND dirs ${d})
        endif()
      endforeach()
    endif()
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dirs})
  endforeach()
endfunction()

function(quarn_refresh_autogen target files)
  string(MD5 digest "${files}")
  if(DEFINED QUARN_GLOB_${target} AND NOT "${QUARN_GLOB_${target}}" STREQUAL "${digest}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
  set(QUARN_GLOB_${target} "${digest}" CACHE INTERNAL "")
endfunction()

function(quarn_folder name)
  cmake_parse_arguments(Q "" "" "CORE_DEPS;UI_DEPS;LATE_UI;LATE_DEPS;LATE_CORE;LATE_CORE_DEPS" ${ARGN})
  quarn_watch_folders(${CMAKE_CURRENT_SOURCE_DIR} RECURSE)
  file(GLOB core_src ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
  list(FILTER core_src EXCLUDE REGEX "/ui/[^/]*$")
  list(FILTER core_src EXCLUDE REGEX "/main(_[a-z]+)?\\.cpp$")
  file(GLOB core_hdr ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*/*.h)
  list(FILTER core_hdr EXCLUDE REGEX "/ui/[^/]*$")
  # LATE_CORE names GUI-free files (without extension) that need a large library
  # (LATE_CORE_DEPS): they form quarn_<f>_core_late, position-independent objects
  # that a module the program loads on first use is made of (shell/CMakeLists.txt);
  # tests link them in directly.
  set(late_core_src)
  set(late_core_hdr)
  foreach(f ${Q_LATE_CORE})
    list(APPEND late_core_src ${CMAKE_CURRENT_SOURCE_DIR}/${f}.cpp)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${f}.h)
      list(APPEND late_core_hdr ${CMAKE_CURRENT_SOURCE_DIR}/${f}.h)
    endif()
  endforeach()
  if(late_core_src)
    list(REMOVE_ITEM core_src ${late_core_src})
    list(REMOVE_ITEM core_hdr ${late_core_hdr})
  endif()
  if(NOT core_src)
    set(core_src ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(quarn_${name}_core STATIC ${core_src} ${core_hdr})
  target_include_directories(quarn_${name}_core PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(quarn_${name}_core PUBLIC Qt6::Core ${Q_CORE_DEPS})
  target_precompile_headers(quarn_${name}_core PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_core.h)
  quarn_refresh_autogen(quarn_${name}_core "${core_src};${core_hdr}")
  if(late_core_src)
    add_library(quarn_${name}_core_late OBJECT ${late_core_src} ${late_core_hdr})
    set_target_properties(quarn_${name}_core_late PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_link_libraries(quarn_${name}_core_late PUBLIC quarn_${name}_core ${Q_LATE_CORE_DEPS})
    quarn_refresh_autogen(quarn_${name}_core_late "${late_core_src};${late_core_hdr}")
  endif()

  if(QUARN_SANITIZE OR QUARN_FUZZ)
    return()
  endif()
  file(GLOB ui_src ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp)
  file(GLOB ui_hdr ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
  # LATE_UI names the ui/ files (without extension) that the program loads only when
  # first used: they form quarn_<f>_late, position-independent objects that the
  # program's loadable module is made of (tests link them in directly).
  set(late_src)
  set(late_hdr)
  foreach(f ${Q_LATE_UI})
    list(APPEND late_src ${CMAKE_CURRENT_SOURCE_DIR}/ui/${f}.cpp)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/ui/${f}.h)
      list(APPEND late_hdr ${CMAKE_CURRENT_SOURCE_DIR}/ui/${f}.h)
    endif()
  endforeach()
  if(late_src)
    list(REMOVE_ITEM ui_src ${late_src})
    list(REMOVE_ITEM ui_hdr ${late_hdr})
  endif()
  if(NOT ui_src)
    set(ui_src ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(quarn_${name} STATIC ${ui_src} ${ui_hdr})
  target_link_libraries(quarn_${name} PUBLIC quarn_${name}_core Qt6::Widgets Qt6::Gui ${Q_UI_DEPS})
  target_precompile_headers(quarn_${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_ui.h)
  quarn_refresh_autogen(quarn_${name} "${ui_src};${ui_hdr}")
  if(late_src)
    add_library(quarn_${name}_late OBJECT ${late_src} ${late_hdr})
    set_target_properties(quarn_${name}_late PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_link_libraries(quarn_${name}_late PUBLIC quarn_${name} ${Q_LATE_DEPS})
    quarn_refresh_autogen(quarn_${name}_late "${late_src};${late_hdr}")
  endif()
endfunction()

# A test binary from every .cpp of a folder; GUI tests get QApplication (offscreen), others QCoreApplication.
function(quarn_test_folder name)
  cmake_parse_arguments(Q "GUI" "" "DEPS" ${ARGN})
  quarn_watch_folders(${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB src ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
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

# A program that loads the late module (see shell/CMakeLists.txt): the module's code
# calls back into the program, so the program carries every object of the libraries
# below the module, not only those its own code reaches, and exports their symbols.
function(quarn_module_host target)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  set(whole)
  foreach(lib quarn_platform_core quarn_platform quarn_foundation_core quarn_foundation
              quarn_editor_core quarn_editor quarn_langtools_core quarn_langtools
              quarn_designer_core quarn_designer quarn_shell_core quarn_shell)
    list(APPEND whole $<TARGET_FILE:${lib}>)
  endforeach()
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${whole} "LINKER:--no-whole-archive")
  target_link_libraries(${target} PRIVATE quarn_shell)
  add_dependencies(${target} quarn_web quarn_lang quarn_media)
endfunction()
