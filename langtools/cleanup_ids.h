#pragma once
// Names and numbers of the cleaner, the code reformatter and the XML tools.
#include "foundation/settings/sectionnames.h"

namespace langtools {
// Option files below the program folder.
inline constexpr const char* kCleanupFolder = "Cleanup";
inline constexpr const char* kReformatFolder = "ReformatJS";
inline constexpr const char* kXmlOptionsFile = "Cleanup/XML.ini";
inline constexpr const char* kDesignerOptionsFile = "Cleanup/Pagoran.ini";
inline constexpr const char* kProjectsFolder = "Projects";

// "General" switches of the XML tools and the designer's cleanup.
inline constexpr const char* kKeyXmlAutoformat = "XMLAutoformat";
inline constexpr const char* kKeyXmlListFatal = "XMLListFatal";
inline constexpr const char* kKeyCleanupAfterVisual = "CleanupAfterVisual";

// Cleanup menu of a code view.
inline constexpr int kIdCleanup = 33581;
inline constexpr int kIdRepeatCleanup = 33582;
inline constexpr int kIdAutoCleanupAfterDesigner = 33583;
inline constexpr int kIdCleanupFiles = 33584;
inline constexpr int kIdReformatCode = 33587;
inline constexpr int kIdRepeatReformat = 33588;
inline constexpr int kIdReformatFiles = 33589;

// XML pop-up of the Functions menu.
inline constexpr int kIdXmlCheck = 33600;
inline constexpr int kIdXmlValidate = 33601;
inline constexpr int kIdXmlAutoFormat = 33602;
inline constexpr int kIdXmlFormat = 33603;
inline constexpr int kIdXmlListFatalOnly = 33604;

// The pop-up of the XML tools that nothing shows.
inline constexpr int kIdXmlPopupCheck = 33596;
inline constexpr int kIdXmlPopupValidate = 33597;
inline constexpr int kIdXmlPopupPrettyPrint = 33598;
inline constexpr int kIdXmlPopupClearGrammarCache = 33599;

// Dialogs and their controls (objectName = the number).
inline constexpr int kIddCleanup = 202;
inline constexpr int kIddReformat = 203;
inline constexpr int kIdcCleanupSave = 1030;
inline constexpr int kIdcCleanupLoad = 1140;
inline constexpr int kIdcReformatSave = 1147;
inline constexpr int kIdcReformatLoad = 1148;
inline constexpr int kIdcReformatExample = 1168;
inline constexpr int kIdbReformatExample = 204;
}
