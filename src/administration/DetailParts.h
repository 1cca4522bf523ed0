#pragma once
// Where the user and workstation windows put their foot (core::MakeFooter):
// OK and Cancel at the top of a column, the stamps under them.
class QGridLayout;

namespace core {
struct Footer;
}

namespace administration {

// OK and Cancel at the top of `column`, the stamps under them with their
// captions in the column before.
void AddDetailFooter(QGridLayout* grid, const core::Footer& footer, int column);

} // namespace administration
