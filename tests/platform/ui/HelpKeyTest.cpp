// F1: which windows open which help page, pressed on a child widget.
#include "platform/ui/HelpKey.h"
#include "platform/ui/Form.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each case builds one window, puts a line edit inside it and presses F1 on that edit, so the page
// has to be found from the window around the focused child. Both callbacks write to one list.
TEST(HelpKey, F1OpensTheContextPageOrTheWindowsOwn)
{
    QStringList shown;
    ui::installHelpKey([&](int context) { shown << QStringLiteral("context %1").arg(context); },
                       [&](const QString& name) { shown << name; });
    // A context other than 0 wins over the name: a form with 230 gives "context 230", with 0
    // "frmSample".
    struct Case {
        const char* kind;
        int context;
        const char* expected; // "" when F1 is left alone
    };
    const Case cases[] = {
        {"form", 0, "frmSample"},
        {"form", 230, "context 230"},
        {"dialog", 0, "frmSample"},
        {"dialog", 85, "context 85"},
        {"menu", 0, ""},
        {"plain", 0, ""},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QWidget> window;
        const std::string kind = c.kind;
        if (kind == "form")
            window = std::make_unique<ui::Form>(QStringLiteral("frmSample"));
        else if (kind == "dialog")
            window = std::make_unique<QDialog>();
        else if (kind == "menu")
            window = std::make_unique<QMenu>();
        else
            window = std::make_unique<QWidget>();
        // The form got its name in its constructor. The menu and plain widget get the same name,
        // so a missing name can't be why they open nothing.
        if (kind != "form")
            window->setObjectName(QStringLiteral("frmSample"));
        if (c.context)
            ui::setHelpContext(*window, c.context);
        auto* edit = new QLineEdit(window.get());
        shown.clear();
        QTest::keyClick(edit, Qt::Key_F1);
        // Joining also catches a page opened twice, as "frmSample,frmSample"; an empty list joins
        // to "".
        EXPECT_EQ(shown.join(u','), QString::fromLatin1(c.expected)) << c.kind << ' ' << c.context;
    }
}

} // namespace
