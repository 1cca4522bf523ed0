#include "platform/ui/DataCombo.h"

#include "platform/base/AppContext.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/KeptSizes.h"
#include "platform/ui/ValueText.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <QtMath>

#include <algorithm>
#include <optional>
#include <utility>

namespace ui {

namespace {

// The item data of a row: its bound value.
QVariant toVariant(const db::Value& v) { return QVariant::fromValue(v); }

// A row of the list: its text and bound value held as they are (an item's own
// list of roles takes an allocation and a search a role, twice a row); the
// value is made a QVariant only when the row's data is asked for.
class ListRow final : public QStandardItem {
public:
    static constexpr int Type = QStandardItem::UserType + 1;

    ListRow(QString text, db::Value value) : text_(std::move(text)), value_(std::move(value)) { }

    int type() const override { return Type; }
    // The bound value, unless a value of another kind was set to the row.
    const db::Value* value() const { return set_ ? nullptr : &value_; }

    QVariant data(int role) const override
    {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return text_;
        case Qt::UserRole:
            return set_ ? *set_ : toVariant(value_);
        default:
            return QStandardItem::data(role);
        }
    }
    void setData(const QVariant& value, int role) override
    {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            text_ = value;
            break;
        case Qt::UserRole:
            set_ = value;
            break;
        default:
            QStandardItem::setData(value, role);
            return;
        }
        emitDataChanged();
    }
    QStandardItem* clone() const override { return new ListRow(*this); }

private:
    ListRow(const ListRow&) = default;
    QVariant text_;
    db::Value value_;
    std::optional<QVariant> set_; // a value set to the row after it was made
};

// The widths of the run's list texts (an application-context service).
struct ItemWidths {
    KeptSizes<TextKey, 4096> sizes;
};

} // namespace

DataCombo::DataCombo(QWidget* parent) : QComboBox(parent)
{
    setProperty("dataBound", true);
    setInsertPolicy(QComboBox::NoInsert);
}

void DataCombo::setRowSource(DataSource* source, const QString& listField, const QString& boundColumn)
{
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    listField_ = listField;
    boundColumn_ = boundColumn;
    if (source_) {
        source_->setReadsWhole(true); // the list shows every row: one statement reads them
        connect(source_, &DataSource::reset, this, &DataCombo::reload);
        connect(source_, &DataSource::requeried, this, &DataCombo::reload);
    }
    reload();
}

void DataCombo::reload()
{
    const db::Value chosen = boundText();
    const QString typed = isEditable() ? currentText() : QString();
    const QSignalBlocker quiet(this);
    if (count() > 0 || isEditable())
        clear();
    if (!source_ || !source_->isOpen())
        return;
    const int list = source_->FieldIndex(listField_);
    const int bound = boundColumn_.isEmpty() ? list : source_->FieldIndex(boundColumn_);
    if (list < 0)
        return;
    const long n = source_->RecordCount();
    // the rows go in at once: the list and the box take one insertion, where
    // an item at a time costs one each
    auto* items = qobject_cast<QStandardItemModel*>(model());
    QList<QStandardItem*> made;
    try {
        for (long r = 0; r < n; ++r) {
            const db::Value shown = source_->value(r, list);
            const QString text = valueText(shown, source_->FieldType(list));
            db::Value value = bound >= 0 ? source_->value(r, bound) : shown;
            if (!items) {
                addItem(text, toVariant(value));
                continue;
            }
            made.append(new ListRow(text, std::move(value)));
        }
    } catch (const db::DbError& e) {
        source_->reportError(e);
    }
    if (items && !made.isEmpty())
        items->invisibleRootItem()->appendRows(made);
    if (currentIndex() != -1)
        setCurrentIndex(-1);
    if (!chosen.isNull())
        setBoundText(chosen);
    else if (isEditable())
        setEditText(typed);
}

db::Value DataCombo::boundText() const
{
    const int i = currentIndex();
    if (i < 0)
        return db::Value();
    if (isEditable() && currentText() != itemText(i))
        return db::Value(); // the text was typed over
    return valueAt(i);
}

db::Value DataCombo::valueAt(int i) const
{
    if (auto* items = qobject_cast<QStandardItemModel*>(model()))
        if (const QStandardItem* item = items->item(i, modelColumn()); item && item->type() == ListRow::Type)
            if (const db::Value* v = static_cast<const ListRow*>(item)->value())
                return *v;
    return itemData(i).value<db::Value>();
}

void DataCombo::setBoundText(const db::Value& value)
{
    int found = -1;
    if (!value.isNull()) {
        const QString text = value.toString();
        for (int i = 0; i < count() && found < 0; ++i) {
            const db::Value v = valueAt(i);
            if (v == value || (v.kind() == db::Value::Kind::Text && v.toString().compare(text, Qt::CaseInsensitive) == 0))
                found = i;
        }
    }
    if (found < 0 && keepsUnlisted_ && !value.isNullOrEmpty()) {
        addItem(value.toString(), toVariant(value));
        found = count() - 1;
    }
    setCurrentIndex(found);
    if (found < 0 && isEditable())
        setEditText(value.isNull() ? QString() : value.toString());
}

QSize DataCombo::sizeHint() const
{
    if (sizeAdjustPolicy() != QComboBox::AdjustToContentsOnFirstShow || minimumContentsLength() != 0
        || !placeholderText().isEmpty())
        return QComboBox::sizeHint();
    if (hint_.isValid())
        return hint_;
    const int n = count();
    for (int i = 0; i < n; ++i)
        if (!itemIcon(i).isNull())
            return QComboBox::sizeHint();
    // as QComboBox measures: the widest item's text (seven x's when empty),
    // the font's line height, and the style's frame and arrow around them
    ensurePolished();
    const QFontMetrics fm = fontMetrics();
    QSize sh;
    if (n == 0) {
        sh.setWidth(7 * fm.horizontalAdvance(u'x'));
    } else {
        auto& widths = platform::AppContext::instance().get<ItemWidths>().sizes;
        const QFont f = font();
        const qreal dpi = fm.fontDpi();
        for (int i = 0; i < n; ++i) {
            const QString text = itemText(i);
            const int w =
                widths.of(TextKey{f, dpi, style(), text}, [&] { return QSize(fm.boundingRect(text).width(), 0); }).width();
            sh.setWidth(std::max(sh.width(), w));
        }
    }
    sh.setHeight(std::max(qCeil(QFontMetricsF(fm).height()), 14) + 2);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    hint_ = style()->sizeFromContents(QStyle::CT_ComboBox, &opt, sh, this);
    return hint_;
}

void DataCombo::showEvent(QShowEvent* e)
{
    // fitted to the items it holds when first shown, as QComboBox does
    if (!std::exchange(shownOnce_, true))
        hint_ = QSize();
    QComboBox::showEvent(e);
}

void DataCombo::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange)
        hint_ = QSize();
    QComboBox::changeEvent(e);
}

} // namespace ui
