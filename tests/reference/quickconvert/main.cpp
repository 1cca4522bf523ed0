// Shows the quick probation-officer conversion for one entry, as CVUpdate's
// conversion step will, and prints the seven values it hands back:
//   quickconvert_driver "<free-text officer entry>"
#include "reference/convert/frmQuickProbationConvert.h"

#include <QApplication>

#include <iostream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString original = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const reference::ConvertedOfficer r = reference::QuickProbationConvert(original, {});
    for (const QString& v : {r.lastName, r.firstName, r.organization, r.phoneNumber, r.cellNumber, r.faxNumber, r.caseAlert})
        std::cout << v.toStdString() << '\n';
    return 0;
}
