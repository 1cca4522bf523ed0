#include "platform/ui/FieldBindings.h"

#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ValueText.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// A box's length limit set to `limit`. The toolkit sets the box's text again
// at every limit given, even the same one (the caret goes to the end, the
// undo steps are lost): only a new limit is given, and the caret stays.
void setLimit(QLineEdit* box, int limit)
{
    if (box->maxLength() == limit)
        return;
    const int caret = box->cursorPosition();
    box->setMaxLength(limit);
    box->setCursorPosition(caret);
}

// Whether giving `text` to a box would change nothing: the box shows it with
// the caret at its end, no selection, nothing typed or undone since its last
// text and no input mask (the toolkit lays out, and announces, the same text
// again).
bool showsAlready(const QLineEdit* box, const QString& text)
{
    return box->cursorPosition() == text.size() && !box->hasSelectedText() && !box->isModified()
        && !box->isUndoAvailable() && !box->isRedoAvailable() && box->inputMask().isEmpty() && box->text() == text;
}

// Gives a box its text, its length limit raised as far as the text needs
// (a text it shows already is not given again).
void giveText(QLineEdit* box, int typingLimit, const QString& text)
{
    setLimit(box, std::max(typingLimit, int(text.size())));
    if (!showsAlready(box, text))
        box->setText(text);
}

// Sets a box's text whole: its length limit is raised as far as the text
// needs, and falls back to the typing limit as the text gets shorter. The
// typing limit of a box no binding holds is kept in a property of the box.
void setWholeText(QLineEdit* box, const QString& text)
{
    static const char* const kTypingLimit = "typingLimit";
    if (!box->property(kTypingLimit).isValid()) {
        box->setProperty(kTypingLimit, box->maxLength());
        QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& now) {
            setLimit(box, std::max(box->property(kTypingLimit).toInt(), int(now.size())));
        });
    }
    giveText(box, box->property(kTypingLimit).toInt(), text);
}

} // namespace

FieldBindings::FieldBindings(DataSource& source, QObject* parent)
    : QObject(parent), source_(source)
{
    connect(&source_, &DataSource::reset, this, [this] {
        // a source closed (its record saved while the window stays open for
        // another window of its record) leaves the controls as they were
        if (!source_.isOpen())
            return;
        try {
            read();
        } catch (const db::DbError& e) {
            source_.reportError(e);
        }
    });
}

void FieldBindings::add(Kind kind, QObject* control, const QString& field, const db::Value& noChoice)
{
    Binding b{kind, control, field, db::Value(), noChoice};
    b.limitAt = bindings_.size();
    if (kind == Kind::Line)
        for (const Binding& o : bindings_)
            if (o.kind == Kind::Line && o.control == control) {
                b.limitAt = o.limitAt; // a box bound twice keeps one typing limit
                break;
            }
    bindings_.push_back(std::move(b));
}

void FieldBindings::setWholeText(Binding& b, const QString& text)
{
    auto* box = static_cast<QLineEdit*>(b.control.data());
    Binding& holder = bindings_[b.limitAt];
    if (holder.typingLimit < 0) {
        // the limit the box has when it first gets a text is the typing limit
        holder.typingLimit = box->maxLength();
        const size_t at = b.limitAt;
        connect(box, &QLineEdit::textChanged, this, [this, at](const QString& now) {
            const Binding& h = bindings_[at];
            if (auto* box = static_cast<QLineEdit*>(h.control.data()))
                setLimit(box, std::max(h.typingLimit, int(now.size())));
        });
    }
    giveText(box, holder.typingLimit, text);
}

void FieldBindings::bind(QLineEdit* box, const QString& field) { add(Kind::Line, box, field); }
void FieldBindings::bind(QPlainTextEdit* box, const QString& field) { add(Kind::Plain, box, field); }
void FieldBindings::bind(QTextEdit* box, const QString& field) { add(Kind::Rich, box, field); }
void FieldBindings::bind(QCheckBox* box, const QString& field) { add(Kind::Check, box, field); }
void FieldBindings::bind(DataCombo* box, const QString& field, const db::Value& noChoice)
{
    add(Kind::Combo, box, field, noChoice);
}
void FieldBindings::bind(QLabel* label, const QString& field) { add(Kind::Label, label, field); }

