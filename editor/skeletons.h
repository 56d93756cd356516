#pragma once
// Statement skeletons of the Operators menu (JavaScript and PHP), the function
// skeleton, and the fixed operator and snippet texts with their caret places.
#include "editor/insertion.h"

#include <QByteArray>
#include <QList>

// The skeleton of a statement command laid out with the caret's indentation
// (if, if...else, for, while, do...while, switch, <SCRIPT>, PHP block,
// if...elseif...else, foreach). False for other ids.
bool MakeSkeleton(int commandId, const QByteArray& indent, CInsertion* out);

// Operators, Math.abs(), the tracing calls, New Line, Horizontal Rule,
// Non-breaking Space and the three PHP operators. False for other ids.
bool FindFixedInsert(int commandId, CInsertion* out);

// Operators/function: "()" is added to a name without "("; entry receives the
// Functions-list entry (the name with its parentheses).
CInsertion MakeFunctionSkeleton(const QByteArray& enteredName, const QByteArray& indent, QByteArray* entry);

// Every id that MakeSkeleton or FindFixedInsert answers.
QList<int> SkeletonCommandIds();
QList<int> FixedInsertCommandIds();
