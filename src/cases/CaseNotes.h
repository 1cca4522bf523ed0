#pragma once
// The case notes box: F12 (with any modifier keys) puts the date/time/user
// stamp at the caret; while it has the focus Enter makes a new line (OK is
// not the default button); Reset Font sets the whole text to "MS Sans
// Serif" 8, neither bold nor italic; the text-editor button shows a plain
// copy of the notes in the desktop's text editor.
#include <QObject>

#include <functional>

class QPushButton;
class QTabWidget;
class QTextEdit;

namespace core {
class LazyPage;
}

namespace cases {

class CaseNotes : public QObject {
public:
    // The notes page and its box (made with the page), its buttons and tab,
    // and the window's default button.
    struct Parts {
        core::LazyPage* page = nullptr;
        QTextEdit* const* rtxtNotes = nullptr;
        QPushButton* cmdResetFont = nullptr;
        QPushButton* cmdViewNotes = nullptr;
        QTabWidget* SSIndexTab1 = nullptr;
        std::function<void(bool)> setOkDefault; // OK is the default button, or none is
    };

    explicit CaseNotes(Parts parts);

    void InsertNotesStamp();
    void ResetNotesFont();
    // Writes the plain text to a private temporary file (removed when the
    // program ends) and opens it in the text editor; false (said) when the
    // file cannot be written or the editor cannot be started.
    bool ShowNotesInNotepad();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The notes box, its page made first.
    QTextEdit* box() const;
    void caretToEnd();

    Parts c_;
};

} // namespace cases
