find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Network PrintSupport Test)
find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)

if(NOT QUARN_SANITIZE AND NOT QUARN_FUZZ)
  find_package(Qt6 REQUIRED COMPONENTS WebEngineWidgets WebChannel WebSockets Multimedia MultimediaWidgets)
  find_package(benchmark REQUIRED)
endif()

# QScintilla for Qt 6 ships no CMake package.
find_path(QSCINTILLA_INCLUDE_DIR Qsci/qsciscintillabase.h PATHS /usr/include/x86_64-linux-gnu/qt6 /usr/include/qt6)
find_library(QSCINTILLA_LIBRARY NAMES qscintilla2_qt6)
if(QSCINTILLA_INCLUDE_DIR AND QSCINTILLA_LIBRARY)
  add_library(QScintilla::QScintilla UNKNOWN IMPORTED)
  set_target_properties(QScintilla::QScintilla PROPERTIES
    IMPORTED_LOCATION ${QSCINTILLA_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${QSCINTILLA_INCLUDE_DIR}
    INTERFACE_COMPILE_DEFINITIONS QSCINTILLA_DLL)
  set_property(TARGET QScintilla::QScintilla APPEND PROPERTY INTERFACE_LINK_LIBRARIES Qt6::Widgets Qt6::PrintSupport)
endif()

pkg_check_modules(MOZJS IMPORTED_TARGET mozjs-102)
pkg_check_modules(TIDY IMPORTED_TARGET tidy)
pkg_check_modules(XERCES IMPORTED_TARGET xerces-c)
# Artistic Style ships neither a header for its entry nor a pkg-config file.
find_library(ASTYLE_LIBRARY NAMES astyle)
pkg_check_modules(HUNSPELL IMPORTED_TARGET hunspell)
pkg_check_modules(CURL IMPORTED_TARGET libcurl)
# Site passwords go to the desktop's secret store (Secret Service) when one runs.
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
find_package(ZLIB)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(TIFF REQUIRED)
