#pragma once
// The menu-target registry lives in core (core/MenuTargets.h); the main
// window's code names it as its own.
#include "core/MenuTargets.h"

namespace mainwindow {

using core::ClientWindowOpener;
using core::ClientWindowRequest;
using core::hasMenuTarget;
using core::MenuTargets;
using core::menuTargets;
using core::Opener;
using core::openMenuTarget;
using core::registerClientWindowOpener;
using core::registerMenuTarget;
using core::registerReportRunner;
using core::ReportRequest;
using core::ReportRunner;

} // namespace mainwindow