void FieldBindings::bind(std::initializer_list<Bound> table)
{
    for (const Bound& b : table)
        b.bindTo(*this, b.field);
}

void FieldBindings::bind(QDateTimeEdit* box, const QString& field)
{
    if (box->specialValueText().isEmpty())
        box->setSpecialValueText(QStringLiteral(" ")); // the minimum stands for Null
    add(Kind::Date, box, field);
}

void FieldBindings::read()
{
    for (Binding& b : bindings_)
        if (b.control)
            show(b);
}

void FieldBindings::read(QObject* control)
{
    for (Binding& b : bindings_)
        if (b.control == control && control)
            show(b);
}

int FieldBindings::columnOf(Binding& b) const
{
    if (b.columnOf != source_.resultNumber()) {
        b.column = source_.FieldIndex(b.field);
        b.columnOf = source_.resultNumber();
    }
    return b.column;
}

void FieldBindings::show(Binding& b)
{
    // the field's column found once for its value and its type
    const int column = columnOf(b);
    const bool haveRow = column >= 0 && source_.isOpen() && source_.currentRow() >= 0;
    const db::Value v = haveRow ? source_.value(source_.currentRow(), column) : db::Value();
    b.shown = v;
    const db::ColumnType type = column >= 0 ? source_.FieldType(column) : db::ColumnType::Text;
    QObject* c = b.control;
    switch (b.kind) {
    case Kind::Line: setWholeText(b, valueText(v, type)); break;
    case Kind::Plain: static_cast<QPlainTextEdit*>(c)->setPlainText(valueText(v, type)); break;
    case Kind::Rich: static_cast<QTextEdit*>(c)->setPlainText(valueText(v, type)); break;
    case Kind::Label: static_cast<QLabel*>(c)->setText(valueText(v, type)); break;
    case Kind::Check: static_cast<QCheckBox*>(c)->setChecked(v.toBool()); break;
    case Kind::Combo: static_cast<DataCombo*>(c)->setBoundText(v); break;
    case Kind::Date: {
        auto* d = static_cast<QDateTimeEdit*>(c);
        const QDateTime t = v.toDateTime();
        d->setDateTime(v.isNull() || !t.isValid() ? d->minimumDateTime() : t);
        break;
    }
    }
}

db::Value FieldBindings::take(const Binding& b) const
{
    QObject* c = b.control;
    auto fromText = [&b](const QString& text) {
        // an emptied box gives "" where the column held a value, Null where it held none
        if (text.isEmpty())
            return b.shown.isNull() ? db::Value() : db::Value(QString());
        return db::Value(text);
    };
    switch (b.kind) {
    case Kind::Line: return fromText(static_cast<QLineEdit*>(c)->text());
    case Kind::Plain: return fromText(static_cast<QPlainTextEdit*>(c)->toPlainText());
    case Kind::Rich: return fromText(static_cast<QTextEdit*>(c)->toPlainText());
    case Kind::Label: return b.shown;
    case Kind::Check: return db::Value(static_cast<QCheckBox*>(c)->isChecked());
    case Kind::Combo: {
        // a value the list does not hold (a list that could not be read)
        // stays as it was until a row is chosen
        auto* combo = static_cast<DataCombo*>(c);
        if (combo->currentIndex() < 0 && !combo->isEditable())
            return b.shown;
        const db::Value chosen = combo->boundText();
        return chosen.isNull() ? b.noChoice : chosen;
    }
    case Kind::Date: {
        auto* d = static_cast<QDateTimeEdit*>(c);
        if (d->dateTime() == d->minimumDateTime() && !d->specialValueText().isEmpty())
            return db::Value();
        if (!(d->displayedSections() & QDateTimeEdit::TimeSections_Mask))
            return db::Value(d->date());
        return db::Value(d->dateTime());
    }
    }
    return db::Value();
}

