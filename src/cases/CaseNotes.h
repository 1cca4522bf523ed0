#pragma once
// The case notes box: F12 (with any modifier keys) puts the date/time/user
// stamp at the caret; while it has the focus Enter makes a new line (OK is
// not the default button); Reset Font sets the whole text to "MS Sans
// Serif" 8, neither bold nor italic; the text-editor button shows a plain
// copy of the notes in the desktop's text editor.
#include <QObject>

namespace cases {

class frmCaseMaint;

class CaseNotes : public QObject {
public:
    explicit CaseNotes(frmCaseMaint& w);

    void InsertNotesStamp();
    void ResetNotesFont();
    // Writes the plain text to a private temporary file (removed when the
    // program ends) and opens it in the text editor; false (said) when the
    // file cannot be written or the editor cannot be started.
    bool ShowNotesInNotepad();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void caretToEnd();

    frmCaseMaint& w_;
};

} // namespace cases
