#include "platform/ui/PasteNotice.h"

#include "platform/base/AppContext.h"
#include "platform/ui/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <memory>
#include <optional>

namespace ui {

namespace {

constexpr int kUnlimited = 32767; // a line box's own limit
const char* const kKept = "pasteKept";
const char* const kLeftOut = "pasteLeftOut";
const char* const kCutAt = "pasteCutAt";

// A box whose limit can cut what is put into it, and whose text may be shown.
bool limited(const QLineEdit* box)
{
    return box && box->maxLength() < kUnlimited && box->isEnabled() && !box->isReadOnly() && box->echoMode() == QLineEdit::Normal
           && box->inputMask().isEmpty();
}

// A text on its way into a box, and the box as it was.
struct Paste {
    QPointer<QLineEdit> box;
    QString incoming;
    QString before;
    int replaced = 0; // characters of `before` it replaces (the selection)
    int limit = 0;
};

// The line box an event to `watched` goes to: the box, or an editable combo
// box's (which hands its keys on to it).
QLineEdit* boxOf(QObject* watched)
{
    if (auto* box = qobject_cast<QLineEdit*>(watched))
        return box;
    auto* combo = qobject_cast<QComboBox*>(watched);
    return combo && combo->isEditable() ? combo->lineEdit() : nullptr;
}

// The item of a box's own menu that an event to the menu chooses: the one
// under the released mouse button, the one Enter chooses, or the one whose
// letter was typed.
QAction* chosenItem(QMenu* menu, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        return mouse->button() == Qt::LeftButton ? menu->actionAt(mouse->position().toPoint()) : nullptr;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        return menu->activeAction();
    if (key->text().isEmpty())
        return nullptr;
    for (QAction* item : menu->actions()) {
        const QString text = item->text();
        const qsizetype amp = text.indexOf(u'&');
        if (amp >= 0 && amp + 1 < text.size() && text.at(amp + 1).toLower() == key->text().at(0).toLower())
            return item;
    }
    return nullptr;
}

bool isPasteItem(const QAction* item)
{
    return item && item->isEnabled() && (item->objectName() == u"edit-paste" || item->text().startsWith(QLineEdit::tr("&Paste")));
}

std::optional<Paste> pasteOf(QObject* watched, QEvent* event)
{
    QLineEdit* box = nullptr;
    std::optional<QClipboard::Mode> from; // none: the text a drop carries
    bool replacesSelection = true;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            if (isPasteItem(chosenItem(menu, event)))
                box = qobject_cast<QLineEdit*>(menu->parentWidget()); // the box's own menu
        } else if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
            box = boxOf(watched);
        }
        from = QClipboard::Clipboard;
        break;
    case QEvent::MouseButtonRelease: {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            if (isPasteItem(chosenItem(menu, event)))
                box = qobject_cast<QLineEdit*>(menu->parentWidget());
            from = QClipboard::Clipboard;
        } else if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton && clipboard
                   && clipboard->supportsSelection()) {
            box = qobject_cast<QLineEdit*>(watched);
            from = QClipboard::Selection;
            replacesSelection = false;
        }
        break;
    }
    case QEvent::Drop:
        box = qobject_cast<QLineEdit*>(watched);
        if (box && static_cast<QDropEvent*>(event)->source() == box)
            return std::nullopt; // moved or copied within the box
        replacesSelection = false;
        break;
    default:
        return std::nullopt;
    }
    if (!limited(box))
        return std::nullopt;
    Paste p;
    if (from) {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        p.incoming = clipboard ? clipboard->text(*from) : QString();
    } else if (const QMimeData* data = static_cast<QDropEvent*>(event)->mimeData(); data && data->hasText()) {
        p.incoming = data->text();
    }
    p.box = box;
    p.before = box->text();
    p.replaced = replacesSelection ? int(box->selectedText().size()) : 0;
    p.limit = box->maxLength();
    // only a text that does not fit is worth watching
    if (p.incoming.isEmpty() || p.before.size() - p.replaced + p.incoming.size() <= p.limit)
        return std::nullopt;
    return p;
}

// After the event: the box took the first part of the text that fits (none
// when it was full), its caret after it; the rest was left out.
void tellWhatWasLeftOut(const Paste& p)
{
    QLineEdit* box = p.box;
    if (!box)
        return;
    const QString after = box->text();
    const int room = std::max(0, p.limit - int(p.before.size() - p.replaced));
    const int cutAt = box->cursorPosition();
    if (room == 0
            ? after != p.before
            : after.size() != p.limit || room >= p.incoming.size() || cutAt < room
                  || QStringView(after).mid(cutAt - room, room).compare(QStringView(p.incoming).left(room), Qt::CaseInsensitive)
                         != 0)
        return; // not as the paste leaves it (a key the box refused, a change of the box's own)
    const QString leftOut = p.incoming.mid(room);
    if (leftOut.trimmed().isEmpty())
        return;
    box->setProperty(kKept, after);
    box->setProperty(kLeftOut, leftOut);
    box->setProperty(kCutAt, cutAt);
    MsgBox(PasteLeftOutMessage(p.limit, leftOut), vbInformation);
}

class PasteWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonRelease:
        case QEvent::Drop:
            if (std::optional<Paste> p = pasteOf(watched, event))
                QTimer::singleShot(0, p->box.data(), [p = *p] { tellWhatWasLeftOut(p); });
            break;
        default:
            break;
        }
        return false;
    }
};

struct PasteNoticeState {
    std::unique_ptr<PasteWatch> watch;
    ~PasteNoticeState()
    {
        if (watch && qApp)
            qApp->removeEventFilter(watch.get());
    }
};

} // namespace

void installPasteNotice()
{
    auto& state = platform::AppContext::instance().get<PasteNoticeState>();
    if (state.watch || !qApp)
        return;
    state.watch = std::make_unique<PasteWatch>();
    qApp->installEventFilter(state.watch.get());
}

QString PasteLeftOutMessage(int limit, const QString& leftOut)
{
    return QStringLiteral("This box holds no more than ") + QString::number(limit)
           + QStringLiteral(" characters, so the end of the pasted text was left out:\n\n\"") + leftOut
           + QStringLiteral("\"\n\nCorrect the box if need be.");
}

QString WholeText(const QLineEdit* box)
{
    const QString text = box->text();
    const QVariant kept = box->property(kKept);
    if (!kept.isValid() || text.compare(kept.toString(), Qt::CaseInsensitive) != 0)
        return text;
    const int at = std::clamp(box->property(kCutAt).toInt(), 0, int(text.size()));
    return text.left(at) + box->property(kLeftOut).toString() + text.mid(at);
}

} // namespace ui