db::Value FieldBindings::controlValue(QObject* control) const
{
    for (const Binding& b : bindings_)
        if (b.control == control)
            return take(b);
    return db::Value();
}

FieldBindings::BadNumber FieldBindings::checkNumbers() const
{
    for (const Binding& b : bindings_) {
        if (b.kind != Kind::Line || !b.control)
            continue;
        const int column = source_.FieldIndex(b.field);
        if (column < 0)
            continue;
        const db::ColumnType type = source_.FieldType(column);
        auto* box = static_cast<QLineEdit*>(b.control.data());
        const QString text = box->text().trimmed();
        if (text.isEmpty() || box->text() == valueText(b.shown, type))
            continue; // Null, or as it was read
        QString name = b.field;
        name.replace(u'_', u' ');
        bool ok = false;
        const double d = text.toDouble(&ok);
        qint64 low = 0, high = 0;
        switch (type) {
        case db::ColumnType::Byte: low = 0, high = 255; break;
        case db::ColumnType::Integer: low = -32768, high = 32767; break;
        case db::ColumnType::Long: low = -2147483648LL, high = 2147483647LL; break;
        case db::ColumnType::Single:
        case db::ColumnType::Double:
            if (!ok)
                return {box, QStringLiteral("The %1 box needs a number; \"%2\" is not one.").arg(name, text)};
            continue;
        default: continue;
        }
        const double rounded = ok ? std::round(d) : 0;
        if (!ok || rounded < double(low) || rounded > double(high))
            return {box, QStringLiteral("The %1 box needs a whole number from %2 to %3; \"%4\" is not one.")
                             .arg(name)
                             .arg(low)
                             .arg(high)
                             .arg(text)};
    }
    return {};
}

bool FieldBindings::put(QLineEdit* box, const QString& text, const QString& what)
{
    QString kept = text;
    Binding* bound = nullptr;
    for (Binding& b : bindings_) {
        if (b.control != box || b.kind != Kind::Line)
            continue;
        bound = &b;
        db::Recordset* rs = source_.recordset();
        const int column = source_.FieldIndex(b.field);
        if (!rs || !rs->IsOpen() || column < 0 || source_.FieldType(column) != db::ColumnType::Text)
            break;
        const int width = rs->Fields(b.field).DefinedSize();
        if (width > 0 && kept.size() > width) {
            kept.truncate(width);
            MsgBox(QStringLiteral("The ") + what + QStringLiteral(" \"") + text + QStringLiteral("\" is longer than the ")
                       + QString::number(width) + QStringLiteral(" characters it can hold. \"") + kept
                       + QStringLiteral("\" was entered; correct it if need be."),
                   vbInformation);
        }
        break;
    }
    if (bound)
        setWholeText(*bound, kept);
    else
        ui::setWholeText(box, kept);
    return kept.size() == text.size();
}

bool FieldBindings::write()
{
    db::Recordset* rs = source_.recordset();
    if (!rs || !rs->IsOpen())
        return false;
    for (const Binding& b : bindings_) {
        if (!b.control || b.kind == Kind::Label)
            continue;
        const db::Value now = take(b);
        bool changed;
        switch (b.kind) {
        case Kind::Line:
        case Kind::Plain:
        case Kind::Rich: {
            const int column = source_.FieldIndex(b.field);
            const db::ColumnType type = column >= 0 ? source_.FieldType(column) : db::ColumnType::Text;
            changed = valueText(now, type) != valueText(b.shown, type) || now.isNull() != b.shown.isNull();
            break;
        }
        case Kind::Check: changed = now.toBool() != b.shown.toBool(); break;
        default: changed = now != b.shown || now.isNull() != b.shown.isNull(); break;
        }
        if (changed)
            rs->Fields(b.field) = now;
    }
    return true;
}

} // namespace ui
