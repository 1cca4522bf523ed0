/*
 * Sets up the general table list window with the notice list's spec and frmMMMaintNotice as its
 * detail window.
 */
#include "notices/frmMMListNotices.h"

#include "notices/NoticeList.h"
#include "notices/frmMMMaintNotice.h"

namespace notices {

frmMMListNotices::frmMMListNotices()
    : TableListWindow(QStringLiteral("frmMMListNotices"), NoticeListSpec(), core::windowRef<frmMMMaintNotice>())
{
}

} // namespace notices
