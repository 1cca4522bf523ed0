/*
 * Builds one product's group box and keeps pointers to the controls that are read or changed
 * later. The product's table entry supplies the caption, object names and marker, so the same
 * constructor serves them all. Brevane and Corvane also get a ServerFields, which continues in the
 * same grid below the location rows.
 */
#include "utilities/locshift/ProductFrame.h"

#include "utilities/locshift/ServerFields.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include <algorithm>

namespace locshift {

// `product` is a reference, so the Product must outlive this object, as the entries of Products()
// do. The widgets belong to their Qt parents, not to this class.
ProductFrame::ProductFrame(QWidget* window, const Product& p)
    : product(p), frame(new QGroupBox(QString::fromLatin1(p.caption), window))
{
    const QString code = QLatin1String(p.code);
    frame->setObjectName(QLatin1String(p.frame));
    auto* grid = new QGridLayout(frame);
    auto* caption = new QLabel(QStringLiteral("Database Location"), frame);
    txtLocation = new QLineEdit(frame);
    txtLocation->setObjectName(QStringLiteral("txt%1Location").arg(code));
    txtLocation->setMinimumWidth(360); // room for a share's path of several folders
    lblStatus = new QLabel(frame);
    lblStatus->setObjectName(QStringLiteral("lbl%1Status").arg(code));
    // room for its longest text from the start: the window's size is fixed then
    const QString marker = QLatin1String(p.marker);
    int room = 0;
    // The longest of the three texts sets the width, measured in the label's own font.
    for (const QString& text : QStringList{marker + QStringLiteral(" File Exists"), marker + QStringLiteral(" Not Found"),
                                           QStringLiteral("Brevane not installed.")})
        room = std::max(room, lblStatus->fontMetrics().horizontalAdvance(text));
    lblStatus->setMinimumWidth(room + 4);
    cmdUpdate = new QPushButton(QStringLiteral("Update"), frame);
    cmdUpdate->setObjectName(QStringLiteral("cmd%1Update").arg(code));
    // In a dialog, an auto-default button could be pressed by Enter in a text box and start an
    // update.
    cmdUpdate->setAutoDefault(false);
    grid->addWidget(caption, 0, 0, 1, 2);
    grid->addWidget(txtLocation, 1, 0, 1, 2);
    grid->addWidget(lblStatus, 2, 0);
    grid->addWidget(cmdUpdate, 2, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    // Rows 0 to 2 are taken above, so the server part starts at row 3.
    if (p.id == ProductId::Brevane || p.id == ProductId::Corvane)
        server = std::make_unique<ServerFields>(frame, grid, 3, code, p.id == ProductId::Corvane);
}

// Defined here because the unique_ptr needs the complete ServerFields to delete it, and the header
// only declares that class.
ProductFrame::~ProductFrame() = default;

bool ProductFrame::CheckProductLocation()
{
    // The namespace is spelled out because this method's own name hides the free function.
    const LocationCheck check = locshift::CheckProductLocation(product, txtLocation->text());
    lblStatus->setText(check.status);
    return check.found;
}

std::vector<QWidget*> ProductFrame::tabChain() const
{
    std::vector<QWidget*> chain{txtLocation};
    if (server)
        for (QWidget* w : server->tabChain())
            chain.push_back(w);
    chain.push_back(cmdUpdate);
    return chain;
}

} // namespace locshift
