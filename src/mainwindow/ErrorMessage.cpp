/*
 * Hands a database error on to the ui layer to be shown.
 */
#include "mainwindow/ErrorMessage.h"

#include "platform/ui/Application.h"

namespace mainwindow {

void ShowUnexpectedError(const db::DbError& error) { ui::ShowUnexpectedError(error); }

} // namespace mainwindow
