#pragma once
// Binds a detail window's controls to the columns of a DataSource's current
// row: read() fills them (also after every Refresh of the source; a source
// closed leaves them as they are until it opens again), write()
// puts what changed into the recordset's edit buffer, for the window's save
// to write. A box's length limit limits typing only: a stored value longer
// than it is shown whole and written back as it was unless the person
// changes it. Text boxes (line and plain-text edits), memo boxes (rich-text
// edits, holding the column's text), check boxes, date edits (Null shown
// as the edit's special value), data-bound combo boxes (the bound value; a
// value that is not in the list is kept until a row is chosen) and labels
// (shown only).
#include "platform/db/Value.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;

namespace ui {

class DataCombo;
class DataSource;

class FieldBindings : public QObject {
    Q_OBJECT
public:
    explicit FieldBindings(DataSource& source, QObject* parent = nullptr);

    void bind(QLineEdit* box, const QString& field);
    void bind(QPlainTextEdit* box, const QString& field);
    void bind(QTextEdit* box, const QString& field);
    void bind(QCheckBox* box, const QString& field);
    void bind(QDateTimeEdit* box, const QString& field);
    // `noChoice`: what the field takes while no row of the list is chosen
    // (a number column that stands for "none" with 0, say); Null by default.
    void bind(DataCombo* box, const QString& field, const db::Value& noChoice = db::Value());
    void bind(QLabel* label, const QString& field);

    // A control of any kind above and its field, for a window that binds
    // its controls in one table.
    struct Bound {
        template <class Control>
        Bound(Control* control, const char* field)
            : bindTo([control](FieldBindings& b, const QString& f) { b.bind(control, f); }), field(QString::fromLatin1(field))
        {
        }
        std::function<void(FieldBindings&, const QString&)> bindTo;
        QString field;
    };
    void bind(std::initializer_list<Bound> table);

    // Fills every bound control from the current row (empty when there is
    // none). Throws db::DbError.
    void read();
    // Fills one bound control as read() does: a control bound after the
    // read (made when its page was first shown). Throws db::DbError.
    void read(QObject* control);
    // Assigns each control whose value differs from what read() put there
    // to its field in the recordset's edit buffer; false when the source
    // holds no editable record. Throws db::DbError (a value the column
    // refuses, a row claimed elsewhere).
    bool write();

    // The value a control holds as its field would take it.
    db::Value controlValue(QObject* control) const;

    // The first bound box that was changed to a text its number column
    // cannot take (no number, a number beyond the column's range), with
    // what to tell the person, naming the box by its column; none (null
    // box) when every box can be written.
    struct BadNumber {
        QLineEdit* box = nullptr;
        QString message;
    };
    BadNumber checkNumbers() const;

    // Puts a text that the program looked up (a postal code's city) into a
    // bound box: whole when its column holds it, whatever the box's typing
    // limit; a text longer than the column is cut to it, and the person is
    // told so, naming `what`. False when it was cut.
    bool put(QLineEdit* box, const QString& text, const QString& what);

private:
    enum class Kind { Line, Plain, Rich, Check, Date, Combo, Label };
    struct Binding {
        Kind kind;
        QPointer<QObject> control;
        QString field;
        db::Value shown;    // what read() put into the control, as a value
        db::Value noChoice; // a combo's value while none of its rows is chosen
        // A text box's length limit for typing (-1 until the box first gets
        // a text), held by the binding at `limitAt`: the box's first binding.
        int typingLimit = -1;
        size_t limitAt = 0;
        // The field's column in the source's rows numbered `columnOf`.
        int column = -1;
        quint64 columnOf = 0;
    };
    void add(Kind kind, QObject* control, const QString& field, const db::Value& noChoice = db::Value());
    // The binding's column in the source's rows (-1: none), looked up once
    // for the rows held.
    int columnOf(Binding& b) const;
    // Fills the control with the current row's value of its field (Null
    // without a row).
    void show(Binding& b);
    // Sets a bound text box's text whole: its length limit is raised as far
    // as the text needs, and falls back to the typing limit as the text
    // gets shorter.
    void setWholeText(Binding& b, const QString& text);
    db::Value take(const Binding& b) const;

    DataSource& source_;
    std::vector<Binding> bindings_;
};

} // namespace ui
