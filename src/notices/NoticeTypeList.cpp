/*
 * Builds a combo box of notice types with its data source and reads the choice back as an ID.
 * create must run first, because combo and source are null until then; load or loadOnce then
 * replaces the kNoTypes query with kTypes.
 */
#include "notices/NoticeTypeList.h"

#include "core/DataControls.h"
#include "core/WindowParts.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MsgBox.h"

namespace notices {

namespace {

const QString kNoTypes = QStringLiteral("SELECT ID, Name FROM [Notice Types] WHERE ID = -1");
const QString kTypes = QStringLiteral("SELECT ID, Name FROM [Notice Types] ORDER BY Name");

} // namespace

void NoticeTypeList::create(QWidget* window, const QString& controlName)
{
    const core::CodeCombo types = core::MakeCodeCombo(
        window, {QStringLiteral("DataCombo1"), controlName, kNoTypes, QStringLiteral("Name"), QStringLiteral("ID"), 380});
    combo = types.combo;
    source = types.source;
}

void NoticeTypeList::load()
{
    // Set before the refresh, so loadOnce does not try again even if the refresh fails.
    loaded_ = true;
    core::RefreshDataControl(*source, kTypes);
}

void NoticeTypeList::loadOnce()
{
    if (!loaded_)
        load();
}

int NoticeTypeList::chosenId() const
{
    const db::Value v = combo->boundText();
    return v.isNullOrEmpty() ? 0 : int(v.toLong());
}

int NoticeTypeList::chosenOrAsk() const
{
    const int id = chosenId();
    if (id == 0) {
        ui::MsgBox(QStringLiteral("Please select a Notice Type first."), ui::vbInformation);
        combo->setFocus();
    }
    return id;
}

} // namespace notices
