#pragma once
// The error jumps: First/Previous/Next/Last Error walk the error list, Go to Error
// follows the selected Output line; each opens the file of an entry
// "file;line;column" at its line.
class CMainFrame;
class QString;

class CErrorJumps {
public:
    explicit CErrorJumps(CMainFrame& frame) : m_frame(frame) {}

    // ID_ERROR_FIRST, ID_ERROR_PREVIOUS, ID_ERROR_NEXT or ID_ERROR_LAST.
    void OnErrorCommand(int id);
    void OnOutputGoToError();
    void JumpToError(const QString& entry);

private:
    CMainFrame& m_frame;
};
