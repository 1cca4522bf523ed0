#pragma once
// The detail window of a table run from its TableDetailSpec:
// add mode writes the row at once, the record lock and the claim (a record
// held elsewhere opens read-only, OK disabled), the lookup lists, the
// caption, the typing rules of the boxes, OK (ValidateRecord, the save-time
// defaults, the stamps, the unbound columns, one short write; a write that
// fails keeps the window) and Cancel. A table's window lays out its
// controls, binds them by column with bind() and bindUnbound(), and calls
// finishControls(); what the table does beyond the spec goes in the hooks.
#include "core/ChildGrid.h"
#include "core/DetailWindowBase.h"
#include "core/TableSpecs.h"
#include "core/WindowParts.h"
#include "platform/ui/WidgetsFwd.h"

#include <QHash>
#include <QPointer>

#include <memory>
#include <vector>

class QBoxLayout;
class QGridLayout;

namespace core {

class AddressBoxes;

class TableDetailWindow : public core::DetailWindowBase {
    Q_OBJECT
public:
    ~TableDetailWindow() override;

    const TableDetailSpec& spec() const { return spec_; }
    // The control bound (or unbound) to a column; null when none.
    QWidget* control(const QString& column) const { return controls_.value(column.toLower()); }
    // The list control of a lookup, by its name ("adoTypes").
    ui::DataSource* lookup(const QString& controlName) const;
    AddressBoxes* address() const { return address_; }

    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    TableDetailWindow(const QString& name, TableDetailSpec spec);

    // Binds a control to a column of the row.
    template <class W> W* bind(W* control, const QString& column)
    {
        fields_.bind(control, column);
        controls_.insert(column.toLower(), control);
        return control;
    }
    // A row of a table of bindings: a control of any kind bind() takes and
    // its column.
    struct ColumnBinding {
        template <class W>
        ColumnBinding(W* control, const char* column)
            : control(control), column(QString::fromLatin1(column)), bindAs(&bindControl<W>)
        {
        }
        QWidget* control;
        QString column;
        void (*bindAs)(TableDetailWindow& window, QWidget* control, const QString& column);
    };
    // bind() for each row of `table`, in its order.
    void bind(std::initializer_list<ColumnBinding> table);
    // A control the window fills from the row when it is opened and whose
    // text OK writes into the column (Null when empty); a label is only
    // filled.
    void bindUnbound(QWidget* control, const QString& column);
    // New controls named as the window names them: a text box (limited to
    // `maxLength` characters when given), a list box, and a notes box with its
    // scroll bar in a frame with the title.
    QLineEdit* lineBox(const char* name, int maxLength = 0);
    // lineBox for each row: `box` gets the box named `name`.
    using LineBoxSpec = core::LineBoxSpec;
    void lineBoxes(std::initializer_list<LineBoxSpec> boxes);
    ui::DataCombo* comboBox(const char* name);
    QPlainTextEdit* notesBox(const char* name, const QString& frameTitle, QGroupBox*& frame);
    // The window's foot (MakeFooter): OkButton, CancelButton and the labels
    // `stamps`, which show the table's stamp columns (created by, date created,
    // updated by, last updated) where it names them.
    Footer makeFooter(QLabel* (&stamps)[4], const QString& name = QStringLiteral("Label4"),
                      const QString& updatedCaption = QStringLiteral("Last Updated:"));
    // makeFooter across the foot of `layout` (AddFooterAcross).
    void addFooter(QBoxLayout* layout, QLabel* (&stamps)[4]);
    // A box with its prompt (the prompt's buddy) in the grid's row, the
    // prompt in `column` and the box over `span` columns after it.
    void addPrompted(QGridLayout* grid, int row, int column, const QString& prompt, QWidget* box, int span = 1);
    // A new grid of boxes one under the other from the top, each after its
    // prompt (addPrompted in the first column), the boxes' column taking the
    // width left.
    struct Prompted {
        QString prompt;
        QWidget* box;
    };
    QGridLayout* promptedGrid(std::initializer_list<Prompted> rows);

    // After the controls: OK and Cancel, the record and lookup controls on
    // their empty queries, the typing rules, the smallest size.
    void finishControls();

    // OK's check (ValidateRecord); false keeps the window as it is.
    virtual bool ValidateRecord() { return true; }
    // OK's defaults besides the sort name, before the stamps.
    virtual void applySaveDefaults() { }
    // The row is open (editable or read-only): what the window shows beyond
    // its bound controls.
    virtual void recordOpened() { }

    void LoadRecord() override;
    bool OpenRecord() override;
    bool IsValid() override;
    void writeUnbound(db::Recordset& row) override;

private:
    template <class W> static void bindControl(TableDetailWindow& window, QWidget* control, const QString& column)
    {
        window.bind(static_cast<W*>(control), column);
    }
    struct Lookup {
        LookupList list;
        std::unique_ptr<ui::DataSource> source;
    };
    void loadUnbound();
    void deriveSortName();

    TableDetailSpec spec_;
    QHash<QString, QWidget*> controls_;
    std::vector<std::pair<QString, QPointer<QWidget>>> unbound_;
    std::vector<Lookup> lookups_;
    AddressBoxes* address_ = nullptr;
};

} // namespace core
