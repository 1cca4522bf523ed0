#include "notices/NoticeTypeList.h"

#include "core/DataControls.h"
#include "core/Session.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"

namespace notices {

namespace {

const QString kNoTypes = QStringLiteral("SELECT ID, Name FROM [Notice Types] WHERE ID = -1");
const QString kTypes = QStringLiteral("SELECT ID, Name FROM [Notice Types] ORDER BY Name");

} // namespace

void NoticeTypeList::create(QWidget* window, const QString& controlName)
{
    combo = new ui::DataCombo(window);
    combo->setObjectName(QStringLiteral("DataCombo1"));
    combo->setMinimumWidth(380);
    source = new ui::DataSource(controlName, window);
    source->setObjectName(controlName);
    core::SetupDataControl(*source, core::session().MainConnectionString, kNoTypes, ui::DataSource::adUseClient, 25);
    combo->setRowSource(source, QStringLiteral("Name"), QStringLiteral("ID"));
    QObject::connect(source, &ui::DataSource::error, window, [this](int number, const QString&, bool* cancelDisplay) {
        *cancelDisplay = core::IgnoreDataControlError(number);
        core::SetupDataControl(*source, core::session().MainConnectionString, kNoTypes, ui::DataSource::adUseClient, 25);
    });
}

void NoticeTypeList::load() { core::RefreshDataControl(*source, kTypes); }

int NoticeTypeList::chosenId() const
{
    const db::Value v = combo->boundText();
    return v.isNullOrEmpty() ? 0 : int(v.toLong());
}

} // namespace notices
