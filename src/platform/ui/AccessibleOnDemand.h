#pragma once
// Accessibility interfaces made when an accessibility client is there.
//
// The toolkit sends an accessibility event at nearly every change of a widget
// (shown, its text set, its caret moved) and, before it looks whether any
// client listens, makes and keeps the widget's accessibility interface: a
// window's opening made one for each of its widgets, with no client at all.
// While no client is active a widget gets a stand-in instead (no role, no
// text, no children), made at a fraction of the cost; when a client turns up
// the stand-ins are let go, and the toolkit makes its own interfaces as the
// client asks, as it always did. Nothing drawn or typed changes.
namespace ui {

// Installs the stand-ins (once: a second call changes nothing). The
// application object calls it.
void makeAccessibleOnDemand();

} // namespace ui
