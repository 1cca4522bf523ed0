/*
 * Keeps the option controls in step with each other: clicks are wired to rules that enable,
 * disable or reset the controls depending on them. Enabling passes through the `editable`
 * callback, asked anew each time. The last file number is seeded from the database on a click
 * only, not by applyAll.
 */
#include "administration/OptionsRules.h"

#include "administration/OptionsChecks.h"
#include "platform/ui/MousePointer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace administration {

OptionsRules::OptionsRules(const Controls& controls, std::function<bool()> editable, QObject* parent)
    : QObject(parent), c_(controls), editable_(std::move(editable))
{
    // `clicked` is not emitted by setChecked, so filling the boxes from code runs no rule;
    // applyAll has to follow.
    connect(c_.useFileNumber, &QCheckBox::clicked, this, [this] { fileNumberRule(); });
    connect(c_.autoAssign, &QCheckBox::clicked, this, [this] { autoAssignClicked(); });
    connect(c_.waitingList, &QCheckBox::clicked, this, [this] { waitingListRule(); });
    connect(c_.trackStats, &QCheckBox::clicked, this, [this] { statsRule(); });
    connect(c_.clearWhen, &QPushButton::clicked, this, [this] { clearWhenClicked(); });
}

void OptionsRules::enable(QWidget* w, bool on) const { w->setEnabled(on && editable_()); }

void OptionsRules::applyAll()
{
    fileNumberRule();
    // The order matters: this rule and statsRule both set statDays, and the one that runs last
    // decides.
    waitingListRule();
    statsRule();
}

void OptionsRules::fileNumberRule()
{
    if (!c_.useFileNumber->isChecked()) {
        c_.autoAssign->setChecked(false);
        enable(c_.autoAssign, false);
        c_.lastFileNumber->setText(QStringLiteral("0"));
        enable(c_.lastFileNumber, false);
        return;
    }
    enable(c_.autoAssign, true);
    if (!c_.autoAssign->isChecked()) {
        enable(c_.lastFileNumber, false);
        // This "0" is also what autoAssignClicked looks for, so ticking the box again seeds the
        // number afresh.
        c_.lastFileNumber->setText(QStringLiteral("0"));
    } else {
        enable(c_.lastFileNumber, true);
        if (c_.lastFileNumber->text().isEmpty())
            c_.lastFileNumber->setText(QStringLiteral("0"));
    }
}

void OptionsRules::waitingListRule()
{
    enable(c_.trackStats, c_.waitingList->isChecked());
    enable(c_.statDays, c_.waitingList->isChecked());
}

void OptionsRules::statsRule() { enable(c_.statDays, c_.trackStats->isChecked()); }

// applyAll leaves this rule out, so it has to be run separately once rebuildWhen has its text.
void OptionsRules::clearWhenRule()
{
    if (editable_())
        c_.clearWhen->setEnabled(!c_.rebuildWhen->text().isEmpty());
}

void OptionsRules::autoAssignClicked()
{
    fileNumberRule();
    // A number already entered, such as "120", is kept; only "0" is replaced.
    if (!c_.autoAssign->isChecked() || c_.lastFileNumber->text() != QLatin1String("0"))
        return;
    ui::WaitCursor hourglass;
    // When the cases cannot be read, the "0" stays.
    if (const std::optional<std::int32_t> highest = HighestFileNumber())
        c_.lastFileNumber->setText(QString::number(*highest));
}

void OptionsRules::clearWhenClicked()
{
    if (!editable_())
        return;
    cleared_ = true;
    c_.rebuildWhen->clear();
    clearWhenRule();
}

} // namespace administration
