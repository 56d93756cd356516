#pragma once
// What kind of resource a file is, by its extension, and where a shortcut points.
#include <QString>

// Resource-type codes; the Build commands rely on 26 for XML and 27 for PHP.
enum : int {
    RES_TYPE_PROGRAM = 11,
    RES_TYPE_VIDEO = 12,
    RES_TYPE_PAGE = 13,
    RES_TYPE_SOUND = 17,
    RES_TYPE_IMAGE = 20,
    RES_TYPE_FLASH = 24,
    RES_TYPE_SCRIPT = 25,
    RES_TYPE_XML = 26,
    RES_TYPE_PHP = 27,
    RES_TYPE_OTHER = 28,
};

// The type of a path or a bare extension (with or without the dot), compared in
// ASCII lower case.
int GetResourceType(const QString& pathOrExtension);

// A shortcut's target: a symbolic link gives the file it points to (followed to the
// end); a ".desktop" file of type Link gives its local file (or its address when the
// address is not a local file). A ".desktop" file that is no readable link entry
// gives an empty text. Any other path comes back unchanged.
QString ResolveShortcut(const QString& path);
