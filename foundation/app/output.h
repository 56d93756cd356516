#pragma once
// The Output list and the error list, as every subsystem writes to them.
#include <QString>
#include <cstddef>

// Appends one line to the Output list; WriteOutput(nullptr) empties it.
void WriteOutput(const QString& text);
void WriteOutput(std::nullptr_t);
// The number of lines in the Output list (the index the next WriteOutput line gets);
// 0 without an Output list.
int GetOutputLineCount();

// The installed error list; each does nothing (0) without one.
void ClearErrorList();
void AddErrorListEntry(const QString& file, int outputIndex, int line, int column);
int GetErrorListCount();

// Installed by the shell at start-up; tests install fakes.
class IOutputSink {
public:
    virtual ~IOutputSink() = default;
    virtual void AddLine(const QString& text) = 0;
    virtual void Clear() = 0;
    virtual int GetCount() const { return 0; }
};
void InstallOutputSink(IOutputSink* sink);
// The installed Output list, or nullptr.
IOutputSink* GetOutputSink();
