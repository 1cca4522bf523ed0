#pragma once
// What the user and workstation windows share besides the base: OK (the
// default button) and Cancel, and the four stamp labels under "Date
// Created:" and "Last Updated:" (index 1 and 0, 3 and 2).
class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace administration {

struct DetailParts {
    QPushButton* ok;
    QPushButton* cancel;
};
// Makes OK, Cancel and the labels `Label4_0` .. `Label4_3`.
DetailParts MakeDetailParts(QWidget* window, QLabel* (&labels)[4]);
// OK and Cancel at the top of `column`, the stamps under them with their
// captions in the column before.
void AddDetailParts(QGridLayout* grid, const DetailParts& parts, QLabel* const (&labels)[4], int column);

} // namespace administration
