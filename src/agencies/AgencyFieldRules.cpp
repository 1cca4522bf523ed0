/*
 * Reacts while the agency window is being filled in: it recases names and addresses, looks up city
 * and state, and keeps the two county lists in step with country and state. The constructor wires
 * the handlers to the boxes; the event filter adds the extension's key check and the work due when
 * a combo gains focus. Both county lists take their SQL from one builder, which reads the country
 * box afresh on each call. What concerns the window as a whole goes through the steps it passed
 * in, which are called without a null check and so must be set.
 */
#include "agencies/AgencyFieldRules.h"

#include "core/DataControls.h"
#include "core/DateEntry.h"
#include "core/FocusEvents.h"
#include "core/Geography.h"
#include "core/Session.h"
#include "core/TextBoxTools.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FieldBindings.h"
#include "platform/ui/MousePointer.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace agencies {

AgencyFieldRules::AgencyFieldRules(QWidget* window, AgencyFieldBoxes& boxes, Steps steps)
    : QObject(window), c_(boxes), host_(std::move(steps))
{
    // Qt sends textEdited for typing but not for setText, so names loaded from the row keep their
    // stored case and the recasing cannot set itself off again.
    for (QLineEdit* box : {c_.Text8, c_.Text4, c_.Text12, c_.Text13, c_.Text14})
        connect(box, &QLineEdit::textEdited, this, [box] { core::ProperCaseText(box); });
    auto unlessCancel = [this](QWidget* box, std::function<void()> check) {
        core::OnLostFocus(box, [this, check = std::move(check)] {
            if (!host_.cancelPressed())
                check();
        });
    };
    core::OnLostFocus(c_.Text8, [this] { Text8_LostFocus(); });
    core::OnLostFocus(c_.Text10, [this] { Text10_LostFocus(); });
    // Upper case comes first because the county query reads the box's text: "tx" becomes "TX"
    // before the region is looked up.
    core::OnLostFocus(c_.Text11, [this] {
        c_.Text11->setText(c_.Text11->text().toUpper());
        RefreshCountyList();
    });
    core::OnLostFocus(c_.Text21, [this] {
        c_.Text21->setText(c_.Text21->text().toUpper());
        RefreshAltCountyList();
    });
    for (QLineEdit* date : {c_.Text18, c_.txtDateInactivated})
        unlessCancel(date, [date] {
            if (!core::ValidateDateEntry(date->text(), false))
                date->setFocus();
        });
    unlessCancel(c_.Text6, [this] { host_.checkEMail(); });
    core::OnLostFocus(c_.dcAltCounty1, [this] { host_.enableClearAltCounty(); });
    connect(c_.cmdClearAltCounty1, &QPushButton::clicked, this, &AgencyFieldRules::cmdClearAltCounty1_Click);
    connect(c_.Check1, &QCheckBox::clicked, this, [this] { host_.showInactiveDate(); });
    for (QWidget* w : {static_cast<QWidget*>(c_.Text5), static_cast<QWidget*>(c_.DataCombo1), static_cast<QWidget*>(c_.dcCounty),
                       static_cast<QWidget*>(c_.dcAltCounty1)})
        w->installEventFilter(this);
}

bool AgencyFieldRules::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == c_.Text5 && event->type() == QEvent::KeyPress) {
        // digits and Backspace only
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Arrows and function keys carry no text, and Tab or Ctrl+C carry a control character, so
        // they pass. "7" passes too; "a" beeps and is swallowed.
        if (!text.isEmpty() && key->key() != Qt::Key_Backspace && text.at(0).isPrint() && !text.at(0).isDigit()) {
            QApplication::beep();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        if (watched == c_.DataCombo1 && c_.DataCombo1->currentText().isEmpty())
            c_.DataCombo1->setBoundText(db::Value(core::GetDefaultCountryID()));
        else if (watched == c_.dcCounty)
            RefreshCountyList();
        else if (watched == c_.dcAltCounty1)
            RefreshAltCountyList();
    }
    return QObject::eventFilter(watched, event);
}

void AgencyFieldRules::Text8_LostFocus()
{
    if (c_.Text9->text().isEmpty())
        c_.Text9->setText(c_.Text8->text().toUpper());
}

int AgencyFieldRules::countryId() const
{
    const db::Value v = c_.DataCombo1->boundText();
    bool ok = false;
    const int id = v.toString().toInt(&ok);
    return ok ? id : 0;
}

void AgencyFieldRules::Text10_LostFocus()
{
    // A city already entered stops the lookup, so it is not overwritten.
    if (!core::session().SystemDatabaseFound || !c_.Text12->text().isEmpty())
        return;
    QString city, state;
    core::LookupPostalCode(countryId(), c_.Text10->text(), city, state);
    host_.fields->put(c_.Text12, city, QStringLiteral("city"));
    host_.fields->put(c_.Text11, state, QStringLiteral("state"));
    if (c_.Text21->text().isEmpty())
        host_.fields->put(c_.Text21, state, QStringLiteral("state"));
    // Moving the focus here also reaches the event filter, which rebuilds the county list for the
    // state just found.
    c_.dcCounty->setFocus();
}

QString AgencyFieldRules::countyQuery(const QString& state) const
{
    const int country = countryId();
    // Without a country the region is 0 as well, and no region is looked up. The state's text
    // serves the lookup alone; the SQL receives two integers.
    const int region = country ? core::GetRegionID(country, state) : 0;
    return QStringLiteral(
               "SELECT Name FROM [Local Administrative Regions] WHERE [Country ID] = %1 AND [Region ID] = %2 ORDER BY Name")
        .arg(country)
        .arg(region);
}

void AgencyFieldRules::RefreshCountyList()
{
    // The county is read before the source is queried again and put back after the reload, so a
    // new list does not lose the choice.
    const QString county = c_.dcCounty->currentText();
    core::RefreshDataControl(c_.adoCounties, countyQuery(c_.Text11->text()));
    c_.dcCounty->reload();
    c_.dcCounty->setBoundText(db::Value(county));
}

void AgencyFieldRules::RefreshAltCountyList()
{
    ui::WaitCursor hourglass;
    const QString county = c_.dcAltCounty1->currentText();
    core::RefreshDataControl(c_.adoAltCounties, countyQuery(c_.Text21->text()));
    c_.dcAltCounty1->reload();
    c_.dcAltCounty1->setBoundText(db::Value(county));
}

void AgencyFieldRules::cmdClearAltCounty1_Click()
{
    c_.dcAltCounty1->setBoundText(db::Value(QString()));
    c_.dcAltCounty1->setCurrentIndex(-1);
    // Clearing by code is no loss of focus, so the button's state has to be asked for here.
    host_.enableClearAltCounty();
}

} // namespace agencies
