#pragma once
// The PHP generators: the "var" declarations and the class header of a
// selection, and the constructor and Get/Set functions made from them.
#include <QByteArray>
#include <QList>

// Names of the "var $name;" lines, in order; everything between "$" and ";"
// counts as the name, an initial value included.
QList<QByteArray> CollectPhpVars(const QByteArray& selected);

// The first "class" line's class and parent names; false without a class name.
bool FindPhpClassHeader(const QByteArray& selected, QByteArray* className, QByteArray* parentName);

// The constructor appended by Insert/PHP Class Constructor.
QByteArray MakePhpConstructor(const QByteArray& className, const QByteArray& parentName,
                              const QList<QByteArray>& vars);

// The Set and Get functions of every variable, after a leading CR LF.
QByteArray MakePhpGetSetFunctions(const QList<QByteArray>& vars);
