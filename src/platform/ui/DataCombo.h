#pragma once
// A data-bound combo box: its list comes from a DataSource (the row
// source): each row shows its list field and stands for its bound column's
// value (the bound text). It refills whenever the row source is read again.
// It carries the property "dataBound" = true, by which a read-only view
// disables it with the other input controls.
#include "platform/db/Value.h"

#include <QComboBox>
#include <QPointer>

namespace ui {

class DataSource;

class DataCombo : public QComboBox {
    Q_OBJECT
public:
    explicit DataCombo(QWidget* parent = nullptr);

    // The list's source and its two columns (names without regard to case).
    // The source reads its rows whole from then on.
    void setRowSource(DataSource* source, const QString& listField, const QString& boundColumn);
    DataSource* rowSource() const { return source_; }
    const QString& listField() const { return listField_; }
    const QString& boundColumn() const { return boundColumn_; }

    // The bound column's value of the chosen row; Null when none is chosen.
    db::Value boundText() const;
    // Chooses the row whose bound value equals `value` (texts without regard
    // to case); none when no row has it (the text is cleared unless the box
    // is editable and `value` is not Null, then the text shows it), except
    // in a box that keeps unlisted values.
    void setBoundText(const db::Value& value);

    // A value that the list lacks (a stored county no longer on file, a
    // type code since removed) is shown as itself, as an item of its own
    // after the list's rows, and stays the bound value until another row is
    // chosen; the box still takes no typed text.
    void setKeepsUnlistedValue(bool keep) { keepsUnlisted_ = keep; }

    // Fills the list from the row source as it stands, keeping the choice.
    void reload();

    // As QComboBox's, fitted to the items when first shown, each item's text
    // measured once a run (its font, style and text): the lists a window
    // loads are measured at each opening otherwise. Any other adjusting, a
    // placeholder or an item with an icon asks QComboBox.
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // The bound value of row `i`.
    db::Value valueAt(int i) const;

    QPointer<DataSource> source_;
    QString listField_;
    QString boundColumn_;
    bool keepsUnlisted_ = false;
    bool shownOnce_ = false;
    mutable QSize hint_; // invalid: measured at the next ask
};

} // namespace ui
