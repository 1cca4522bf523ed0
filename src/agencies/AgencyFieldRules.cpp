#include "agencies/AgencyFieldRules.h"

#include "agencies/frmAgencyMaint.h"
#include "core/DataControls.h"
#include "core/DateEntry.h"
#include "core/FocusEvents.h"
#include "core/Geography.h"
#include "core/Session.h"
#include "core/TextBoxTools.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MousePointer.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace agencies {

AgencyFieldRules::AgencyFieldRules(frmAgencyMaint& window) : QObject(&window), w_(window)
{
    for (QLineEdit* box : {w_.Text8, w_.Text4, w_.Text12, w_.Text13, w_.Text14})
        connect(box, &QLineEdit::textEdited, this, [box] { core::ProperCaseText(box); });
    auto unlessCancel = [this](QWidget* box, std::function<void()> check) {
        core::OnLostFocus(box, [this, check = std::move(check)] {
            if (!w_.cancelPressed())
                check();
        });
    };
    core::OnLostFocus(w_.Text8, [this] { Text8_LostFocus(); });
    core::OnLostFocus(w_.Text10, [this] { Text10_LostFocus(); });
    core::OnLostFocus(w_.Text11, [this] {
        w_.Text11->setText(w_.Text11->text().toUpper());
        RefreshCountyList();
    });
    core::OnLostFocus(w_.Text21, [this] {
        w_.Text21->setText(w_.Text21->text().toUpper());
        RefreshAltCountyList();
    });
    for (QLineEdit* date : {w_.Text18, w_.txtDateInactivated})
        unlessCancel(date, [date] {
            if (!core::ValidateDateEntry(date->text(), false))
                date->setFocus();
        });
    unlessCancel(w_.Text6, [this] { w_.IsValidEMail(); });
    core::OnLostFocus(w_.dcAltCounty1, [this] { w_.EnableClearAltCounty(); });
    connect(w_.cmdClearAltCounty1, &QPushButton::clicked, this, &AgencyFieldRules::cmdClearAltCounty1_Click);
    connect(w_.Check1, &QCheckBox::clicked, &w_, &frmAgencyMaint::ShowInactiveDate);
    for (QWidget* w : {static_cast<QWidget*>(w_.Text5), static_cast<QWidget*>(w_.DataCombo1), static_cast<QWidget*>(w_.dcCounty),
                       static_cast<QWidget*>(w_.dcAltCounty1)})
        w->installEventFilter(this);
}

bool AgencyFieldRules::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == w_.Text5 && event->type() == QEvent::KeyPress) {
        // digits and Backspace only
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (!text.isEmpty() && key->key() != Qt::Key_Backspace && text.at(0).isPrint() && !text.at(0).isDigit()) {
            QApplication::beep();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        if (watched == w_.DataCombo1 && w_.DataCombo1->currentText().isEmpty())
            w_.DataCombo1->setBoundText(db::Value(core::GetDefaultCountryID()));
        else if (watched == w_.dcCounty)
            RefreshCountyList();
        else if (watched == w_.dcAltCounty1)
            RefreshAltCountyList();
    }
    return QObject::eventFilter(watched, event);
}

void AgencyFieldRules::Text8_LostFocus()
{
    if (w_.Text9->text().isEmpty())
        w_.Text9->setText(w_.Text8->text().toUpper());
}

int AgencyFieldRules::countryId() const
{
    const db::Value v = w_.DataCombo1->boundText();
    bool ok = false;
    const int id = v.toString().toInt(&ok);
    return ok ? id : 0;
}

void AgencyFieldRules::Text10_LostFocus()
{
    if (!core::session().SystemDatabaseFound || !w_.Text12->text().isEmpty())
        return;
    QString city, state;
    core::LookupPostalCode(countryId(), w_.Text10->text(), city, state);
    w_.fields().put(w_.Text12, city, QStringLiteral("city"));
    w_.fields().put(w_.Text11, state, QStringLiteral("state"));
    if (w_.Text21->text().isEmpty())
        w_.fields().put(w_.Text21, state, QStringLiteral("state"));
    w_.dcCounty->setFocus();
}

QString AgencyFieldRules::countyQuery(const QString& state) const
{
    const int country = countryId();
    const int region = country ? core::GetRegionID(country, state) : 0;
    return QStringLiteral(
               "SELECT Name FROM [Local Administrative Regions] WHERE [Country ID] = %1 AND [Region ID] = %2 ORDER BY Name")
        .arg(country)
        .arg(region);
}

void AgencyFieldRules::RefreshCountyList()
{
    const QString county = w_.dcCounty->currentText();
    core::RefreshDataControl(w_.adoCounties, countyQuery(w_.Text11->text()));
    w_.dcCounty->reload();
    w_.dcCounty->setBoundText(db::Value(county));
}

void AgencyFieldRules::RefreshAltCountyList()
{
    ui::WaitCursor hourglass;
    const QString county = w_.dcAltCounty1->currentText();
    core::RefreshDataControl(w_.adoAltCounties, countyQuery(w_.Text21->text()));
    w_.dcAltCounty1->reload();
    w_.dcAltCounty1->setBoundText(db::Value(county));
}

void AgencyFieldRules::cmdClearAltCounty1_Click()
{
    w_.dcAltCounty1->setBoundText(db::Value(QString()));
    w_.dcAltCounty1->setCurrentIndex(-1);
    w_.EnableClearAltCounty();
}

} // namespace agencies
